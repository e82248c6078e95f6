/*
 * Stands in for the user repository in tests: each coroutine first appends a line naming the
 * operation, plus its user id where it has one, to `calls`, then runs the matching scripted
 * function and returns its result. The line is recorded before `require` checks the script, so an
 * unscripted operation still shows in `calls` and its std::logic_error comes out of the awaited
 * task. Password updates gather their five arguments into one PasswordCall so a single callback
 * can inspect them all.
 */
#pragma once

#include "domain/repositories/user_repository.h"

#include <QStringList>
#include <functional>
#include <stdexcept>

namespace velora::test {

// A UserRepository whose answers each test scripts; it records the operations called with their
// main argument. Unscripted operations fail, so a test notices a request it did not expect.
class FakeUserRepository : public UserRepository {
public:
    // Copies of the five arguments of updatePasswordUser, in the same order, handed to
    // onUpdatePassword.
    struct PasswordCall {
        QString userUuid;
        QString confirmation;
        bool reset = false;
        QString newPassword;
        std::optional<QString> currentPassword;
    };

    std::function<UserDetailModel(const QString& userId)> onFetchUserDetail;
    std::function<QList<NotificationModel>()> onGetNotifications;
    std::function<UserCheckPassModel(const QString& userId)> onGetUserPass;
    std::function<QList<PrivacyPolicyModel>()> onGetPrivacyText;
    std::function<QList<TermAndConditionModel>()> onGetTermAndConditionText;
    std::function<void(const PasswordCall&)> onUpdatePassword;
    std::function<UserBugReportModel(const UserBugReportModel&)> onSendBugReport;

    QStringList calls;

    QCoro::Task<UserDetailModel> fetchUserDetail(QString userId) override {
        calls << QStringLiteral("fetchUserDetail ") + userId;
        co_return require(onFetchUserDetail)(userId);
    }
    QCoro::Task<QList<NotificationModel>> getNotifications() override {
        calls << QStringLiteral("getNotifications");
        co_return require(onGetNotifications)();
    }
    QCoro::Task<UserCheckPassModel> getUserPass(QString userId) override {
        calls << QStringLiteral("getUserPass ") + userId;
        co_return require(onGetUserPass)(userId);
    }
    QCoro::Task<QList<PrivacyPolicyModel>> getPrivacyText() override {
        calls << QStringLiteral("getPrivacyText");
        co_return require(onGetPrivacyText)();
    }
    QCoro::Task<QList<TermAndConditionModel>> getTermAndConditionText() override {
        calls << QStringLiteral("getTermAndConditionText");
        co_return require(onGetTermAndConditionText)();
    }
    QCoro::Task<> updatePasswordUser(QString userUuid, QString confirmation, bool reset,
                                     QString newPassword,
                                     std::optional<QString> currentPassword) override {
        calls << QStringLiteral("updatePasswordUser ") + userUuid;
        const PasswordCall call{userUuid, confirmation, reset, newPassword, currentPassword};
        require(onUpdatePassword)(call);
        co_return;
    }
    QCoro::Task<UserBugReportModel> sendBugReport(UserBugReportModel report) override {
        // Records the report's userId, so a test can tell whose report was sent.
        calls << QStringLiteral("sendBugReport ") + report.userId;
        co_return require(onSendBugReport)(report);
    }

private:
    // Returns the function itself rather than calling it, so each operation invokes it with its
    // own arguments; an empty std::function throws here instead of failing when called.
    template <typename F> static const F& require(const F& f) {
        if (!f) {
            throw std::logic_error("unexpected request in this test");
        }
        return f;
    }
};

} // namespace velora::test
