/*
 * Builds a rounded bar with a wrapping plain-text failure line and a retry link. setFailure fills
 * the line with the fixed lead text and the failure's sentence, and copies it into the bar's
 * accessible name. The tinted background is a style sheet rebuilt from the current theme on
 * palette or style changes.
 */
#include "presentation/widgets/refresh_failed_bar.h"

#include "presentation/themes/app_theme.h"
#include "presentation/widgets/retry_message_view.h"
#include "presentation/widgets/text_link_button.h"
#include "presentation/widgets/themed_label.h"

#include <QEvent>
#include <QHBoxLayout>

namespace velora {

RefreshFailedBar::RefreshFailedBar(std::function<void()> onRetry, QWidget* parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("refreshFailedBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 8, 8);
    row->setSpacing(8);
    m_text = new ThemedLabel(
        kLeadText, [](const AppTheme& theme) { return theme.bodyMedium; }, this);
    // Failure texts come from outside: never rich text.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    row->addWidget(m_text, 1);
    m_retry = new TextLinkButton(RetryMessageView::kRetryLabel, this);
    m_retry->setAccessibleName(RetryMessageView::kRetryLabel);
    // The callback is moved into the lambda, and an empty one makes a click do nothing.
    connect(m_retry, &QPushButton::clicked, this, [onRetry = std::move(onRetry)] {
        if (onRetry) {
            onRetry();
        }
    });
    row->addWidget(m_retry, 0, Qt::AlignVCenter);
    refreshFromTheme();
}

void RefreshFailedBar::setFailure(const QString& sentence) {
    // E.g. the sentence "Tidak ada koneksi." gives "Data belum diperbarui. Tidak ada koneksi."
    m_text->setText(kLeadText + QLatin1Char(' ') + sentence);
    setAccessibleName(m_text->text());
}

QString RefreshFailedBar::text() const {
    return m_text->text();
}

void RefreshFailedBar::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        refreshFromTheme();
    }
}

void RefreshFailedBar::refreshFromTheme() {
    // setStyleSheet can send this widget a StyleChange, which would come back here through
    // changeEvent; the flag stops that re-entry.
    if (m_refreshing) {
        return;
    }
    m_refreshing = true;
    const AppTheme& theme = AppTheme::current();
    // A soft band of the primary colour over the card colour: noticed, not alarming.
    QColor band = theme.primary;
    // An alpha of 38 out of 255 is roughly 15 percent opacity.
    band.setAlpha(38);
    setStyleSheet(QStringLiteral("#refreshFailedBar { background: %1; border-radius: 8px; }")
                      .arg(band.name(QColor::HexArgb)));
    m_refreshing = false;
}

} // namespace velora
