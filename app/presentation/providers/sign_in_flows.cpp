#include "presentation/providers/sign_in_flows.h"

#include "core/diagnostics/log_categories.h"
#include "core/errors/app_exception.h"
#include "core/network/api_client.h"
#include "data/models/auth_exceptions.h"
#include "data/repositories/reply_texts.h"

#include <exception>

namespace velora {

SignInFlows::SignInFlows(AuthRepository& repository, ApiClient& client, SessionStore& session,
                         DeviceIdentity& identity, std::function<void()> notify)
    : m_repository(repository)
    , m_client(client)
    , m_session(session)
    , m_identity(identity)
    , m_notify(std::move(notify)) {}

void SignInFlows::begin() {
    m_step.reset();
    m_step.begin();
    m_notify();
}

void SignInFlows::end(std::optional<QString> error) {
    if (error) {
        m_step.fail(std::move(*error));
    } else {
        m_step.succeed();
    }
    m_notify();
}

QCoro::Task<void> SignInFlows::signInWithToken(UserModel user) {
    if (!user.token || user.token->isEmpty()) {
        throw AppException(QStringLiteral("Token tidak diterima dari server."));
    }
    co_await m_session.signIn(std::move(user));
}

QCoro::Task<bool> SignInFlows::signInWithEmail(QString email, QString password) {
    begin();
    try {
        const MachineIdentity machine = co_await m_identity.require();
        UserModel user = co_await m_repository.loginWithEmail(
            email, password, machine.computerName, machine.productName, machine.ipAddress);
        co_await signInWithToken(std::move(user));
        end(std::nullopt);
        co_return true;
    } catch (const DeviceLimitExceededException& refusal) {
        m_devices = refusal.deviceLists;
        end(kDeviceLimitEmailText);
    } catch (const std::exception& error) {
        end(ReplyTexts::failureSentence(error));
    }
    co_return false;
}

QCoro::Task<void> SignInFlows::sendWhatsAppLoginOtp(QString phoneNumber) {
    const MachineIdentity machine = co_await m_identity.require();
    co_await m_repository.sendOtpLoginWithWhatsApp(phoneNumber, machine.computerName,
                                                   machine.productName, machine.ipAddress);
}

QCoro::Task<void> SignInFlows::verifyWhatsAppLoginOtp(QString phoneNumber, QString passcode) {
    begin();
    std::optional<QString> error;
    try {
        const MachineIdentity machine = co_await m_identity.require();
        UserModel user = co_await m_repository.verifyLoginWhatsapp(
            phoneNumber, passcode, machine.computerName, machine.productName, machine.ipAddress);
        co_await signInWithToken(std::move(user));
    } catch (const DeviceLimitExceededException& refusal) {
        m_devices = refusal.deviceLists;
        error = kDeviceLimitCodeText;
    } catch (const std::exception& failure) {
        error = ReplyTexts::failureSentence(failure);
    }
    end(error);
}

QCoro::Task<bool> SignInFlows::signUpWithEmail(QString email, QString password,
                                               QString passwordConfirmation, QString majorId,
                                               QString fullName, QString institutionName,
                                               QString dateOfBirth) {
    begin();
    try {
        std::optional<UserModel> created = co_await m_repository.registerUser(
            email, password, passwordConfirmation, fullName, majorId, dateOfBirth, institutionName);
        if (!created) {
            throw AppException(QStringLiteral("Respons sign up tidak valid."));
        }
        m_pendingEmail = email;
        m_pendingPassword = password;
        m_pendingCodeAccepted = false;
        m_session.holdRegistered(std::move(*created));
        end(std::nullopt);
        co_return true;
    } catch (const std::exception& error) {
        dropPendingAccount();
        end(ReplyTexts::failureSentence(error));
    }
    co_return false;
}

QCoro::Task<void> SignInFlows::verifyOtp(QString passcode, QString phoneNumber, QString userUuid) {
    begin();
    try {
        const bool pendingAccount = m_pendingEmail && m_pendingPassword;
        if (!(pendingAccount && m_pendingCodeAccepted)) {
            co_await m_repository.verifyOtp(passcode, phoneNumber, userUuid);
            qCInfo(lcAuth).noquote() << "OTP verified.";
        }
        if (pendingAccount) {
            m_pendingCodeAccepted = true;
            qCInfo(lcAuth).noquote()
                << "Signing in with the new account after its code was verified.";
            const bool signedIn = co_await signInWithEmail(*m_pendingEmail, *m_pendingPassword);
            if (!signedIn) {
                throw AppException(kVerifiedSignInFailedLead +
                                   errorMessage().value_or(ReplyTexts::kServerUnreachableText));
            }
        } else if (m_session.isAuthenticated() && m_session.user()) {
            // A signed-in account (or a number change): the service now holds the verified
            // number, so the session carries on with it.
            co_await m_session.confirmPhoneNumber(phoneNumber);
        } else {
            throw AppException(
                QStringLiteral("Tidak dapat login otomatis setelah verifikasi OTP."));
        }
        dropPendingAccount();
        end(std::nullopt);
        co_return;
    } catch (const std::exception& error) {
        // Once the code is spent only the credentials can still sign the new account in.
        if (!m_pendingCodeAccepted) {
            dropPendingAccount();
        }
        end(ReplyTexts::failureSentence(error));
        throw;
    }
}

QCoro::Task<void> SignInFlows::sendForgotPasswordOtp(QString phoneNumber) {
    begin();
    try {
        const MachineIdentity machine = co_await m_identity.require();
        co_await m_repository.sendOtpLoginWithWhatsApp(phoneNumber, machine.computerName,
                                                       machine.productName, machine.ipAddress);
    } catch (const std::exception& error) {
        end(ReplyTexts::failureSentence(error));
        throw;
    }
    end(std::nullopt);
}

QCoro::Task<UserModel> SignInFlows::verifyForgotPasswordOtp(QString phoneNumber, QString passcode) {
    begin();
    std::optional<UserModel> result;
    try {
        const MachineIdentity machine = co_await m_identity.require();
        UserModel user = co_await m_repository.verifyLoginWhatsapp(
            phoneNumber, passcode, machine.computerName, machine.productName, machine.ipAddress);
        if (!user.token || user.token->isEmpty()) {
            throw AppException(QStringLiteral("Token tidak diterima setelah verifikasi OTP."));
        }
        // Only the client carries the token, so the new password can be set; nobody signs in.
        m_client.setToken(*user.token);
        result = std::move(user);
    } catch (const DeviceLimitExceededException& refusal) {
        // The device list dialog offers to end one of these sessions.
        m_devices = refusal.deviceLists;
        end(kDeviceLimitCodeText);
        throw;
    } catch (const std::exception& error) {
        end(ReplyTexts::failureSentence(error));
        throw;
    }
    end(std::nullopt);
    co_return *result;
}

QCoro::Task<void> SignInFlows::endPasswordResetSession() {
    if (m_session.isAuthenticated()) {
        co_return;
    }
    // The request leaves with the token at once (tasks start eagerly); the client forgets the
    // token right away, so a sign-in that follows meanwhile keeps its own.
    QCoro::Task<> logout = m_repository.logout();
    m_client.clearToken();
    try {
        co_await std::move(logout);
    } catch (const std::exception& error) {
        qCInfo(lcAuth).noquote() << "Password reset session not ended:" << textFormOf(error);
    }
}

void SignInFlows::dropPendingAccount() {
    m_pendingEmail.reset();
    m_pendingPassword.reset();
    m_pendingCodeAccepted = false;
}

} // namespace velora
