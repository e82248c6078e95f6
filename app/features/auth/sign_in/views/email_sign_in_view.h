#pragma once

#include "core/storage/preference_keys.h"
#include "features/auth/widgets/auth_message_colors.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QCheckBox;
class QPushButton;

namespace velora {

class AuthProvider;
class CustomInputField;
class PrimaryButton;
class ProgressSpinner;
class SecondaryButton;

// The e-mail and password form of the Sign In tab. It can remember the address ("Ingat saya"),
// hands the sign-in to the session and reports a refusal; on success the authentication page
// moves on by itself. While the session is busy the form gives way to a spinner.
class EmailSignInView : public QWidget {
    Q_OBJECT
public:
    static inline const QString kRememberMeKey = PreferenceKeys::rememberMe();
    static inline const QString kSavedEmailKey = PreferenceKeys::savedEmail();
    static inline const QString kFallbackError = QStringLiteral("Terjadi kesalahan saat masuk.");
    static inline const QString kEmailHint = QStringLiteral("contoh@email.com");
    static inline const QString kForgotPasswordLabel = QStringLiteral("Lupa Password?");
    static constexpr int kSpinnerBoxHeight = 500;
    // Red of failure messages on the sign-in pages.
    static QColor errorColor() { return authErrorColor(); }

    EmailSignInView(std::function<void()> onSwitchToWhatsApp,
                    std::function<void()> onForgotPassword, QWidget* parent);

    QString emailText() const { return m_email; }
    QString passwordText() const { return m_password; }
    bool rememberMe() const { return m_rememberMe; }
    bool isShowingSpinner() const { return m_spinner != nullptr; }

    // The controls of the form; null while the spinner is shown.
    CustomInputField* emailField() const { return m_emailField; }
    CustomInputField* passwordField() const { return m_passwordField; }
    QCheckBox* rememberMeBox() const { return m_rememberBox; }
    PrimaryButton* signInButton() const { return m_signIn; }
    SecondaryButton* whatsAppButton() const { return m_whatsApp; }
    QPushButton* forgotPasswordButton() const { return m_forgotPassword; }

private:
    void _loadRememberedEmail();
    QCoro::Task<void> _submitSignIn();
    void _handleRememberMe();
    void showForm();
    void showSpinner();
    void followSession();
    void clearContent();
    bool isMounted() const;

    std::function<void()> m_onSwitchToWhatsApp;
    std::function<void()> m_onForgotPassword;
    QPointer<AuthProvider> m_auth;

    // What the fields hold; they outlive the fields, which are rebuilt after the spinner.
    QString m_email;
    QString m_password;
    bool m_rememberMe = false;
    bool m_restoreFocus = false;

    QWidget* m_content = nullptr;
    CustomInputField* m_emailField = nullptr;
    CustomInputField* m_passwordField = nullptr;
    QCheckBox* m_rememberBox = nullptr;
    PrimaryButton* m_signIn = nullptr;
    SecondaryButton* m_whatsApp = nullptr;
    QPushButton* m_forgotPassword = nullptr;
    ProgressSpinner* m_spinner = nullptr;
};

} // namespace velora
