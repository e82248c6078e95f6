/*
 * Builds the password-reset page: a phone-number and code step held by OtpStepsForm, then a
 * new-password step. The code is verified through AuthProvider, which opens a reset session on the
 * service. The password is then saved through UserProvider. The session is ended after a save, on
 * destruction, or at once when verification returns after the page has left. refresh() recomputes
 * the title, the visible step and every button's label and action from m_isPasswordStep, the
 * form's state and both providers' loading flags, and it runs on each change signal. The async
 * steps hold QPointer guards and check isMounted after each await, because the view may be gone
 * when a reply arrives.
 */
#include "features/auth/forget_password/views/forget_password_view.h"

#include "core/async/fire_and_forget.h"
#include "core/errors/app_exception.h"
#include "core/ui/app_scope.h"
#include "core/ui/snack_bar_host.h"
#include "data/models/auth_exceptions.h"
#include "data/repositories/reply_texts.h"
#include "features/auth/sign_in/views/device_list_view.h"
#include "features/auth/widgets/auth_message_colors.h"
#include "features/auth/widgets/otp_code_sender.h"
#include "features/auth/widgets/otp_steps_form.h"
#include "features/auth/widgets/platform_back_action.h"
#include "presentation/providers/auth_provider.h"
#include "presentation/providers/user_provider.h"
#include "presentation/widgets/back_arrow_button.h"
#include "presentation/widgets/custom_input_field.h"
#include "presentation/widgets/enter_submits.h"
#include "presentation/widgets/primary_button.h"
#include "presentation/widgets/refusal_focus.h"
#include "presentation/widgets/themed_label.h"

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <limits>

