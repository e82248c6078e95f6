/*
 * A page that takes a new WhatsApp number and asks the auth provider to send a code to it for the
 * signed-in user. Both the send button and Enter within the form start _sendOtp. On success it
 * pushes the code page with the trimmed number. On failure it shows a snack bar and returns the
 * focus to the number field.
 */
#include "features/profile/change_whatsapp_number/views/change_whatsapp_number_view.h"

#include "core/async/fire_and_forget.h"
#include "core/ui/app_scope.h"
#include "core/ui/snack_bar_host.h"
#include "data/repositories/reply_texts.h"
#include "features/auth/widgets/phone_number_field.h"
#include "features/profile/account_pages/account_page_styles.h"
#include "features/profile/change_whatsapp_number/views/otp_verification_view.h"
#include "presentation/providers/auth_provider.h"
#include "presentation/widgets/buttons_on_hold.h"
#include "presentation/widgets/enter_submits.h"
#include "presentation/widgets/primary_button.h"
#include "presentation/widgets/refusal_focus.h"
#include "presentation/widgets/themed_label.h"
#include "presentation/widgets/vertical_scroll_column.h"

#include <QVBoxLayout>
#include <limits>

namespace velora {

ChangeWhatsappNumberView::ChangeWhatsappNumberView(QWidget* parent)
    : AccountPage(kTitle, parent) {
    setObjectName(QStringLiteral("changeWhatsappNumberView"));
    auto* scroll = new VerticalScrollColumn(0);
    QVBoxLayout* column = scroll->column();
    column->setContentsMargins(20, 20, 20, 20);
    column->addSpacing(30);
    auto* intro = new ThemedLabel(kIntro, &AccountPageStyles::titleSmall, scroll->content());
    intro->setAlignment(Qt::AlignCenter);
    intro->setWordWrap(true);
    column->addWidget(intro);
    column->addSpacing(30);
    // The page reports an empty number itself, in a snack bar.
    m_number = new PhoneNumberField(kNumberLabel, kEmptyText, false, scroll->content());
    column->addWidget(m_number);
    column->addSpacing(20);
    m_send = new PrimaryButton(
        kSendLabel, [this]() { fireAndForget(_sendOtp()); }, std::numeric_limits<qreal>::max(), 8,
        scroll->content());
    column->addWidget(m_send);
    column->addStretch(1);
    submitOnEnter(scroll->content(), m_send);
    setBody(scroll);
}

QCoro::Task<void> ChangeWhatsappNumberView::_sendOtp() {
    // Trimmed, so a number made only of spaces counts as empty; this trimmed form is what the code
    // page receives.
    const QString number = m_number->text().trimmed();
    if (number.isEmpty()) {
        showSnackBar(this, kEmptyText);
        co_return;
    }
    QPointer<ChangeWhatsappNumberView> self(this);
    QPointer<AuthProvider> auth = stateObject<AuthProvider>();
    // One code page per send: a second press would also make the first code void.
    const ButtonsOnHold hold{m_send};
    bool sent = false;
    // Without a signed-in user there is nothing to send for; the number is not at fault.
    QString failureText = kFailureText;
    // With no provider or no signed-in user, sent stays false and the default failure text is
    // shown.
    if (auth && auth->user()) {
        try {
            co_await auth->sendOtp(PhoneNumberField::phoneNumberOf(number), auth->user()->userUuid);
            // Set only after the await returns normally; any throw leaves it false.
            sent = true;
        } catch (const std::exception& error) {
            // Only the service's refusal asks for another number; an outage says so.
            failureText = ReplyTexts::refusalOrOutageText(error, kFailureText);
        } catch (...) {
            // Anything thrown that is not a std::exception is reported as the server being
            // unreachable.
            failureText = ReplyTexts::kServerUnreachableText;
        }
    }
    // The page may have been closed or hidden during the await; then nothing is shown and no page
    // is pushed.
    if (!self || !self->isShown()) {
        co_return;
    }
    if (!sent) {
        showSnackBar(self, failureText);
        returnFocusAfterRefusal(self->m_number);
        co_return;
    }
    if (Navigator* navigator = Navigator::of(self)) {
        // The new code page gets the same trimmed number that was just sent.
        navigator->push(new OtpVerificationView(number));
    }
}

} // namespace velora
