/*
 * Drives the verification page through an OtpStepsForm that holds a number step and a code step.
 * refresh sets the title, the line and both step buttons from the form's otpSent state and the
 * m_isBusy flag. Any change in the form triggers refresh again. Each request starts with
 * beginRequest, which marks the page busy and gets the signed-in user's uuid. The request then
 * sorts the provider's reply into an outcome, shows a snack bar and, if the page is still mounted,
 * frees it and calls refused() on the form when the request did not succeed. Snack bars for
 * failures go to the AppScope widget, so they still appear after the page has left the navigator.
 */
#include "features/auth/otp/views/otp_by_google_view.h"

#include "core/async/fire_and_forget.h"
#include "core/ui/app_scope.h"
#include "core/ui/snack_bar_host.h"
#include "data/models/auth_exceptions.h"
#include "data/repositories/reply_texts.h"
#include "features/auth/widgets/auth_message_colors.h"
#include "features/auth/widgets/back_title_column.h"
#include "features/auth/widgets/otp_steps_form.h"
#include "features/auth/widgets/phone_number_field.h"
#include "features/auth/widgets/platform_back_action.h"
#include "presentation/providers/auth_provider.h"
#include "presentation/widgets/back_arrow_button.h"
#include "presentation/widgets/primary_button.h"
#include "presentation/widgets/themed_label.h"

#include <QVBoxLayout>

namespace velora {

OtpByGoogleView::OtpByGoogleView(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("otpVerification"));
    setAccessibleName(kNumberTitle);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* page = new BackTitleColumn(kNumberTitle, kNumberLine, this);
    outer->addWidget(page);
    m_back = page->backButton();
    m_title = page->titleLabel();
    m_title->setObjectName(QStringLiteral("otpTitle"));
    m_line = page->lineLabel();
    m_line->setObjectName(QStringLiteral("otpLine"));

    QPointer<OtpByGoogleView> self(this);
    // The form receives its labels, a check of whether the page is still mounted, and a resend
    // action. The resend calls _sendOtp(false), which skips the number check because the number
    // was already accepted once.
    m_steps = new OtpStepsForm(
        {kNumberLabel, kEmptyNumberText, true}, kEmptyCodeText,
        [self]() { return self && self->isMounted(); },
        [self]() {
            if (self) {
                fireAndForget(self->_sendOtp(false));
            }
        },
        page);
    page->addBody(m_steps);
    // Any change in the form, such as moving between its steps, updates the title, the line and
    // the buttons.
    connect(m_steps, &OtpStepsForm::changed, this, &OtpByGoogleView::refresh);

    connect(m_back, &QToolButton::clicked, this, &OtpByGoogleView::goBack);
    installPlatformBackAction(this, [self]() {
        if (self) {
            self->goBack();
        }
    });
    if (AppScope::of(this)) {
        m_auth = &AppScope::read<AuthProvider>(this);
    }
    // Runs once at the end of construction to set the texts and handlers of the number step.
    refresh();
}

bool OtpByGoogleView::isMounted() const {
    const Navigator* navigator = Navigator::of(this);
    return navigator && navigator->contains(this);
}

void OtpByGoogleView::refresh() {
    const bool codeStep = m_steps->otpSent();
    m_title->setText(codeStep ? kCodeTitle : kNumberTitle);
    setAccessibleName(m_title->text());
    // In the code step the line ends with the form's display number, so the student sees where the
    // code went.
    m_line->setText(codeStep ? kCodeLinePrefix + m_steps->displayNumber() : kNumberLine);
    // While busy, both buttons show a progress label and get an empty handler, so a second request
    // cannot start.
    if (m_isBusy) {
        OtpStepsForm::setButton(m_steps->numberButton(), kSendingLabel, {});
        OtpStepsForm::setButton(m_steps->codeButton(), kVerifyingLabel, {});
        return;
    }
    OtpStepsForm::setButton(m_steps->numberButton(), kSendLabel,
                            [this]() { fireAndForget(_sendOtp(true)); });
    OtpStepsForm::setButton(m_steps->codeButton(), kVerifyLabel,
                            [this]() { fireAndForget(_verifyOtp()); });
}

void OtpByGoogleView::setBusy(bool busy) {
    m_isBusy = busy;
    refresh();
}

QString OtpByGoogleView::beginRequest(const QString& noUserText) {
    setBusy(true);
    // Without a provider, or without a signed-in user, the uuid stays empty. The caller then
    // stops, and the busy state has already been undone here.
    QString userUuid = m_auth && m_auth->user() ? m_auth->user()->userUuid : QString();
    if (userUuid.isEmpty()) {
        showSnackBar(this, noUserText);
        setBusy(false);
    }
    return userUuid;
}

