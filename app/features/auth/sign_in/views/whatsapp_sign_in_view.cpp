/*
 * Drives the sign-in by a WhatsApp one-time code. An OtpStepsForm holds the number and code steps,
 * and this view sets the labels and actions of their two buttons. followSession runs on both the
 * form's and the provider's change signals. While a code is being sent, or while the session is
 * loading, the matching button gets a busy label and an empty action. Sending goes through the
 * shared sendOtpCode helper. Verifying awaits the provider and sends any refusal either to the
 * device list or to a snack bar.
 */
#include "features/auth/sign_in/views/whatsapp_sign_in_view.h"

#include "core/async/fire_and_forget.h"
#include "core/ui/app_scope.h"
#include "core/ui/snack_bar_host.h"
#include "data/repositories/reply_texts.h"
#include "features/auth/sign_in/views/device_list_view.h"
#include "features/auth/sign_in/widgets/or_separator.h"
#include "features/auth/widgets/auth_message_colors.h"
#include "features/auth/widgets/otp_code_sender.h"
#include "features/auth/widgets/otp_steps_form.h"
#include "features/auth/widgets/platform_back_action.h"
#include "presentation/providers/auth_provider.h"
#include "presentation/widgets/primary_button.h"
#include "presentation/widgets/secondary_button.h"

#include <QVBoxLayout>
#include <limits>

namespace velora {

WhatsAppSignInView::WhatsAppSignInView(std::function<void()> onSwitchToEmail, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("whatsAppSignIn"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    QPointer<WhatsAppSignInView> self(this);
    // The form's own send callback passes false for checkNumber, unlike the number button, which
    // passes true. Its mounted check lets the form skip work for a view that has left the
    // navigator.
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
    connect(m_steps, &OtpStepsForm::changed, this, &WhatsAppSignInView::followSession);
    column->addWidget(new OrSeparator(this));
    m_switchToEmail = new SecondaryButton(
        kSwitchLabel,
        [action = std::move(onSwitchToEmail)]() {
            if (action) {
                // Switching discards this view: run a copy.
                const std::function<void()> copy = action;
                copy();
            }
        },
        std::numeric_limits<qreal>::infinity(), ButtonIcon(kEmailIcon), 8, this);
    column->addWidget(m_switchToEmail);

    installPlatformBackAction(this, [self]() {
        if (self) {
            self->goBack();
        }
    });
    if (AppScope::of(this)) {
        m_auth = &AppScope::read<AuthProvider>(this);
        connect(m_auth, &AuthProvider::changed, this, &WhatsAppSignInView::followSession);
    }
    followSession();
}

bool WhatsAppSignInView::isMounted() const {
    const Navigator* navigator = Navigator::of(this);
    return navigator && navigator->contains(this);
}

void WhatsAppSignInView::followSession() {
    // Both buttons are reset on every change, so a finished send or a finished load gives the
    // action back.
    if (m_steps->isSending()) {
        OtpStepsForm::setButton(m_steps->numberButton(), OtpStepsForm::kSendingLabel, {});
    } else {
        OtpStepsForm::setButton(m_steps->numberButton(), kSendLabel,
                                [this]() { fireAndForget(_sendOtp(true)); });
    }
    // While the session loads, the code button keeps its verifying label and gets no action.
    if (m_auth && m_auth->isLoading()) {
        OtpStepsForm::setButton(m_steps->codeButton(), kVerifyingLabel, {});
        return;
    }
    OtpStepsForm::setButton(m_steps->codeButton(), kSignInLabel,
                            [this]() { fireAndForget(_verifyOtpAndLogin()); });
}

QCoro::Task<void> WhatsAppSignInView::_sendOtp(bool checkNumber) {
    // Only the service's refusal blames the number; an outage says so.
    co_await sendOtpCode(m_steps, m_auth, checkNumber, kSentPrefix,
                         {&AuthProvider::sendWhatsAppLoginOtp,
                          [](const std::exception& error) {
                              return ReplyTexts::refusalOrOutageText(error, kNotRegisteredText);
                          },
                          ReplyTexts::kServerUnreachableText});
}

QCoro::Task<void> WhatsAppSignInView::_verifyOtpAndLogin() {
    // A code that fails the form's own check is never sent.
    if (!m_steps->validateCode()) {
        co_return;
    }
    QPointer<WhatsAppSignInView> self(this);
    QPointer<AuthProvider> auth = m_auth;
    if (!auth) {
        co_return;
    }
    // The number and code are copied before the await, because the form may be gone when the
    // coroutine resumes.
    const QString phoneNumber = m_steps->phoneNumber();
    const QString code = m_steps->codeText();
    co_await auth->verifyWhatsAppLoginOtp(phoneNumber, code);
    if (!self || !auth || !self->isMounted()) {
        co_return;
    }
    const QString error = auth->errorMessage().value_or(QString());
    // An empty error means the sign-in succeeded and the page moves on by itself.
    if (error.isEmpty()) {
        co_return;
    }
    // Unlike the e-mail form, the device limit is found by substring, and the list opens asking
    // the user to sign a device out.
    if (error.contains(kDeviceLimitMark)) {
        showDeviceListDialog(self, true);
        co_return;
    }
    showSnackBar(self, error, authErrorColor());
    // The form is told about the refusal after the message is shown.
    self->m_steps->refused();
}

void WhatsAppSignInView::goBack() {
    // From the code step, back first returns to the number step. Only a back press on the number
    // step leaves for the sign-in screen.
    if (m_steps->backToNumberStep()) {
        return;
    }
    // The page stays on its tabs and this view stays shown.
    if (m_auth) {
        m_auth->navigateToSignInScreen();
    }
}

} // namespace velora
