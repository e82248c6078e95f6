/*
 * A scripted AuthRepository for tests. Each override first appends its operation name to `calls`,
 * then waits on the shared `gate` if that name is listed in `gated`, and only then answers from
 * its matching callback. Operations with a callback throw std::logic_error when that callback is
 * unset. sendOtpLoginWithWhatsApp, deleteToken and sendOtp have no callback and simply finish.
 * Because the name is recorded before the wait, a test can see that a call has started while the
 * gate still holds it.
 */
#pragma once

#include "domain/repositories/auth_repository.h"
#include "support/release_gate.h"

#include <QStringList>
#include <functional>
#include <stdexcept>

namespace velora::test {

// An AuthRepository whose answers each test scripts; it records the operations called.
// Unscripted operations fail, so a test notices a request it did not expect.
class FakeAuthRepository : public AuthRepository {
public:
    // Gets only the email and password; the three trailing strings passed to loginWithEmail are
    // dropped.
    std::function<UserModel(const QString& email, const QString& password)> onLogin;
    std::function<UserModel(const QString& phone, const QString& code)> onVerifyLogin;
    // Gets only the email; returning an empty optional answers the registration without a user.
    std::function<std::optional<UserModel>(const QString& email)> onRegister;
    std::function<void(const QString& code)> onVerifyOtp;
    std::function<void()> onLogout;
    std::function<QList<MajorModel>()> onGetMajors;
    std::function<UserModel(const UserRequestModel&)> onUpdateUser;

    // One entry per call, in call order, repeats included; it is added before any gate wait or
    // script lookup, so a call that then fails is still listed.
    QStringList calls;
    // Operations named here (as in `calls`) wait for the gate before they answer.
    QStringList gated;
    // Every gated operation waits on this same gate.
    ReleaseGate gate;

    QCoro::Task<UserModel> loginWithEmail(QString email, QString password, QString, QString,
                                          QString) override {
        calls << QStringLiteral("loginWithEmail");
        co_await waitIfGated(QStringLiteral("loginWithEmail"));
        co_return require(onLogin)(email, password);
    }
    QCoro::Task<> sendOtpLoginWithWhatsApp(QString, QString, QString, QString) override {
        calls << QStringLiteral("sendOtpLoginWithWhatsApp");
        co_await waitIfGated(QStringLiteral("sendOtpLoginWithWhatsApp"));
        co_return;
    }
    QCoro::Task<UserModel> verifyLoginWhatsapp(QString phone, QString code, QString, QString,
                                               QString) override {
        calls << QStringLiteral("verifyLoginWhatsapp");
        co_await waitIfGated(QStringLiteral("verifyLoginWhatsapp"));
        co_return require(onVerifyLogin)(phone, code);
    }
    QCoro::Task<std::optional<UserModel>> registerUser(QString email, QString, QString, QString,
                                                       QString, QString, QString) override {
        calls << QStringLiteral("registerUser");
        co_await waitIfGated(QStringLiteral("registerUser"));
        co_return require(onRegister)(email);
    }
    QCoro::Task<> logout() override {
        calls << QStringLiteral("logout");
        co_await waitIfGated(QStringLiteral("logout"));
        // The script is looked up only after the gate, so an unset onLogout throws only once the
        // call is released.
        require(onLogout)();
        co_return;
    }
    QCoro::Task<> deleteToken(QString) override {
        calls << QStringLiteral("deleteToken");
        co_await waitIfGated(QStringLiteral("deleteToken"));
        co_return;
    }
    QCoro::Task<> sendOtp(QString, QString) override {
        calls << QStringLiteral("sendOtp");
        co_await waitIfGated(QStringLiteral("sendOtp"));
        co_return;
    }
    QCoro::Task<> verifyOtp(QString code, QString, QString) override {
        calls << QStringLiteral("verifyOtp");
        co_await waitIfGated(QStringLiteral("verifyOtp"));
        require(onVerifyOtp)(code);
        co_return;
    }
    QCoro::Task<QList<MajorModel>> getMajors() override {
        calls << QStringLiteral("getMajors");
        co_await waitIfGated(QStringLiteral("getMajors"));
        co_return require(onGetMajors)();
    }
    QCoro::Task<UserModel> updateUser(UserRequestModel request, QString) override {
        calls << QStringLiteral("updateUser");
        co_await waitIfGated(QStringLiteral("updateUser"));
        co_return require(onUpdateUser)(request);
    }

private:
    // `gated` is read when the call reaches this point, so changing it later does not free a call
    // that is already waiting.
    QCoro::Task<> waitIfGated(QString operation) {
        if (gated.contains(operation)) {
            co_await gate.wait();
        }
    }

    // Returns the callback itself so the caller can invoke it in one expression; the throw happens
    // inside the coroutine, after any gate wait.
    template <typename F> static const F& require(const F& f) {
        if (!f) {
            throw std::logic_error("unexpected request in this test");
        }
        return f;
    }
};

} // namespace velora::test