namespace velora {

namespace {
constexpr int kGap = 16;
} // namespace

ForgetPasswordView::ForgetPasswordView(std::function<void()> onBack, QWidget* parent)
    : QWidget(parent)
    , m_onBack(std::move(onBack)) {
    setObjectName(QStringLiteral("forgetPassword"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kGap);

    m_back = new BackArrowButton(this);
    column->addWidget(m_back, 0, Qt::AlignLeft);
    m_title = new ThemedLabel(
        kNumberTitle, [](const AppTheme& theme) { return theme.displaySmall; }, this);
    m_title->setObjectName(QStringLiteral("forgetPasswordTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    column->addWidget(m_title);

    // Lets the callbacks given to the form do nothing once the view is destroyed.
    QPointer<ForgetPasswordView> self(this);
    // The third argument reports whether the view is still mounted; the fourth sends the code
    // again with checkNumber false.
    m_steps = new OtpStepsForm(
        {kNumberLabel, kEmptyNumberText, false}, std::nullopt,
        [self]() { return self && self->isMounted(); },
        [self]() {
            if (self) {
                fireAndForget(self->_sendOtp(false));
            }
        },
        this);
    column->addWidget(m_steps);
    connect(m_steps, &OtpStepsForm::changed, this, &ForgetPasswordView::refresh);

    m_passwordStep = new QWidget(this);
    auto* passwordColumn = new QVBoxLayout(m_passwordStep);
    passwordColumn->setContentsMargins(0, 0, 0, 0);
    passwordColumn->setSpacing(kGap);
    m_newPassword = new CustomInputField(
        kNewPasswordLabel, kNewPasswordHint, true, &ForgetPasswordView::checkNewPassword,
        CustomInputField::KeyboardType::Text, false, {}, m_passwordStep);
    passwordColumn->addWidget(m_newPassword);
    // Captured as a pointer so the confirmation is compared with the field's text at validation
    // time, not at construction.
    CustomInputField* newPassword = m_newPassword;
    m_confirmation = new CustomInputField(
        kConfirmationLabel, kConfirmationHint, true,
        [newPassword](const QString& text) { return checkConfirmation(text, newPassword->text()); },
        CustomInputField::KeyboardType::Text, false, {}, m_passwordStep);
    passwordColumn->addWidget(m_confirmation);
    m_save = new PrimaryButton(kSaveLabel, {}, std::numeric_limits<qreal>::infinity(), 8,
                               m_passwordStep);
    passwordColumn->addWidget(m_save);
    // Enter in the password step presses Save.
    submitOnEnter(m_passwordStep, m_save);
    // Hidden until the code is accepted; refresh() shows it from m_isPasswordStep.
    m_passwordStep->hide();
    column->addWidget(m_passwordStep);

    connect(m_back, &QToolButton::clicked, this, &ForgetPasswordView::goBack);
    installPlatformBackAction(this, [self]() {
        if (self) {
            self->goBack();
        }
    });
    // Without an AppScope both providers stay null; refresh, the verify step and the submit step
    // check them before use.
    if (AppScope::of(this)) {
        m_auth = &AppScope::read<AuthProvider>(this);
        m_users = &AppScope::read<UserProvider>(this);
        connect(m_auth, &AuthProvider::changed, this, &ForgetPasswordView::refresh);
        connect(m_users, &UserProvider::changed, this, &ForgetPasswordView::refresh);
    }
    // Sets the first title and buttons before any signal arrives.
    refresh();
}

// Sends the end request only while a reset session is still open, so a saved or never-verified
// reset sends nothing.
ForgetPasswordView::~ForgetPasswordView() {
    // Left after the code was accepted but before the password was saved.
    endResetSession();
}

// Empty is checked before length, so an empty field gets its own message rather than the
// short-password one.
std::optional<QString> ForgetPasswordView::checkNewPassword(const QString& password) {
    if (password.isEmpty()) {
        return kEmptyPasswordText;
    }
    if (password.size() < kMinPasswordLength) {
        return kShortPasswordText;
    }
    return std::nullopt;
}

// Same order: empty first, then an exact, case-sensitive comparison with the new password.
std::optional<QString> ForgetPasswordView::checkConfirmation(const QString& confirmation,
                                                             const QString& password) {
    if (confirmation.isEmpty()) {
        return kEmptyConfirmationText;
    }
    if (confirmation != password) {
        return kMismatchText;
    }
    return std::nullopt;
}

bool ForgetPasswordView::otpSent() const {
    return m_steps->otpSent();
}

// Mounted means the nearest Navigator still holds this view; with no Navigator it is false, so
// replies arriving after the page was removed are dropped.
bool ForgetPasswordView::isMounted() const {
    const Navigator* navigator = Navigator::of(this);
    return navigator && navigator->contains(this);
}

void ForgetPasswordView::refresh() {
    if (m_isPasswordStep) {
        m_title->setText(kPasswordTitle);
    } else {
        m_title->setText(m_steps->otpSent() ? kCodeTitle : kNumberTitle);
    }
    setAccessibleName(m_title->text());
    m_steps->setVisible(!m_isPasswordStep);
    m_passwordStep->setVisible(m_isPasswordStep);

    // While AuthProvider is loading, both form buttons show progress labels and get no action, so
    // no second send or verify starts from them.
    const bool sending = m_auth && m_auth->isLoading();
    if (sending) {
        OtpStepsForm::setButton(m_steps->numberButton(), kSendingLabel, {});
        OtpStepsForm::setButton(m_steps->codeButton(), kVerifyingLabel, {});
    } else {
        OtpStepsForm::setButton(m_steps->numberButton(), kSendLabel,
                                [this]() { fireAndForget(_sendOtp(true)); });
        OtpStepsForm::setButton(m_steps->codeButton(), kVerifyLabel,
                                [this]() { fireAndForget(_verifyOtpAndProceed()); });
    }
    // Save follows UserProvider's loading flag the same way, independent of the auth flag.
    const bool saving = m_users && m_users->isLoading();
    OtpStepsForm::setButton(
        m_save, saving ? kSavingLabel : kSaveLabel,
        saving ? std::function<void()>() : [this]() { fireAndForget(_submit()); });
}

QCoro::Task<void> ForgetPasswordView::_sendOtp(bool checkNumber) {
    // Also a resend: the countdown starts again at 300.
    co_await sendOtpCode(
        m_steps, m_auth, checkNumber, kSentPrefix,
        {&AuthProvider::sendForgotPasswordOtp,
         [](const std::exception& error) { return ReplyTexts::failureSentence(error); },
         std::nullopt});
}

QCoro::Task<void> ForgetPasswordView::_verifyOtpAndProceed() {
    // Stops before any request when the code field fails its own check.
    if (!m_steps->validateCode()) {
        co_return;
    }
    QPointer<ForgetPasswordView> self(this);
    // The provider is guarded too, since it is used again after the await.
    QPointer<AuthProvider> auth = m_auth;
    if (!auth) {
        co_return;
    }
    // Read before awaiting, so edits made during the request do not change what is sent.
    const QString phoneNumber = m_steps->phoneNumber();
    const QString code = m_steps->codeText();
    std::optional<UserModel> user;
    std::optional<QString> failure;
    bool deviceLimit = false;
    try {
        user = co_await auth->verifyForgotPasswordOtp(phoneNumber, code);
    } catch (const DeviceLimitExceededException&) {
        // As at the code sign-in: the student signs one device out and tries again.
        deviceLimit = true;
    } catch (const std::exception& error) {
        failure = ReplyTexts::failureSentence(error);
    }
    // From here a session is open on the service until it is ended.
    const bool sessionOpened = user.has_value();
    // A record without its uuid cannot take the new password.
    if (user && user->userUuid.isEmpty()) {
        user.reset();
    }
    // m_resetSessionOpen is only set below, so the destructor would not end a session opened here;
    // it must be ended now.
    if (!self || !self->isMounted()) {
        if (sessionOpened && auth) {
            fireAndForget(auth->endPasswordResetSession());
        }
        co_return;
    }
    // Set before the branches, so the uuid-less case below is ended through endResetSession.
    self->m_resetSessionOpen = sessionOpened;
    if (deviceLimit) {
        showDeviceListDialog(self, true);
        co_return;
    }
    if (failure) {
        showSnackBar(self, *failure, authErrorColor());
        self->m_steps->refused();
        co_return;
    }
    // Reached when no user came back or it had no uuid; the provider's own error message is
    // preferred over the generic text.
    if (!user) {
        self->endResetSession();
        const QString error = auth ? auth->errorMessage().value_or(QString()) : QString();
        showSnackBar(self, error.isEmpty() ? kVerifyFailedText : error, authErrorColor());
        self->m_steps->refused();
        co_return;
    }
    // Kept for its uuid; _submit refuses to run without it.
    self->m_verifiedUser = std::move(user);
    self->m_isPasswordStep = true;
    // A keyboard user lands in the first password field.
    const bool hadFocus = self->isAncestorOf(QApplication::focusWidget());
    self->refresh();
    if (hadFocus) {
        self->m_newPassword->lineEdit()->setFocus(Qt::OtherFocusReason);
    }
}

QCoro::Task<void> ForgetPasswordView::_submit() {
    // Both fields show their messages.
    const bool newPasswordValid = m_newPassword->validate();
    const bool confirmationValid = m_confirmation->validate();
    // Also stops when endResetSession has already cleared the verified user.
    if (!newPasswordValid || !confirmationValid || !m_verifiedUser) {
        co_return;
    }
    QPointer<ForgetPasswordView> self(this);
    QPointer<UserProvider> users = m_users;
    if (!users) {
        co_return;
    }
    // Copied before awaiting, so the request uses what was validated.
    const QString userUuid = m_verifiedUser->userUuid;
    const QString confirmation = m_confirmation->text();
    const QString newPassword = m_newPassword->text();
    std::optional<QString> failure;
    try {
        // The third argument, true, marks a reset; no current password is passed.
        co_await users->updatePassword(userUuid, confirmation, true, newPassword);
    } catch (const std::exception& error) {
        failure = ReplyTexts::failureSentence(error);
    }
    // If the view is gone, nothing is shown and its destructor has already ended the session.
    if (!self) {
        co_return;
    }
    // On failure the session stays open so the student can retry; focus goes back to the
    // new-password field.
    if (failure) {
        if (self->isMounted()) {
            showSnackBar(self, *failure, authErrorColor());
            returnFocusAfterRefusal(self->m_newPassword);
        }
        co_return;
    }
    // The student signs in with the new password on the e-mail form.
    self->endResetSession();
    if (self->isMounted()) {
        showSnackBar(self, kSavedText);
        self->leave();
    }
}

// Clears the flag and the held user, so the end request is sent at most once and the password step
// can no longer submit.
void ForgetPasswordView::endResetSession() {
    if (m_resetSessionOpen && m_auth) {
        fireAndForget(m_auth->endPasswordResetSession());
    }
    m_resetSessionOpen = false;
    m_verifiedUser.reset();
}

// On the code step backToNumberStep returns true and the page stays; in every other case the page
// is left.
void ForgetPasswordView::goBack() {
    if (!m_isPasswordStep && m_steps->backToNumberStep()) {
        return;
    }
    // From the number step, and from the password step, whose code has been used up.
    leave();
}

void ForgetPasswordView::leave() {
    if (m_onBack) {
        // Leaving discards this view: run a copy.
        const std::function<void()> action = m_onBack;
        action();
    }
}

} // namespace velora
