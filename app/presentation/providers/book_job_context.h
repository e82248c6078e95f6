#pragma once

#include "core/errors/app_exception.h"
#include "data/models/user_model.h"
#include "presentation/providers/auth_provider.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

namespace velora {

class ApiClient;
class BookRepository;

// What the book jobs share: the repository, the client that tells a request's session apart
// and the session object of the last update (its request guard and its user). Each job keeps
// its own loads and their outcomes.
struct BookJobContext {
    static inline const QString kNoSessionText =
        QStringLiteral("Sesi pengguna tidak valid. Silakan login ulang.");

    BookRepository& repository;
    const ApiClient& client;
    // Watched: the session object may go before a job's last reply comes back.
    QPointer<AuthProvider> auth;

    // The signed-in user, if any.
    std::optional<UserModel> user() const { return auth ? auth->user() : std::nullopt; }

    // Sends `request` through the session's guard, which turns a rejected session into its
    // text; fails with kNoSessionText when the session object is gone.
    template <typename T> QCoro::Task<T> guarded(std::function<QCoro::Task<T>()> request) const {
        if (!auth) {
            throw AppException(kNoSessionText);
        }
        QCoro::Task<T> task = auth->handleApiRequest<T>(std::move(request));
        co_return co_await std::move(task);
    }
};

} // namespace velora
