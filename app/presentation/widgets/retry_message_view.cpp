/*
 * Lays out a centred column between two stretches: an optional spinner, a plain-text label and an
 * optional retry button. The spinner and button are created only when asked for, so their
 * accessors return null otherwise.
 */
#include "presentation/widgets/retry_message_view.h"

#include "presentation/themes/app_theme.h"
#include "presentation/widgets/primary_button.h"
#include "presentation/widgets/progress_spinner.h"

#include <QLabel>
#include <QVBoxLayout>

namespace velora {

RetryMessageView::RetryMessageView(const QString& text, std::function<void()> onRetry, bool busy,
                                   QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(16);
    column->addStretch(1);
    if (busy) {
        m_spinner = new ProgressSpinner(this);
        column->addWidget(m_spinner, 0, Qt::AlignCenter);
    }
    m_text = new QLabel(text, this);
    // Texts of failures come from outside: never rich text.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignCenter);
    const AppTheme& theme = AppTheme::current();
    m_text->setFont(theme.font(theme.bodyLarge));
    m_text->setStyleSheet(QStringLiteral("color: %1;").arg(theme.bodyLarge.color.name()));
    // An empty text hides the label so that it takes no space between the spinner and the button.
    m_text->setVisible(!text.isEmpty());
    column->addWidget(m_text);
    if (onRetry) {
        m_retry = new PrimaryButton(kRetryLabel, std::move(onRetry), 200, 8, this);
        column->addWidget(m_retry, 0, Qt::AlignCenter);
    }
    column->addStretch(1);
}

QString RetryMessageView::text() const {
    return m_text->text();
}

} // namespace velora
