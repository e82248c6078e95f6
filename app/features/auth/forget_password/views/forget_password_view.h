/*
 * Declares the page that resets a forgotten password in two stages: a code stage held in an
 * OtpStepsForm, then a new-password stage made of two fields and a save button inside
 * m_passwordStep. The public accessors expose the child widgets and the stage flags. Three private
 * QCoro tasks run the asynchronous work of the stages. The two static checks judge the password
 * fields from plain strings. The providers are held through QPointer, so they read as null if they
 * are destroyed while a task is suspended.
 */
#pragma once

#include "data/models/user_model.h"
#include "presentation/texts/password_texts.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QToolButton;

namespace velora {

class AuthProvider;
class CustomInputField;
class OtpStepsForm;
class PrimaryButton;
class ThemedLabel;
class UserProvider;

// A new password for a student who cannot sign in by e-mail: a code sent to the account's
// WhatsApp number proves the account, then the new password is stored with the token the code
// check returned. Nobody is signed in on the way; afterwards that token's session is ended and
// the Sign In tab returns to the e-mail form.
class ForgetPasswordView : public QWidget {
    Q_OBJECT
public:
    // One title for each stage: the number, the code and the new password.
    static inline const QString kNumberTitle = QStringLiteral("Lupa Password");
    static inline const QString kCodeTitle = QStringLiteral("Verifikasi OTP");
    static inline const QString kPasswordTitle = QStringLiteral("Atur Password Baru");
    static inline const QString kNumberLabel = QStringLiteral("Nomor WhatsApp Terdaftar");
    static inline const QString kEmptyNumberText = QStringLiteral("Nomor tidak boleh kosong");
    static inline const QString kSendLabel = QStringLiteral("Kirim OTP");
    static inline const QString kSendingLabel = QStringLiteral("Mengirim...");
    static inline const QString kVerifyLabel = QStringLiteral("Lanjut");
    static inline const QString kVerifyingLabel = QStringLiteral("Memverifikasi...");
    static inline const QString kSentPrefix = QStringLiteral("OTP dikirim ke ");
    static inline const QString kVerifyFailedText = QStringLiteral("Verifikasi Gagal.");
    static inline const QString kNewPasswordLabel = QStringLiteral("Password Baru");
    static inline const QString kNewPasswordHint = QStringLiteral("Masukan password baru");
    static inline const QString kConfirmationLabel = QStringLiteral("Konfirmasi Password");
    static inline const QString kConfirmationHint = QStringLiteral("Masukan konfirmasi password");
    static inline const QString kEmptyPasswordText = QStringLiteral("Password baru wajib diisi");
    // Unlike the literals around it, this text and kMismatchText come from PasswordTexts function
    // calls, run when these inline variables are initialised.
    static inline const QString kShortPasswordText = PasswordTexts::tooShort();
    static inline const QString kEmptyConfirmationText =
        QStringLiteral("Konfirmasi password wajib diisi");
    static inline const QString kMismatchText = PasswordTexts::mismatch();
    static inline const QString kSaveLabel = QStringLiteral("Simpan Password");
    static inline const QString kSavingLabel = QStringLiteral("Menyimpan...");
    static inline const QString kSavedText =
        QStringLiteral("Password berhasil diperbarui. Silakan login dengan password baru.");
    // Public and constexpr, so code outside the view can use the same bound at compile time.
    static constexpr int kMinPasswordLength = 6;

    // onBack is stored in m_onBack. A non-null parent takes ownership under the usual QWidget
    // rules and deletes the view with itself.
    explicit ForgetPasswordView(std::function<void()> onBack, QWidget* parent = nullptr);
    ~ForgetPasswordView() override;

    QToolButton* backButton() const { return m_back; }
    ThemedLabel* titleLabel() const { return m_title; }
    OtpStepsForm* steps() const { return m_steps; }
    CustomInputField* newPasswordField() const { return m_newPassword; }
    CustomInputField* confirmationField() const { return m_confirmation; }
    PrimaryButton* saveButton() const { return m_save; }
    bool otpSent() const;
    bool isPasswordStep() const { return m_isPasswordStep; }

    // Static, so the rule can be checked on a plain string without building the page. The result
    // is an optional QString rather than a bool.
    static std::optional<QString> checkNewPassword(const QString& password);
    // Takes the password as well as the confirmation, because a mismatch can only be judged
    // against the other field.
    static std::optional<QString> checkConfirmation(const QString& confirmation,
                                                    const QString& password);

private:
    QCoro::Task<void> _sendOtp(bool checkNumber);
    QCoro::Task<void> _verifyOtpAndProceed();
    QCoro::Task<void> _submit();
    void goBack();
    void leave();
    void refresh();
    // Ends the session of the accepted code once, without waiting.
    void endResetSession();
    bool isMounted() const;

    std::function<void()> m_onBack;
    // Guarded pointers: after a co_await they read as null if the provider was destroyed
    // meanwhile, so they must be tested before use.
    QPointer<AuthProvider> m_auth;
    QPointer<UserProvider> m_users;
    QToolButton* m_back = nullptr;
    ThemedLabel* m_title = nullptr;
    OtpStepsForm* m_steps = nullptr;
    QWidget* m_passwordStep = nullptr;
    CustomInputField* m_newPassword = nullptr;
    CustomInputField* m_confirmation = nullptr;
    PrimaryButton* m_save = nullptr;
    bool m_isPasswordStep = false;
    // Empty until a user is stored here, so code that reads it has to handle the empty case.
    std::optional<UserModel> m_verifiedUser;
    // Kept beside endResetSession, whose comment promises a single ending of the accepted code's
    // session.
    bool m_resetSessionOpen = false;
};

} // namespace velora
