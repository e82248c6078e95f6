/*
 * A password-change page that first asks the user provider whether the account has a password,
 * then shows a form to change it. It opens on a loading switch. pageOpened looks up the provider
 * and starts _checkPassword, which replaces the loading state with either the form or a failure
 * label. setLoading keeps the switch, the save button's label and its press action in step. _save
 * validates the fields, sends the change, shows the outcome in a snack bar and pops the page on
 * success.
 */
#include "features/profile/change_password/views/change_password_view.h"

#include "core/async/fire_and_forget.h"
#include "core/ui/app_scope.h"
#include "core/ui/snack_bar_host.h"
#include "data/repositories/reply_texts.h"
#include "features/profile/account_pages/loading_switch.h"
#include "presentation/providers/user_provider.h"
#include "presentation/widgets/custom_input_field.h"
#include "presentation/widgets/enter_submits.h"
#include "presentation/widgets/primary_button.h"
#include "presentation/widgets/refusal_focus.h"
#include "presentation/widgets/themed_label.h"
#include "presentation/widgets/vertical_scroll_column.h"

#include <QVBoxLayout>
#include <limits>

namespace velora {

namespace {

// An entry of only spaces is not empty, so it passes.
CustomInputField::Validator required(QString emptyText) {
    return [emptyText](const QString& text) -> std::optional<QString> {
        if (text.isEmpty()) {
            return emptyText;
        }
        return std::nullopt;
    };
}

} // namespace

ChangePasswordView::ChangePasswordView(UserModel user, QWidget* parent)
    : AccountPage(kTitle, parent)
    , m_user(std::move(user)) {
    setObjectName(QStringLiteral("changePasswordView"));
    m_switch = new LoadingSwitch(this);
    // m_isLoading also starts true, so the state and the switch agree from the start.
    m_switch->setLoading(true);
    setBody(m_switch);
}

void ChangePasswordView::pageOpened() {
    // Held as a QPointer, so a provider destroyed later reads as null instead of dangling.
    m_userProvider = stateObject<UserProvider>();
    fireAndForget(_checkPassword());
}

QCoro::Task<void> ChangePasswordView::_checkPassword() {
    // Both pointers are checked again after the await, since the page or the provider may be
    // destroyed while the request is pending.
    QPointer<ChangePasswordView> self(this);
    QPointer<UserProvider> provider = m_userProvider;
    if (!provider) {
        co_return;
    }
    std::optional<QString> failure;
    try {
        // The answer is read back afterwards through userCheckPass, not taken from the await.
        co_await provider->getUserPasswordCheck(m_user.userId);
    } catch (const std::exception& error) {
        failure = ReplyTexts::failureSentence(error);
    }
    if (!self || !provider) {
        co_return;
    }
    if (failure) {
        // Without an answer the page cannot tell which fields to ask for.
        self->showCheckFailure(*failure);
        co_return;
    }
    const std::optional<UserCheckPassModel>& check = provider->userCheckPass();
    // Both a missing result and an empty password count as no password, so the form then leaves
    // out the current-password field.
    self->m_hasPassword = check.has_value() && !check->password.isEmpty();
    self->buildForm();
    self->setLoading(false);
}

void ChangePasswordView::buildForm() {
    auto* scroll = new VerticalScrollColumn(0);
    QVBoxLayout* column = scroll->column();
    column->setContentsMargins(16, 16, 16, 16);
    QWidget* content = scroll->content();
    // m_old is created only here; otherwise it stays null, and both validateForm and _save depend
    // on that.
    if (m_hasPassword) {
        m_old = new CustomInputField(kOldLabel, kOldHint, true, required(kOldEmptyText),
                                     CustomInputField::KeyboardType::Text, false, {}, content);
        column->addWidget(m_old);
        column->addSpacing(16);
    }
    m_new = new CustomInputField(
        kNewLabel, kNewHint, true,
        [](const QString& text) -> std::optional<QString> {
            if (text.isEmpty()) {
                return kNewEmptyText;
            }
            // With kMinLength 6, "abc12" (size 5) gets kShortText and "abc123" passes.
            if (text.size() < kMinLength) {
                return kShortText;
            }
            return std::nullopt;
        },
        CustomInputField::KeyboardType::Text, false, {}, content);
    column->addWidget(m_new);
    column->addSpacing(16);
    m_confirm = new CustomInputField(
        kConfirmLabel, kConfirmHint, true,
        [this](const QString& text) -> std::optional<QString> {
            if (text.isEmpty()) {
                return kConfirmEmptyText;
            }
            if (text != m_new->text()) {
                return kMismatchText;
            }
            return std::nullopt;
        },
        CustomInputField::KeyboardType::Text, false, {}, content);
    column->addWidget(m_confirm);
    column->addSpacing(24);
    m_save = new PrimaryButton(kSaveLabel, {}, std::numeric_limits<qreal>::max(), 8, content);
    column->addWidget(m_save);
    column->addStretch(1);
    submitOnEnter(content, m_save);
    m_switch->setContent(scroll);
}

void ChangePasswordView::showCheckFailure(const QString& text) {
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(16, 16, 16, 16);
    m_checkFailure = new ThemedLabel(
        text, [](const AppTheme& theme) { return theme.bodyLarge; }, holder);
    m_checkFailure->setObjectName(QStringLiteral("checkFailure"));
    m_checkFailure->setAlignment(Qt::AlignCenter);
    m_checkFailure->setWordWrap(true);
    column->addWidget(m_checkFailure);
    m_switch->setContent(holder);
    // On this path m_save is still null, so setLoading only updates the switch.
    setLoading(false);
}

void ChangePasswordView::setLoading(bool loading) {
    m_isLoading = loading;
    m_switch->setLoading(loading);
    // Before the form exists, during the check or after it failed, there is no button to update.
    if (!m_save) {
        return;
    }
    m_save->setText(loading ? kLoadingLabel : kSaveLabel);
    if (loading) {
        // An empty action while loading makes presses do nothing; _save also checks m_isLoading.
        m_save->setOnPressed({});
    } else {
        m_save->setOnPressed([this]() { fireAndForget(_save()); });
    }
}

bool ChangePasswordView::validateForm() {
    bool valid = true;
    // Keeps going after a failure so every field shows its own message; a null field, such as
    // m_old without a password, is skipped.
    for (CustomInputField* field : {m_old, m_new, m_confirm}) {
        if (field && !field->validate()) {
            valid = false;
        }
    }
    return valid;
}

QCoro::Task<void> ChangePasswordView::_save() {
    // Stops a second save while one is in flight, and stops an invalid form before anything is
    // sent.
    if (m_isLoading || !validateForm()) {
        co_return;
    }
    QPointer<ChangePasswordView> self(this);
    QPointer<UserProvider> provider = m_userProvider;
    if (!provider) {
        co_return;
    }
    // The outcome still reaches the window once the page has gone.
    QPointer<QWidget> scope = AppScope::of(this);
    setLoading(true);
    std::optional<QString> oldPassword;
    // For an account without a password the provider gets nullopt rather than an empty string.
    if (m_hasPassword) {
        oldPassword = m_old->text();
    }
    const QString newPassword = m_new->text();
    const QString confirmation = m_confirm->text();
    std::optional<QString> failure;
    try {
        // The person knows the current password (or the account has none): not a reset.
        co_await provider->updatePassword(m_user.userUuid, confirmation, false, newPassword,
                                          oldPassword);
    } catch (const std::exception& error) {
        failure = ReplyTexts::failureSentenceAfter(kFailurePrefix, error);
    }
    // Shown through the captured scope before self is checked, so the result appears even when the
    // page has closed.
    showSnackBar(scope, failure.value_or(kChangedText));
    if (!self) {
        co_return;
    }
    self->setLoading(false);
    if (failure) {
        // The usual refusal is a wrong current password; an account without one has none.
        returnFocusAfterRefusal(self->m_old ? self->m_old : self->m_new);
        co_return;
    }
    // A page that is no longer shown is left in place.
    if (!self->isShown()) {
        co_return;
    }
    // Pops only while this page is on top, so a page pushed above it is never the one closed.
    if (Navigator* navigator = Navigator::of(self); navigator && navigator->topPage() == self) {
        navigator->pop();
    }
}

} // namespace velora
