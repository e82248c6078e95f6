#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

namespace velora {

class AuthProvider;
class OtpStepsForm;
class SecondaryButton;

// The sign-in by a one-time code sent over WhatsApp: the number step asks for a code, the
// code step checks it and signs in. On success the authentication page moves on by itself.
class WhatsAppSignInView : public QWidget {
    Q_OBJECT
public:
    static inline const QString kNumberLabel = QStringLiteral("Nomor WhatsApp");
    static inline const QString kEmptyNumberText = QStringLiteral("Nomor tidak boleh kosong");
    static inline const QString kSendLabel = QStringLiteral("Kirim OTP");
    static inline const QString kSignInLabel = QStringLiteral("Sign In");
    static inline const QString kVerifyingLabel = QStringLiteral("Memverifikasi...");
    static inline const QString kSentPrefix = QStringLiteral("OTP dikirim ke ");
    static inline const QString kNotRegisteredText =
        QStringLiteral("Nomor WhatsApp tidak terdaftar");
    static inline const QString kDeviceLimitMark = QStringLiteral("Batas perangkat terlampaui");
    static inline const QString kSwitchLabel = QStringLiteral("Login Menggunakan Email");
    static inline const QString kEmailIcon = QStringLiteral("assets/icons/email.png");

    explicit WhatsAppSignInView(std::function<void()> onSwitchToEmail, QWidget* parent = nullptr);

    OtpStepsForm* steps() const { return m_steps; }
    SecondaryButton* switchToEmailButton() const { return m_switchToEmail; }

private:
    QCoro::Task<void> _sendOtp(bool checkNumber);
    QCoro::Task<void> _verifyOtpAndLogin();
    void goBack();
    void followSession();
    bool isMounted() const;

    QPointer<AuthProvider> m_auth;
    OtpStepsForm* m_steps = nullptr;
    SecondaryButton* m_switchToEmail = nullptr;
};

} // namespace velora
