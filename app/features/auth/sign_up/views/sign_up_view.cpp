/*
 * Builds the sign-up form: seven inputs in a column that scrolls by itself, with the Sign Up
 * button kept outside it, and validators on the name, e-mail, password and confirmation fields.
 * followSession sets the button's label and action from the AuthProvider's loading state, once at
 * construction and again on every changed signal. A click on the date field runs _selectDate,
 * which awaits the picker and writes the date back. A press on the button runs _submitSignUp,
 * which validates every field, awaits signUpWithEmail and, on refusal, shows the provider's
 * message.
 */
#include "features/auth/sign_up/views/sign_up_view.h"

#include "core/async/fire_and_forget.h"
#include "core/diagnostics/log_categories.h"
#include "core/ui/app_scope.h"
#include "core/ui/snack_bar_host.h"
#include "features/auth/widgets/auth_message_colors.h"
#include "features/auth/widgets/date_picker_dialog.h"
#include "features/auth/widgets/major_dropdown.h"
#include "features/auth/widgets/major_dropdown_feed.h"
#include "presentation/providers/auth_provider.h"
#include "presentation/widgets/custom_input_field.h"
#include "presentation/widgets/enter_submits.h"
#include "presentation/widgets/primary_button.h"
#include "presentation/widgets/refusal_focus.h"

#include "presentation/widgets/vertical_scroll_column.h"
#include <QDebug>
#include <QScrollArea>
#include <QVBoxLayout>
#include <limits>

namespace velora {

namespace {
using Check = CustomInputField::Validator;
using Keyboard = CustomInputField::KeyboardType;

// Builds a validator's result: the message when `refused` holds, no message when it does not.
std::optional<QString> refuseIf(bool refused, const QString& text) {
    return refused ? std::optional<QString>(text) : std::nullopt;
}
} // namespace

SignUpView::SignUpView(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("signUp"));
    setAccessibleName(kSignUpLabel);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // Seven fields are taller than a short window: they scroll above the button, which stays
    // in view.
    auto* scroll = new VerticalScrollColumn(16, this);
    scroll->setScrollsOnItsOwn(true);
    QWidget* content = scroll->content();
    QVBoxLayout* form = scroll->column();
    outer->addWidget(scroll);
    // Without an AppScope m_auth stays null: _submitSignUp then stops after validation, and the
    // button never switches to its loading label.
    if (AppScope::of(this)) {
        m_auth = &AppScope::read<AuthProvider>(this);
    }

    const Check nameCheck = [](const QString& text) {
        // Only an empty name is refused; the text is not trimmed, so a lone space passes.
        return refuseIf(text.isEmpty(), kEmptyNameText);
    };
    m_fullName = new CustomInputField(kFullNameLabel, kFullNameHint, false, nameCheck,
                                      Keyboard::Text, false, {}, content);
    form->addWidget(m_fullName);

    m_institution = new CustomInputField(kInstitutionLabel, kInstitutionHint, false, {},
                                         Keyboard::Text, false, {}, content);
    form->addWidget(m_institution);

    m_dateOfBirth = new CustomInputField(
        kDateOfBirthLabel, kDateOfBirthHint, false, {}, Keyboard::Text, true,
        [this]() { fireAndForget(_selectDate()); }, content);
    form->addWidget(m_dateOfBirth);

    // The dropdown gets m_auth as it is, possibly null. Until it emits majorSelected,
    // m_selectedMajorId stays empty and _submitSignUp sends an empty major id.
    m_major = MajorDropdownFeed::makeDropdown(m_auth, content);
    connect(m_major, &MajorDropdown::majorSelected, this,
            [this](const QString& majorId) { m_selectedMajorId = majorId; });
    form->addWidget(m_major);

    const Check emailCheck = [](const QString& text) {
        // Only the presence of '@' is checked: "a@" passes, "budi.mail" is refused.
        return refuseIf(!text.contains(u'@'), kInvalidEmailText);
    };
    m_email = new CustomInputField(kEmailLabel, kEmailHint, false, emailCheck, Keyboard::Email,
                                   false, {}, content);
    form->addWidget(m_email);

    const Check passwordCheck = [](const QString& text) {
        // size() counts UTF-16 units; with kMinPasswordLength at 6, "12345" is refused and
        // "123456" accepted.
        return refuseIf(text.size() < kMinPasswordLength, kShortPasswordText);
    };
    m_password = new CustomInputField(kPasswordLabel, QStringLiteral("Password"), true,
                                      passwordCheck, Keyboard::Text, false, {}, content);
    form->addWidget(m_password);

