/*
 * Declares the sign-up form: its user-visible texts and limits as class constants, accessors to
 * every field, the dropdown and the button, and the private coroutines and state that the
 * constructor wires together.
 */
#pragma once

#include "presentation/texts/password_texts.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

namespace velora {

class AuthProvider;
class CustomInputField;
class MajorDropdown;
class PrimaryButton;

// The sign-up form of the second tab. It checks each field, registers the account through the
// session and reports a refusal; on success the authentication page shows the verification page.
class SignUpView : public QWidget {
    Q_OBJECT
public:
    static inline const QString kFullNameLabel = QStringLiteral("Nama Lengkap*");
    static inline const QString kFullNameHint = QStringLiteral("Budi Santoso");
    static inline const QString kInstitutionLabel = QStringLiteral("Nama Kampus/Institusi");
    static inline const QString kInstitutionHint = QStringLiteral("Universitas Nusantara");
    static inline const QString kDateOfBirthLabel = QStringLiteral("Tanggal Lahir");
    static inline const QString kDateOfBirthHint = QStringLiteral("YYYY-MM-DD");
    // A QDate pattern, unlike the hint above it: 5 March 2001 is written 2001-03-05.
    static inline const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
    static inline const QString kEmailLabel = QStringLiteral("Email*");
    static inline const QString kEmailHint = QStringLiteral("contoh@email.com");
    static inline const QString kPasswordLabel = QStringLiteral("Password*");
    static inline const QString kConfirmationLabel = QStringLiteral("Konfirmasi Password*");
    static inline const QString kConfirmationHint = QStringLiteral(" Konfirmasi Password");
    static inline const QString kEmptyNameText = QStringLiteral("Nama tidak boleh kosong");
    static inline const QString kInvalidEmailText = QStringLiteral("Email tidak valid");
    static inline const QString kShortPasswordText = PasswordTexts::tooShort();
    static inline const QString kMismatchText = PasswordTexts::mismatch();
    static inline const QString kSignUpLabel = QStringLiteral("Sign Up");
    static inline const QString kSigningUpLabel = QStringLiteral("Mendaftar...");
    static inline const QString kFallbackError =
        QStringLiteral("Terjadi kesalahan saat pendaftaran.");
    // passwordCheck refuses any password shorter than this: 5 characters fail, 6 pass.
    static constexpr int kMinPasswordLength = 6;

    explicit SignUpView(QWidget* parent = nullptr);

    CustomInputField* fullNameField() const { return m_fullName; }
    CustomInputField* institutionField() const { return m_institution; }
    CustomInputField* dateOfBirthField() const { return m_dateOfBirth; }
    MajorDropdown* majorDropdown() const { return m_major; }
    CustomInputField* emailField() const { return m_email; }
    CustomInputField* passwordField() const { return m_password; }
    CustomInputField* confirmationField() const { return m_confirmation; }
    PrimaryButton* signUpButton() const { return m_signUp; }
    // Empty until the dropdown emits majorSelected; afterwards it holds the last id chosen.
    std::optional<QString> selectedMajorId() const { return m_selectedMajorId; }

private:
    // Both coroutines are started with fireAndForget and awaited by nobody, so each checks after
    // its co_await that the view still exists.
    QCoro::Task<void> _selectDate();
    QCoro::Task<void> _submitSignUp();
    // Runs all seven checks and returns false if any of them fails.
    bool validateForm();
    void followSession();
    bool isMounted() const;

    // Null when no AppScope was found, or once the provider is destroyed.
    QPointer<AuthProvider> m_auth;
    std::optional<QString> m_selectedMajorId;
    // Created in the constructor as children of the scroll column's content widget, so Qt deletes
    // them with the view.
    CustomInputField* m_fullName = nullptr;
    CustomInputField* m_institution = nullptr;
    CustomInputField* m_dateOfBirth = nullptr;
    MajorDropdown* m_major = nullptr;
    CustomInputField* m_email = nullptr;
    CustomInputField* m_password = nullptr;
    CustomInputField* m_confirmation = nullptr;
    // A child of this view itself, outside the scrolling column.
    PrimaryButton* m_signUp = nullptr;
    // True while a picker is open; _selectDate returns at once while it holds.
    bool m_pickingDate = false;
};

} // namespace velora
