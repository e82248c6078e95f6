/*
 * Builds one row with the question on the left and a link button on the right. setCountdown is
 * what changes the button afterwards, setting its text and enabled state from the seconds left.
 * The row starts at OtpFlowController::kResendSeconds, so the owner must keep calling setCountdown
 * down to 0 to unlock resending.
 */
#include "features/auth/widgets/resend_code_row.h"

#include "features/auth/widgets/otp_flow_controller.h"
#include "presentation/widgets/text_link_button.h"
#include "presentation/widgets/themed_label.h"

#include <QHBoxLayout>

namespace velora {

ResendCodeRow::ResendCodeRow(std::function<void()> onResend, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* question = new ThemedLabel(
        kQuestion, [](const AppTheme& theme) { return theme.bodyMedium; }, this);
    row->addWidget(question, 0, Qt::AlignVCenter);
    row->addStretch(1);
    m_resend = new TextLinkButton(QString(), this);
    m_resend->setObjectName(QStringLiteral("resendButton"));
    // Blue once it can be pressed; grey while it counts down.
    m_resend->setStyleSheet(QStringLiteral("QPushButton:enabled { color: %1; }"
                                           "QPushButton:disabled { color: %2; }")
                                .arg(resendColor().name(), QColor(0xFF9E9E9E).name()));
    // A copy of the callback is run, so the call keeps a live callable even if it destroys this
    // row.
    connect(m_resend, &QPushButton::clicked, this, [action = std::move(onResend)]() {
        if (action) {
            const std::function<void()> copy = action;
            copy();
        }
    });
    row->addWidget(m_resend, 0, Qt::AlignVCenter);
    setCountdown(OtpFlowController::kResendSeconds);
}

QString ResendCodeRow::labelFor(int seconds) {
    if (seconds > 0) {
        return QStringLiteral("Kirim Ulang dalam (") + OtpFlowController::formatTime(seconds) +
               QStringLiteral(")");
    }
    return kResendLabel;
}

void ResendCodeRow::setCountdown(int seconds) {
    m_resend->setText(labelFor(seconds));
    // Zero or less enables the button. For example, setCountdown(0) shows "Kirim Ulang" and
    // enables it, while any positive count shows the timed label and disables it.
    m_resend->setEnabled(seconds <= 0);
}

} // namespace velora
