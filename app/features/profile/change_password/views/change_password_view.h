#pragma once

#include "data/models/user_model.h"
#include "features/profile/account_pages/account_page.h"
#include "presentation/texts/password_texts.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <optional>

namespace velora {

class CustomInputField;
class LoadingSwitch;
class PrimaryButton;
class ThemedLabel;
class UserProvider;

// "Ubah Password": asks whether the account has a password, then offers the current password
// (only when it has one), the new one and its confirmation, and changes it.
class ChangePasswordView : public AccountPage {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("Ubah Password");
    static inline const QString kOldLabel = QStringLiteral("Password Lama");
    static inline const QString kOldHint = QStringLiteral("Masukan password saat ini");
    static inline const QString kOldEmptyText = QStringLiteral("Password lama wajib diisi");
    static inline const QString kNewLabel = QStringLiteral("Password Baru");
    static inline const QString kNewHint = QStringLiteral("Masukan password baru");
    static inline const QString kNewEmptyText = QStringLiteral("Password baru wajib diisi");
    static inline const QString kShortText = PasswordTexts::tooShort();
    static inline const QString kConfirmLabel = QStringLiteral("Konfirmasi Password");
    static inline const QString kConfirmHint = QStringLiteral("Masukan konfirmasi password");
    static inline const QString kConfirmEmptyText =
        QStringLiteral("Konfirmasi password wajib diisi");
    static inline const QString kMismatchText = PasswordTexts::mismatch();
    static inline const QString kSaveLabel = QStringLiteral("Simpan");
    static inline const QString kLoadingLabel = QStringLiteral("Loading...");
    static inline const QString kChangedText = QStringLiteral("Password berhasil diubah");
    static inline const QString kFailurePrefix = QStringLiteral("Gagal mengubah password: ");
    static constexpr int kMinLength = 6;

    explicit ChangePasswordView(UserModel user, QWidget* parent = nullptr);

    bool hasPassword() const { return m_hasPassword; }
    bool isLoading() const { return m_isLoading; }
    LoadingSwitch* loadingSwitch() const { return m_switch; }
    // Null until the check has completed; the current-password field only when the account has
    // a password.
    CustomInputField* oldPasswordField() const { return m_old; }
    CustomInputField* newPasswordField() const { return m_new; }
    CustomInputField* confirmationField() const { return m_confirm; }
    PrimaryButton* saveButton() const { return m_save; }
    // The failed check's text, shown instead of the form.
    ThemedLabel* checkFailureLabel() const { return m_checkFailure; }

protected:
    void pageOpened() override;

private:
    QCoro::Task<void> _checkPassword();
    QCoro::Task<void> _save();
    void buildForm();
    void showCheckFailure(const QString& text);
    void setLoading(bool loading);
    // Runs every field's check so each shows its own message; true when all pass.
    bool validateForm();

    UserModel m_user;
    QPointer<UserProvider> m_userProvider;
    bool m_hasPassword = false;
    bool m_isLoading = true;
    LoadingSwitch* m_switch = nullptr;
    CustomInputField* m_old = nullptr;
    CustomInputField* m_new = nullptr;
    CustomInputField* m_confirm = nullptr;
    PrimaryButton* m_save = nullptr;
    ThemedLabel* m_checkFailure = nullptr;
};

} // namespace velora
