/*
 * A read-only profile page with three fields, name, institution and birth date, filled from the
 * user provider's detail. pageOpened connects the provider's changes to rebuild, rebuilds once and
 * starts a fetch. rebuild shows the loading state while the provider loads. Otherwise it fills the
 * fields and puts a retry message above them when the fetch failed. Pressing retry fetches again.
 */
#include "features/profile/edit_profile/views/edit_profile_view.h"

#include "core/async/fire_and_forget.h"
#include "core/ui/app_scope.h"
#include "features/profile/account_pages/loading_switch.h"
#include "presentation/providers/user_provider.h"
#include "presentation/widgets/custom_input_field.h"
#include "presentation/widgets/retry_message_view.h"
#include "presentation/widgets/vertical_scroll_column.h"

#include <QVBoxLayout>

namespace velora {

EditProfileView::EditProfileView(UserModel user, QWidget* parent)
    : AccountPage(kTitle, parent)
    , m_user(std::move(user)) {
    setObjectName(QStringLiteral("editProfileView"));
    m_switch = new LoadingSwitch(this);
    auto* scroll = new VerticalScrollColumn(16);
    m_column = scroll->column();
    m_column->setContentsMargins(16, 16, 16, 16);
    QWidget* content = scroll->content();
    const auto readOnlyField = [content](const QString& label, const QString& hint) {
        // All three fields share these arguments; only the label and hint differ.
        return new CustomInputField(label, hint, false, {}, CustomInputField::KeyboardType::Text,
                                    true, {}, content);
    };
    m_name = readOnlyField(kNameLabel, QString());
    m_institution = readOnlyField(kInstitutionLabel, QString());
    m_birthDate = readOnlyField(kBirthDateLabel, kBirthDateHint);
    for (CustomInputField* field : {m_name, m_institution, m_birthDate}) {
        m_column->addWidget(field);
    }
    m_column->addStretch(1);
    m_switch->setContent(scroll);
    setBody(m_switch);
}

void EditProfileView::pageOpened() {
    m_userProvider = stateObject<UserProvider>();
    if (!m_userProvider) {
        return;
    }
    // Connected before the fetch starts, so every change it causes reaches rebuild.
    connect(m_userProvider, &UserProvider::changed, this, &EditProfileView::rebuild);
    // Fills the page from whatever the provider already holds before the fetch.
    rebuild();
    fireAndForget(m_userProvider->fetchUserDetail(m_user.userId));
}

void EditProfileView::rebuild() {
    // A missing provider counts as not loading, so the page shows empty fields instead of loading
    // forever.
    const bool loading = m_userProvider && m_userProvider->isLoading();
    m_switch->setLoading(loading);
    if (loading) {
        return;
    }
    const std::optional<UserDetailModel> detail =
        m_userProvider ? m_userProvider->userDetail() : std::nullopt;
    m_name->setText(detail ? detail->fullName : QString());
    m_institution->setText(detail ? detail->institutionName : QString());
    // Formatted with kDateFormat; a detail without a date leaves the field empty.
    m_birthDate->setText(detail && detail->dateOfBirth ? detail->dateOfBirth->toString(kDateFormat)
                                                       : QString());
    const std::optional<QString> failure =
        m_userProvider ? m_userProvider->userDetailFailure() : std::nullopt;
    showFailure(failure);
    // Empty fields under a failure would read as a profile with nothing in it.
    for (CustomInputField* field : {m_name, m_institution, m_birthDate}) {
        // The fields hide only when there is a failure and no detail.
        field->setVisible(detail || !failure);
    }
}

void EditProfileView::showFailure(const std::optional<QString>& text) {
    if (m_failure) {
        // Deleted later: the retry press that led here comes from its button.
        m_failure->hide();
        // Taken out of the layout now, so the next message can go at index 0 straight away.
        m_column->removeWidget(m_failure);
        m_failure->deleteLater();
        m_failure = nullptr;
    }
    if (!text) {
        return;
    }
    QPointer<EditProfileView> self(this);
    // Captures a QPointer instead of this, and checks it, so a press after the page is gone does
    // nothing.
    m_failure = new RetryMessageView(*text, [self]() {
        if (self && self->m_userProvider) {
            fireAndForget(self->m_userProvider->fetchUserDetail(self->m_user.userId));
        }
    });
    m_failure->setObjectName(QStringLiteral("editProfileError"));
    // Index 0 puts the message above the fields.
    m_column->insertWidget(0, m_failure);
}

} // namespace velora
