#include "presentation/providers/sign_in_flows.h"

#include "core/diagnostics/log_categories.h"
#include "core/errors/app_exception.h"
#include "core/network/api_client.h"
#include "data/models/auth_exceptions.h"
#include "data/repositories/reply_texts.h"

namespace velora {

SignInFlows::SignInFlows(AuthRepository& repository, ApiClient& client, SessionStore& session,
                         DeviceIdentity& identity)
    : m_repository(repository)
    , m_client(client)
    , m_session(session)
    , m_identity(identity)
    , m_step(*this, nullptr)
    , m_codeSend(*this, nullptr) {}

LoadRun SignInFlows::beginStep() {
    // A new step shows no error of the one before, whose outcome no longer lands; that one
    // still counts as under way until its own request ends.
    m_step.clearOutcome();
    return m_step.begin();
}

QString SignInFlows::failureSentence(const LoadRun& run, std::exception_ptr failure,
                                     const std::optional<QString>& deviceLimitText) {
    try {
        std::rethrow_exception(failure);
    } catch (const DeviceLimitExceededException& refusal) {
        if (!deviceLimitText) {
            return ReplyTexts::failureSentence(refusal);
        }
        if (!run.isStale()) {
            // The device list dialog offers to end one of these sessions.
            m_devices = refusal.deviceLists;
        }
        return *deviceLimitText;
    } catch (const std::exception& error) {
        return ReplyTexts::failureSentence(error);
    }
}

void SignInFlows::endStep(LoadRun& run, std::exception_ptr failure,
                          const std::optional<QString>& deviceLimitText) {
    if (!failure) {
        m_step.succeed(run);
        return;
    }
    QString sentence = failureSentence(run, failure, deviceLimitText);
    m_step.fail(run, std::move(sentence));
}

QCoro::Task<UserModel> SignInFlows::emailLogin(QString email, QString password) {
    // Only the repository is used after the wait: it outlives these flows.
    AuthRepository& repository = m_repository;
    QCoro::Task<MachineIdentity> identity = m_identity.require();
    const MachineIdentity machine = co_await std::move(identity);
    QCoro::Task<UserModel> login = repository.loginWithEmail(
        email, password, machine.computerName, machine.productName, machine.ipAddress);
    UserModel user = co_await std::move(login);
    co_return user;
}

QCoro::Task<UserModel> SignInFlows::checkCode(QString phoneNumber, QString passcode) {
    AuthRepository& repository = m_repository;
    QCoro::Task<MachineIdentity> identity = m_identity.require();
    const MachineIdentity machine = co_await std::move(identity);
    QCoro::Task<UserModel> check = repository.verifyLoginWhatsapp(
        phoneNumber, passcode, machine.computerName, machine.productName, machine.ipAddress);
    UserModel user = co_await std::move(check);
    co_return user;
}

QCoro::Task<void> SignInFlows::sendCode(QString phoneNumber) {
    AuthRepository& repository = m_repository;
    QCoro::Task<MachineIdentity> identity = m_identity.require();
    const MachineIdentity machine = co_await std::move(identity);
    QCoro::Task<> sending = repository.sendOtpLoginWithWhatsApp(
        phoneNumber, machine.computerName, machine.productName, machine.ipAddress);
    co_await std::move(sending);
}

QCoro::Task<void> SignInFlows::signInWith(const LoadRun& run, QCoro::Task<UserModel> login) {
    UserModel user = co_await std::move(login);
    if (run.isOrphaned()) {
        co_return;
    }
    if (!user.token || user.token->isEmpty()) {
        throw AppException(QStringLiteral("Token tidak diterima dari server."));
    }
    QCoro::Task<> signIn = m_session.signIn(std::move(user));
    co_await std::move(signIn);
}

QCoro::Task<bool> SignInFlows::signInWithEmail(QString email, QString password) {
    LoadRun run = beginStep();
    std::exception_ptr failure;
    try {
        QCoro::Task<> signIn = signInWith(run, emailLogin(email, password));
        co_await std::move(signIn);
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (run.isOrphaned()) {
        co_return false;
    }
    // Signed in or not, whether or not a newer step has taken the page meanwhile.
    endStep(run, failure, kDeviceLimitEmailText);
    co_return !failure;
}

QCoro::Task<void> SignInFlows::sendWhatsAppLoginOtp(QString phoneNumber) {
    // Not a step of the page: nothing shows while the code goes out, its failure goes to the
    // caller.
    LoadRun run = m_codeSend.begin();
    QCoro::Task<> sending = sendCode(phoneNumber);
    co_await std::move(sending);
    if (!run.isOrphaned()) {
        m_codeSend.succeed(run, false);
    }
}

QCoro::Task<void> SignInFlows::verifyWhatsAppLoginOtp(QString phoneNumber, QString passcode) {
    LoadRun run = beginStep();
    std::exception_ptr failure;
    try {
        QCoro::Task<> signIn = signInWith(run, checkCode(phoneNumber, passcode));
        co_await std::move(signIn);
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (!run.isOrphaned()) {
        endStep(run, failure, kDeviceLimitCodeText);
    }
}

QCoro::Task<bool> SignInFlows::signUpWithEmail(QString email, QString password,
                                               QString passwordConfirmation, QString majorId,
                                               QString fullName, QString institutionName,
                                               QString dateOfBirth) {
    LoadRun run = beginStep();
    std::exception_ptr failure;
    std::optional<UserModel> created;
    try {
        QCoro::Task<std::optional<UserModel>> registering = m_repository.registerUser(
            email, password, passwordConfirmation, fullName, majorId, dateOfBirth, institutionName);
        created = co_await std::move(registering);
        if (!created) {
            throw AppException(QStringLiteral("Respons sign up tidak valid."));
        }
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (run.isOrphaned()) {
        co_return false;
    }
    if (failure) {
        dropPendingAccount();
    } else {
        m_pendingEmail = email;
        m_pendingPassword = password;
        m_pendingCodeAccepted = false;
        m_session.holdRegistered(std::move(*created));
    }
    endStep(run, failure, std::nullopt);
    co_return !failure;
}

QCoro::Task<void> SignInFlows::verifyOtp(QString passcode, QString phoneNumber, QString userUuid) {
    LoadRun run = beginStep();
    std::exception_ptr failure;
    // Set once the code is accepted and the new account signs in with its credentials.
    bool signingInPending = false;
    try {
        const bool pendingAccount = m_pendingEmail && m_pendingPassword;
        if (!(pendingAccount && m_pendingCodeAccepted)) {
            QCoro::Task<> check = m_repository.verifyOtp(passcode, phoneNumber, userUuid);
            co_await std::move(check);
            if (run.isOrphaned()) {
                co_return;
            }
            qCInfo(lcAuth).noquote() << "OTP verified.";
        }
        if (pendingAccount) {
            m_pendingCodeAccepted = true;
            signingInPending = true;
            qCInfo(lcAuth).noquote()
                << "Signing in with the new account after its code was verified.";
            QCoro::Task<> signIn = signInWith(run, emailLogin(*m_pendingEmail, *m_pendingPassword));
            co_await std::move(signIn);
        } else if (m_session.isAuthenticated() && m_session.user()) {
            // A signed-in account (or a number change): the service now holds the verified
            // number, so the session carries on with it.
            QCoro::Task<> confirmed = m_session.confirmPhoneNumber(phoneNumber);
            co_await std::move(confirmed);
        } else {
            throw AppException(
                QStringLiteral("Tidak dapat login otomatis setelah verifikasi OTP."));
        }
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (run.isOrphaned()) {
        if (failure) {
            std::rethrow_exception(failure);
        }
        co_return;
    }
    if (!failure) {
        dropPendingAccount();
        endStep(run, failure, std::nullopt);
        co_return;
    }
    if (signingInPending) {
        // The code is spent: the page and the caller are told that only the sign-in failed.
        const QString reason = failureSentence(run, failure, kDeviceLimitEmailText);
        failure = std::make_exception_ptr(AppException(kVerifiedSignInFailedLead + reason));
    }
    if (!m_pendingCodeAccepted) {
        // Once the code is spent only the credentials can still sign the new account in.
        dropPendingAccount();
    }
    endStep(run, failure, std::nullopt);
    std::rethrow_exception(failure);
}

QCoro::Task<void> SignInFlows::sendForgotPasswordOtp(QString phoneNumber) {
    LoadRun run = beginStep();
    std::exception_ptr failure;
    try {
        QCoro::Task<> sending = sendCode(phoneNumber);
        co_await std::move(sending);
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (!run.isOrphaned()) {
        endStep(run, failure, std::nullopt);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

QCoro::Task<UserModel> SignInFlows::verifyForgotPasswordOtp(QString phoneNumber, QString passcode) {
    LoadRun run = beginStep();
    std::exception_ptr failure;
    std::optional<UserModel> user;
    try {
        QCoro::Task<UserModel> check = checkCode(phoneNumber, passcode);
        user = co_await std::move(check);
        if (!user->token || user->token->isEmpty()) {
            throw AppException(QStringLiteral("Token tidak diterima setelah verifikasi OTP."));
        }
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (!run.isOrphaned()) {
        if (!failure) {
            // Only the client carries the token, so the new password can be set; nobody signs
            // in.
            m_client.setToken(*user->token);
        }
        endStep(run, failure, kDeviceLimitCodeText);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return std::move(*user);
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
