#pragma once

#include "presentation/providers/exam_clock.h"

#include <QPointer>
#include <QString>
#include <memory>

namespace velora {

class ApiClient;
class AuthProvider;
class ExamRepository;

// What every job of the exam state works with: the repository, the signed-in user and the
// exam clock. Owned by `ExamProvider`, which follows the session through `update`.
class ExamContext {
public:
    ExamContext(ExamRepository& repository, AuthProvider& authProvider);
    ~ExamContext();

    ExamRepository& repository() const { return m_repository; }
    // The client the session's token is on: it tells a request's session apart.
    const ApiClient& client() const { return m_client; }
    AuthProvider* authProvider() const;
    void setAuthProvider(AuthProvider& authProvider);
    // The signed-in user's identifier; fails when nobody is signed in.
    QString requireUserId() const;
    // The signed-in user's major, "" without one (or without a user).
    QString majorId() const;

    ExamClock& clock() const { return *m_clock; }
    // Not owned; null restores the system clock.
    void setClock(ExamClock* clock);

private:
    ExamRepository& m_repository;
    const ApiClient& m_client;
    QPointer<AuthProvider> m_authProvider;
    std::unique_ptr<SystemExamClock> m_systemClock;
    ExamClock* m_clock = nullptr;
};

} // namespace velora
