/*
 * The code page for a new WhatsApp number: it shows the number, takes the code, and offers resend
 * and verify. Both call the auth provider with the signed-in user's uuid, and both hold both
 * buttons while their request runs. Verify's outcome decides the route. Success closes this page
 * and the number page below it. A refused code closes only this page and puts the focus on the
 * number field. Any other failure keeps the page and the typed code.
 */
#include "features/profile/change_whatsapp_number/views/otp_verification_view.h"

#include "core/async/fire_and_forget.h"
#include "core/ui/app_scope.h"
#include "core/ui/snack_bar_host.h"
#include "data/models/auth_exceptions.h"
#include "data/repositories/reply_texts.h"
#include "features/auth/widgets/phone_number_field.h"
#include "features/profile/account_pages/account_page_styles.h"
#include "features/profile/change_whatsapp_number/views/change_whatsapp_number_view.h"
#include "presentation/providers/auth_provider.h"
#include "presentation/widgets/buttons_on_hold.h"
#include "presentation/widgets/custom_input_field.h"
#include "presentation/widgets/enter_submits.h"
#include "presentation/widgets/primary_button.h"
#include "presentation/widgets/refusal_focus.h"
#include "presentation/widgets/themed_label.h"
#include "presentation/widgets/vertical_scroll_column.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <limits>

