/*
 * Builds both steps of the code form as two boxes in one column and lets OtpFlowController decide
 * which one is visible. Every changed signal from the controller runs showStep, which swaps the
 * boxes, moves the focus, pushes the countdown to the resend row and then re-emits changed. The
 * page sets button labels and actions through setButton. The form itself only checks the fields,
 * tracks the sending flag and clears the code when going back.
 */
#include "features/auth/widgets/otp_steps_form.h"

#include "features/auth/widgets/phone_number_field.h"
#include "features/auth/widgets/resend_code_row.h"
#include "presentation/widgets/enter_submits.h"
#include "presentation/widgets/primary_button.h"
#include "presentation/widgets/refusal_focus.h"

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <limits>

namespace velora {

namespace {
// An infinite width asks the step buttons to fill the step's width.
constexpr qreal kFillWidth = std::numeric_limits<qreal>::infinity();
constexpr int kGap = 16;

QWidget* stepBox(QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kGap);
    return box;
}
} // namespace

OtpStepsForm::OtpStepsForm(const NumberStep& numberStep, std::optional<QString> emptyCodeText,
                           std::function<bool()> isMounted, std::function<void()> onResend,
                           QWidget* parent)
    : QWidget(parent) {
    m_flow = new OtpFlowController(std::move(isMounted), this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_numberStep = stepBox(this);
    m_number = new PhoneNumberField(numberStep.label, numberStep.emptyText,
                                    numberStep.showsCountryPrefix, m_numberStep);
    m_numberStep->layout()->addWidget(m_number);
    // The button starts with no label and no action; the page sets both through setButton.
    m_numberButton = new PrimaryButton(QString(), {}, kFillWidth, 8, m_numberStep);
    m_numberStep->layout()->addWidget(m_numberButton);
    column->addWidget(m_numberStep);

    m_codeStep = stepBox(this);
    // The validator copies emptyCodeText into the lambda, so it stays valid after the constructor
    // returns.
    m_code = new CustomInputField(
        kCodeLabel, kCodeHint, false,
        [emptyCodeText](const QString& code) { return checkCode(code, emptyCodeText); },
        CustomInputField::KeyboardType::Number, false, {}, m_codeStep);
    m_codeStep->layout()->addWidget(m_code);
    m_codeButton = new PrimaryButton(QString(), {}, kFillWidth, 8, m_codeStep);
    m_codeStep->layout()->addWidget(m_codeButton);
    m_resendRow = new ResendCodeRow(std::move(onResend), m_codeStep);
    m_codeStep->layout()->addWidget(m_resendRow);
    column->addWidget(m_codeStep);

    // Enter inside either step presses that step's own button.
    submitOnEnter(m_numberStep, m_numberButton);
    submitOnEnter(m_codeStep, m_codeButton);
    connect(m_flow, &OtpFlowController::changed, this, &OtpStepsForm::showStep);
    // Both boxes are still unhidden here, which makes showStep's isHidden test pass, so only the
    // number step is left showing.
    showStep();
}

std::optional<QString> OtpStepsForm::checkCode(const QString& code,
                                               const std::optional<QString>& emptyCodeText) {
    // With no emptyCodeText, an empty code falls through to the length check and gets
    // kShortCodeText. "12345" gets the same text, while "123456" passes.
    if (code.isEmpty() && emptyCodeText) {
        return emptyCodeText;
    }
    if (code.size() < kMinCodeLength) {
        return kShortCodeText;
    }
    return std::nullopt;
}

QString OtpStepsForm::phoneNumber() const {
    return m_number->phoneNumber();
}

QString OtpStepsForm::displayNumber() const {
    return m_number->displayNumber();
}

QString OtpStepsForm::codeText() const {
    return m_code->text();
}

bool OtpStepsForm::validateNumber() {
    return m_number->validate();
}

bool OtpStepsForm::validateCode() {
    return m_code->validate();
}

void OtpStepsForm::refused() {
    // The cast gives both branches of the conditional a common pointer type.
    returnFocusAfterRefusal(otpSent() ? static_cast<QWidget*>(m_code) : m_number);
}

void OtpStepsForm::changeNumber() {
    // The code is emptied before the step switch, so the code step starts blank the next time it
    // shows.
    m_code->setText(QString());
    m_flow->changeNumber();
}

bool OtpStepsForm::backToNumberStep() {
    if (!otpSent()) {
        return false;
    }
    changeNumber();
    return true;
}

void OtpStepsForm::setSending(bool sending) {
    // changed is emitted only on a real change, so repeated calls do not trigger redraws.
    if (m_sending == sending) {
        return;
    }
    m_sending = sending;
    Q_EMIT changed();
}

void OtpStepsForm::setButton(PrimaryButton* button, const QString& label,
                             std::function<void()> onPressed) {
    // The label is set and new geometry requested only when the text differs, which avoids a
    // relayout when the same label is set again.
    if (button->text() != label) {
        button->setText(label);
        button->updateGeometry();
    }
    button->setOnPressed(std::move(onPressed));
}

void OtpStepsForm::showStep() {
    const bool codeStep = m_flow->otpSent();
    // The second test forces the swap when both boxes share one visibility, as at construction,
    // even if the step itself did not change.
    if (codeStep != m_shownCodeStep || m_numberStep->isHidden() == m_codeStep->isHidden()) {
        // A keyboard user lands in the field of the step that replaces the one they were in.
        const bool hadFocus = isAncestorOf(QApplication::focusWidget());
        m_numberStep->setVisible(!codeStep);
        m_codeStep->setVisible(codeStep);
        m_shownCodeStep = codeStep;
        if (hadFocus) {
            (codeStep ? m_code->lineEdit() : m_number->lineEdit())->setFocus(Qt::OtherFocusReason);
        }
    }
    // The countdown is pushed on every call, so each tick reaches the resend row.
    m_resendRow->setCountdown(m_flow->countdown());
    Q_EMIT changed();
}

} // namespace velora
