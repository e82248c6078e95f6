#pragma once

#include "data/models/user_model.h"
#include "features/profile/account_pages/account_page.h"

#include <QPointer>
#include <QString>
#include <optional>

class QVBoxLayout;

namespace velora {

class CustomInputField;
class LoadingSwitch;
class RetryMessageView;
class UserProvider;

// The profile details of the signed-in user (full name, institution, date of birth), loaded
// anew when the page opens. The service has no call that saves them, so they are shown only.
// A failed load is said over the fields with a retry; details loaded before stay shown.
class EditProfileView : public AccountPage {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("Edit Profil");
    static inline const QString kNameLabel = QStringLiteral("Nama Lengkap");
    static inline const QString kInstitutionLabel = QStringLiteral("Nama Institusi");
    static inline const QString kBirthDateLabel = QStringLiteral("Tanggal Lahir");
    static inline const QString kBirthDateHint = QStringLiteral("YYYY-MM-DD");
    static inline const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

    explicit EditProfileView(UserModel user, QWidget* parent = nullptr);

    LoadingSwitch* loadingSwitch() const { return m_switch; }
    CustomInputField* nameField() const { return m_name; }
    CustomInputField* institutionField() const { return m_institution; }
    CustomInputField* birthDateField() const { return m_birthDate; }
    // Null unless the last load failed.
    RetryMessageView* failureView() const { return m_failure; }

protected:
    void pageOpened() override;

private:
    void rebuild();
    void showFailure(const std::optional<QString>& text);

    UserModel m_user;
    QPointer<UserProvider> m_userProvider;
    LoadingSwitch* m_switch = nullptr;
    CustomInputField* m_name = nullptr;
    CustomInputField* m_institution = nullptr;
    CustomInputField* m_birthDate = nullptr;
    QVBoxLayout* m_column = nullptr;
    RetryMessageView* m_failure = nullptr;
};

} // namespace velora
