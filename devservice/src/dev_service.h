#pragma once

#include "accounts/account.h"

#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>

namespace velora::dev {

class Clock;
struct PasswordFunctions;
struct ServiceContext;

// The development learning service on 127.0.0.1. Tests start it in-process on a free port;
// the velora_devservice program wraps it.
class DevService : public QObject {
    Q_OBJECT

public:
    static constexpr quint16 kAnyFreePort = 0;

    explicit DevService(QObject* parent = nullptr);
    ~DevService() override;

    // Before start(). The data folder defaults to the demo data of the source tree.
    void setDataDir(const QString& dataDir);
    QString dataDir() const;
    // Accounts and sessions are kept in this file across restarts (none by default).
    void setStateFile(const QString& path);
    // Adds the generated books (a 300-page book, a book numbered 10, 20, ...) at start.
    void setGeneratedBooks(bool enabled);

    // These apply at once, also to a running service.
    void setApiKey(const QString& apiKey);
    QString apiKey() const;
    void setOtpLifetime(std::chrono::seconds lifetime);
    std::chrono::seconds otpLifetime() const;
    Clock& clock();
    // The functions that hash and check passwords, on worker threads; tests put in ones they
    // can hold. Apply to requests that arrive from now on.
    void setPasswordFunctions(PasswordFunctions functions);

    // Loads the data and listens. May be called once; errorString() says why it failed.
    bool start(quint16 port = kAnyFreePort);
    bool isRunning() const;
    QString errorString() const;

    quint16 port() const;
    QString baseUrl() const;    // "http://127.0.0.1:<port>/api/"
    QString storageUrl() const; // "http://127.0.0.1:<port>/"
    QString ipEchoUrl() const;  // "http://127.0.0.1:<port>/ip"

    // The last one-time code issued for a phone number ("" when none), as the log shows it.
    QString lastOtpCode(const QString& phoneNumber) const;
    // Ends device sessions; their tokens then get 401. Return how many were ended.
    int revokeSessionsOf(const QString& email);
    int revokeAllSessions();
    int activeSessionCount(const QString& email) const;

    // Replies to requests whose path (as sent) begins with `pathStart` are held back until
    // released; the requests themselves take effect at once. For tests that look at a client
    // while it waits. Also before start().
    void holdRepliesTo(const QString& pathStart);
    int heldReplyCount() const;
    // Sends the held replies and holds nothing more.
    void releaseHeldReplies();

    QList<Account> accounts() const;
    // Direct access to the stores, for tests that need a state no request can make.
    ServiceContext& context();

private:
    struct Parts;
    bool fail(const QString& error);

    std::unique_ptr<Parts> d;
};

} // namespace velora::dev