    // Compared with the password field as it is when the form is checked.
    const Check confirmationCheck = [this](const QString& text) {
        return refuseIf(text != m_password->text(), kMismatchText);
    };
    m_confirmation = new CustomInputField(kConfirmationLabel, kConfirmationHint, true,
                                          confirmationCheck, Keyboard::Text, false, {}, content);
    form->addWidget(m_confirmation);
    form->addStretch(1);
    outer->addSpacing(8);

    m_signUp = new PrimaryButton(kSignUpLabel, {}, std::numeric_limits<qreal>::infinity(), 8, this);
    outer->addWidget(m_signUp);
    outer->addStretch(1);
    submitOnEnter(content, m_signUp);

    if (m_auth) {
        connect(m_auth, &AuthProvider::changed, this, &SignUpView::followSession);
    }
    // Called once here so the button has its label and action even without a provider; after that
    // each changed signal reapplies them.
    followSession();
}

// True only while a Navigator is found from this view and still holds it; _submitSignUp uses it to
// show no message on a page already left.
bool SignUpView::isMounted() const {
    const Navigator* navigator = Navigator::of(this);
    return navigator && navigator->contains(this);
}

void SignUpView::followSession() {
    // While a request runs, the button reads kSigningUpLabel and gets an empty action, so a press
    // cannot start a second _submitSignUp.
    if (m_auth && m_auth->isLoading()) {
        m_signUp->setText(kSigningUpLabel);
        m_signUp->setOnPressed({});
    } else {
        m_signUp->setText(kSignUpLabel);
        m_signUp->setOnPressed([this]() { fireAndForget(_submitSignUp()); });
    }
    m_signUp->updateGeometry();
}

QCoro::Task<void> SignUpView::_selectDate() {
    // One picker at a time, however often the field is clicked.
    if (m_pickingDate) {
        co_return;
    }
    m_pickingDate = true;
    // The view may be destroyed while the picker is open; after the co_await only `self` is used,
    // and nothing is done once it is null.
    QPointer<SignUpView> self(this);
    // The picker opens on today and allows 1900-01-01 up to today, so no future birth date can be
    // picked.
    const QDate today = QDate::currentDate();
    const std::optional<QDate> chosen =
        co_await showDatePicker(this, today, QDate(1900, 1, 1), today);
    if (!self) {
        co_return;
    }
    self->m_pickingDate = false;
    // The guard is cleared before the result is checked, so after a cancel the next click opens a
    // new picker; a cancel leaves the field's text as it was.
    if (!chosen) {
        co_return;
    }
    // For example, 5 March 2001 becomes 2001-03-05, the form the hint shows.
    const QString text = chosen->toString(kDateFormat);
    self->m_dateOfBirth->setText(text);
    qCDebug(lcAuth).noquote() << text;
}

bool SignUpView::validateForm() {
    // Every field shows its own message, so every check runs.
    bool valid = true;
    for (CustomInputField* field : {m_fullName, m_institution, m_dateOfBirth}) {
        // validate() comes before `&& valid` so it always runs; written the other way round, the
        // first failure would short-circuit and the later fields would show no message.
        valid = field->validate() && valid;
    }
    valid = m_major->validate() && valid;
    for (CustomInputField* field : {m_email, m_password, m_confirmation}) {
        valid = field->validate() && valid;
    }
    return valid;
}

QCoro::Task<void> SignUpView::_submitSignUp() {
    if (!validateForm()) {
        co_return;
    }
    QPointer<SignUpView> self(this);
    // The provider is held by QPointer too: it may be destroyed during the await, so it is checked
    // again afterwards.
    QPointer<AuthProvider> auth = m_auth;
    if (!auth) {
        co_return;
    }
    // The confirmation is sent along with the password; a missing major becomes an empty string.
    const bool registered =
        co_await auth->signUpWithEmail(m_email->text(), m_password->text(), m_confirmation->text(),
                                       m_selectedMajorId.value_or(QString()), m_fullName->text(),
                                       m_institution->text(), m_dateOfBirth->text());
    // Success needs nothing here, because AuthView rebuilds its body on the provider's changed
    // signal. A view or provider that is gone, or a view no longer on the navigator, gets no
    // message.
    if (registered || !self || !auth || !self->isMounted()) {
        co_return;
    }
    // An absent or empty message falls back to kFallbackError.
    const QString error = auth->errorMessage().value_or(QString());
    showSnackBar(self, error.isEmpty() ? kFallbackError : error, authErrorColor());
    // The service refuses a sign-up for its e-mail address (taken already).
    returnFocusAfterRefusal(self->m_email);
}

} // namespace velora