QCoro::Task<void> OtpByGoogleView::_sendOtp(bool checkNumber) {
    // A resend passes false and goes straight to the request without checking the number field
    // again.
    if (checkNumber && !m_steps->validateNumber()) {
        co_return;
    }
    const QString userUuid = beginRequest(kNoUserText);
    if (userUuid.isEmpty()) {
        co_return;
    }
    QPointer<OtpByGoogleView> self(this);
    QPointer<AuthProvider> auth = m_auth;
    // Messages still reach the window after the page has gone.
    QPointer<QWidget> scope = AppScope::of(this);
    const QString phoneNumber = m_steps->phoneNumber();
    const QString shownNumber = m_steps->displayNumber();
    // The outcome is recorded inside the catch blocks and acted on after them, so the reporting
    // code below runs outside any handler.
    enum class Outcome { Sent, NumberTaken, Failed } outcome = Outcome::Sent;
    // The default text is what the student sees when the catch-all block catches something that is
    // not a std::exception.
    QString failureText = ReplyTexts::kServerUnreachableText;
    try {
        co_await auth->sendOtp(phoneNumber, userUuid);
    } catch (const PhoneNumberAlreadyExistsException&) {
        outcome = Outcome::NumberTaken;
    } catch (const std::exception& error) {
        outcome = Outcome::Failed;
        // The error is turned into a refusal or outage sentence, with kSendFailedText as the
        // refusal wording.
        failureText = ReplyTexts::refusalOrOutageText(error, kSendFailedText);
    } catch (...) {
        outcome = Outcome::Failed;
    }
    switch (outcome) {
    case Outcome::Sent:
        if (self) {
            // The form moves to its code step whenever the page still exists, even if it is not
            // mounted. The snack bar needs the page to be mounted.
            self->m_steps->flow().codeSent();
            if (self->isMounted()) {
                showSnackBar(self, kSentPrefix + shownNumber);
            }
        }
        break;
    case Outcome::NumberTaken:
        showSnackBar(scope, kNumberTakenText, authErrorColor());
        break;
    case Outcome::Failed:
        showSnackBar(scope, failureText);
        break;
    }
    // On failure refused() runs after the busy state is cleared, once the buttons have their
    // handlers back.
    if (self && self->isMounted()) {
        self->setBusy(false);
        if (outcome != Outcome::Sent) {
            self->m_steps->refused();
        }
    }
}

QCoro::Task<void> OtpByGoogleView::_verifyOtp() {
    if (!m_steps->validateCode()) {
        co_return;
    }
    const QString userUuid = beginRequest(kInvalidSessionText);
    if (userUuid.isEmpty()) {
        co_return;
    }
    QPointer<OtpByGoogleView> self(this);
    QPointer<AuthProvider> auth = m_auth;
    QPointer<QWidget> scope = AppScope::of(this);
    const QString code = m_steps->codeText();
    const QString phoneNumber = m_steps->phoneNumber();
    enum class Outcome { Verified, WrongCode, Failed } outcome = Outcome::Verified;
    try {
        co_await auth->verifyOtp(code, phoneNumber, userUuid);
    } catch (const InvalidOtpException&) {
        outcome = Outcome::WrongCode;
    } catch (...) {
        outcome = Outcome::Failed;
    }
    if (outcome == Outcome::WrongCode) {
        showSnackBar(scope, kWrongCodeText, authErrorColor());
    } else if (outcome == Outcome::Failed) {
        // A message from the provider is preferred. When there is none, or the provider is gone,
        // the fixed verify-failure text is shown.
        const QString error = auth ? auth->errorMessage().value_or(QString()) : QString();
        showSnackBar(scope, error.isEmpty() ? kVerifyFailedText : error, authErrorColor());
    }
    // On success the session holds the signed-in user and the authentication page moves on.
    if (self && self->isMounted()) {
        self->setBusy(false);
        if (outcome != Outcome::Verified) {
            self->m_steps->refused();
        }
    }
}

void OtpByGoogleView::goBack() {
    // When the form can go back to its number step itself, the page stays open. Otherwise the
    // whole page is left.
    if (m_steps->backToNumberStep()) {
        return;
    }
    // The authentication page then shows its tabs and this page goes.
    if (m_auth) {
        m_auth->navigateToSignInScreen();
    }
}

} // namespace velora