namespace velora {

namespace {

// The signed-in student's uuid; once the session has ended the request fails.
QString signedInUuid(const AuthProvider& auth) {
    // Throwing instead of returning an empty uuid means no request is made once the session has
    // ended.
    if (!auth.user()) {
        throw AppException(AuthProvider::kSessionEndedText);
    }
    return auth.user()->userUuid;
}

} // namespace

OtpVerificationView::OtpVerificationView(QString number, QWidget* parent)
    : AccountPage(kTitle, parent)
    , m_numberText(std::move(number)) {
    setObjectName(QStringLiteral("otpVerificationView"));
    auto* scroll = new VerticalScrollColumn(0);
    QVBoxLayout* column = scroll->column();
    QWidget* content = scroll->content();
    column->setContentsMargins(20, 20, 20, 20);
    column->addSpacing(30);
    auto* intro =
        new ThemedLabel(kIntroPrefix + m_numberText, &AccountPageStyles::titleSmall, content);
    intro->setObjectName(QStringLiteral("otpIntro"));
    intro->setAlignment(Qt::AlignCenter);
    intro->setWordWrap(true);
    column->addWidget(intro);
    column->addSpacing(30);
    // No validator is given; _verifyOtp checks for an empty code itself.
    m_code = new CustomInputField(kCodeLabel, kCodeHint, false, {},
                                  CustomInputField::KeyboardType::Number, false, {}, content);
    column->addWidget(m_code);
    column->addSpacing(12);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    auto* question = new ThemedLabel(
        kQuestion, [](const AppTheme& theme) { return theme.bodyLarge.withSize(13); }, content);
    row->addWidget(question);
    row->addStretch(1);
    m_resend = new QPushButton(kResendLabel, content);
    m_resend->setObjectName(QStringLiteral("resendOtp"));
    m_resend->setFlat(true);
    m_resend->setCursor(Qt::PointingHandCursor);
    m_resend->setFont(
        TextStyle{resendColor(), 13, QFont::DemiBold}.font(AppTheme::current().fontFamily));
    m_resend->setStyleSheet(
        QStringLiteral("QPushButton#resendOtp { background: transparent; border: none;"
                       " padding: 4px; color: %1; }")
            .arg(resendColor().name()));
    // The page is the connection's context, so the connection ends when the page is destroyed.
    connect(m_resend, &QPushButton::clicked, this, [this]() { fireAndForget(_resendOtp()); });
    row->addWidget(m_resend);
    column->addLayout(row);
    column->addSpacing(20);

    m_verify = new PrimaryButton(
        kVerifyLabel, [this]() { fireAndForget(_verifyOtp()); }, std::numeric_limits<qreal>::max(),
        8, content);
    column->addWidget(m_verify);
    column->addStretch(1);
    submitOnEnter(content, m_verify);
    setBody(scroll);
}

QString OtpVerificationView::changedText(const QString& number) {
    // For example, "8123" gives "Nomor WhatsApp 8123 berhasil diganti!".
    return QStringLiteral("Nomor WhatsApp ") + number + QStringLiteral(" berhasil diganti!");
}

QCoro::Task<void> OtpVerificationView::_resendOtp() {
    QPointer<OtpVerificationView> self(this);
    QPointer<AuthProvider> auth = stateObject<AuthProvider>();
    if (!auth) {
        co_return;
    }
    // Both buttons stay held until the guard goes out of scope at the end of the coroutine,
    // including on an early co_return.
    const ButtonsOnHold hold{m_resend, m_verify};
    std::optional<QString> failure;
    try {
        // The uuid is read when the request starts, inside the try.
        co_await auth->sendOtp(PhoneNumberField::phoneNumberOf(m_numberText), signedInUuid(*auth));
    } catch (const std::exception& error) {
        failure = ReplyTexts::failureSentenceAfter(kResendFailurePrefix, error);
    }
    // If the page closed during the request, no snack bar is shown.
    if (!self || !self->isShown()) {
        co_return;
    }
    // Either the prefixed failure sentence or the resent confirmation.
    showSnackBar(self, failure.value_or(kResentText));
    if (failure) {
        returnFocusAfterRefusal(self->m_code);
    }
}

QCoro::Task<void> OtpVerificationView::_verifyOtp() {
    const QString code = m_code->text().trimmed();
    if (code.isEmpty()) {
        showSnackBar(this, kEmptyCodeText);
        co_return;
    }
    QPointer<OtpVerificationView> self(this);
    QPointer<AuthProvider> auth = stateObject<AuthProvider>();
    if (!auth) {
        co_return;
    }
    const ButtonsOnHold hold{m_resend, m_verify};
    std::optional<QString> failure;
    // A refused code needs a new number or code; after an outage the same code may still work.
    bool codeRefused = false;
    try {
        co_await auth->verifyOtp(code, PhoneNumberField::phoneNumberOf(m_numberText),
                                 signedInUuid(*auth));
    } catch (const InvalidOtpException&) {
        failure = kInvalidCodeText;
        codeRefused = true;
    } catch (const std::exception& error) {
        failure = ReplyTexts::failureSentenceAfter(kVerifyFailurePrefix, error);
        // Any other error counts as refused only when ReplyTexts classifies it as a refusal by the
        // service.
        codeRefused = ReplyTexts::isServiceRefusal(error);
    }
    if (!self || !self->isShown()) {
        co_return;
    }
    if (failure) {
        showSnackBar(self, *failure);
        if (!codeRefused) {
            returnFocusAfterRefusal(self->m_code);
            co_return;
        }
        // Back on the number page, whose number is what a refused code asks to change.
        QPointer<Navigator> navigator = Navigator::of(self);
        // If this page is not on top, nothing is popped and the number page is not focused.
        self->closeSelf();
        if (auto* numberPage = navigator
                                   ? qobject_cast<ChangeWhatsappNumberView*>(navigator->topPage())
                                   : nullptr) {
            returnFocusAfterRefusal(numberPage->numberField());
        }
        co_return;
    }
    // Shown before closing, using the number this page was opened with.
    showSnackBar(self, changedText(self->m_numberText));
    self->closeWithNumberPage();
}

void OtpVerificationView::closeSelf() {
    Navigator* navigator = Navigator::of(this);
    // canPop stops the navigator from popping its last page.
    if (navigator && navigator->topPage() == this && navigator->canPop()) {
        navigator->pop();
    }
}

void OtpVerificationView::closeWithNumberPage() {
    QPointer<Navigator> navigator = Navigator::of(this);
    // Acts only while this page is on top, so a late result cannot close pages pushed above it.
    if (!navigator || navigator->topPage() != this) {
        return;
    }
    closeSelf();
    // A stack of [profile, number, otp] becomes [profile]; a stack of [profile, otp] loses only
    // this page.
    if (navigator && qobject_cast<ChangeWhatsappNumberView*>(navigator->topPage()) &&
        navigator->canPop()) {
        navigator->pop();
    }
}

} // namespace velora
