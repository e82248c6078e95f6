#pragma once

#include "core/ui/change_notifier.h"
#include "data/models/device_model.h"
#include "data/models/user_model.h"
#include "domain/repositories/auth_repository.h"
#include "presentation/providers/device_identity.h"
#include "presentation/providers/load_job.h"
#include "presentation/providers/session_store.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <exception>
#include <optional>

namespace velora {

class ApiClient;

// The steps of the sign-in road: e-mail sign-in, the WhatsApp code sign-in, sign-up with its
// verification code, and the codes of the forgotten password. One step's state for all of
// them: whether a step is under way, the last step's error as the page shows it, and the
// devices of a device-limit refusal. A step started while another runs takes its place.
class SignInFlows : public ChangeNotifier {
    Q_OBJECT
public:
    static inline const QString kDeviceLimitEmailText =
        QStringLiteral("Batas perangkat terlampaui. Anda hanya dapat terhubung dengan 2 perangkat "
                       "secara bersamaan.");
    static inline const QString kDeviceLimitCodeText =
        QStringLiteral("Batas perangkat terlampaui.");
    // Said before the reason when a new account's code was accepted but signing it in failed.
    static inline const QString kVerifiedSignInFailedLead = QStringLiteral(
        "Nomor WhatsApp Anda sudah terverifikasi, tetapi login otomatis gagal. Tekan verifikasi "
        "lagi untuk mencoba login, atau login dengan email Anda. ");

    SignInFlows(AuthRepository& repository, ApiClient& client, SessionStore& session,
                DeviceIdentity& identity);

    bool isLoading() const { return m_step.isLoading(); }
    const std::optional<QString>& errorMessage() const { return m_step.error(); }
    const QList<DeviceModel>& devices() const { return m_devices; }
    const std::optional<QString>& pendingEmail() const { return m_pendingEmail; }
    bool hasPendingPassword() const { return m_pendingPassword.has_value(); }

    QCoro::Task<bool> signInWithEmail(QString email, QString password);
    QCoro::Task<void> sendWhatsAppLoginOtp(QString phoneNumber);
    QCoro::Task<void> verifyWhatsAppLoginOtp(QString phoneNumber, QString passcode);
    QCoro::Task<bool> signUpWithEmail(QString email, QString password, QString passwordConfirmation,
                                      QString majorId, QString fullName, QString institutionName,
                                      QString dateOfBirth);
    QCoro::Task<void> verifyOtp(QString passcode, QString phoneNumber, QString userUuid);
    QCoro::Task<void> sendForgotPasswordOtp(QString phoneNumber);
    QCoro::Task<UserModel> verifyForgotPasswordOtp(QString phoneNumber, QString passcode);
    // Ends the device session that the forgotten-password code check opened and drops its token
    // from the client; a failure is only logged. Nothing while someone is signed in.
    QCoro::Task<void> endPasswordResetSession();
    // A sign-up left before its code: its credentials must not sign in the next account.
    void dropPendingAccount();

private:
    // Starts a step: under way, no error shown.
    LoadRun beginStep();
    // The sentence a failed step shows; a device-limit refusal shows `deviceLimitText` (when
    // given) and keeps its devices for the dialog.
    QString failureSentence(const LoadRun& run, std::exception_ptr failure,
                            const std::optional<QString>& deviceLimitText);
    // Ends a step as failed with `failure`'s sentence, or as succeeded without one.
    void endStep(LoadRun& run, std::exception_ptr failure,
                 const std::optional<QString>& deviceLimitText);
    // The requests of the steps, with the machine's identity; they touch nothing of these flows
    // after a wait.
    QCoro::Task<UserModel> emailLogin(QString email, QString password);
    QCoro::Task<UserModel> checkCode(QString phoneNumber, QString passcode);
    QCoro::Task<void> sendCode(QString phoneNumber);
    // Signs in with the user that `login` answers, which must carry its token; nothing when
    // `run`'s owner went meanwhile.
    QCoro::Task<void> signInWith(const LoadRun& run, QCoro::Task<UserModel> login);

    AuthRepository& m_repository;
    ApiClient& m_client;
    SessionStore& m_session;
    DeviceIdentity& m_identity;
    LoadJob<void> m_step;
    // The WhatsApp sign-in's code sends, which show nothing on the page.
    LoadJob<void> m_codeSend;
    QList<DeviceModel> m_devices;
    std::optional<QString> m_pendingEmail;
    std::optional<QString> m_pendingPassword;
    // The service took the pending account's code (it takes one only once): a retry signs in
    // without sending the code again.
    bool m_pendingCodeAccepted = false;
};

} // namespace velora
