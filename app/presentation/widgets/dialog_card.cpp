/*
 * Paints a rounded card in the theme's surface colour and styles the title and message labels a
 * subclass hands over: bold medium title, small body message. The styling is reapplied on palette
 * or style changes.
 */
#include "presentation/widgets/dialog_card.h"

#include "presentation/themes/app_theme.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace velora {

DialogCard::DialogCard(QWidget* parent)
    : QWidget(parent) {}

void DialogCard::setTextLabels(QLabel* title, QLabel* message) {
    m_titleLabel = title;
    m_messageLabel = message;
    refreshFromTheme();
}

void DialogCard::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        refreshFromTheme();
    }
    QWidget::changeEvent(event);
}

void DialogCard::refreshFromTheme() {
    const AppTheme& theme = AppTheme::current();
    const auto style = [&theme](QLabel* label, const TextStyle& text) {
        // Either label may be null and is then skipped, so a dialog can have only one of them.
        if (!label) {
            return;
        }
        label->setFont(theme.font(text));
        QPalette palette = label->palette();
        // A QFont carries no colour, so the style's colour goes into the palette the label draws
        // its text with.
        palette.setColor(QPalette::WindowText, text.color);
        label->setPalette(palette);
    };
    style(m_titleLabel, theme.titleMedium.withWeight(QFont::Bold));
    style(m_messageLabel, theme.bodySmall);
    update();
}

void DialogCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    // Only the rounded path is filled; outside the corners the parent shows through.
    outline.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    painter.fillPath(outline, AppTheme::current().colorScheme.surface);
}

} // namespace velora
