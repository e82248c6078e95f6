/*
 * Keeps a plain-text QLabel's font and text colour in line with the TextStyle that its StyleOf
 * function picks from AppTheme::current(). The constructor, setStyleOf and every palette or style
 * change all go through refreshFromTheme.
 */
#include "presentation/widgets/themed_label.h"

#include <QEvent>

namespace velora {

ThemedLabel::ThemedLabel(const QString& text, StyleOf style, QWidget* parent)
    : QLabel(parent)
    , m_style(std::move(style)) {
    setTextFormat(Qt::PlainText);
    setText(text);
    refreshFromTheme();
}

void ThemedLabel::setStyleOf(StyleOf style) {
    m_style = std::move(style);
    refreshFromTheme();
}

void ThemedLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        refreshFromTheme();
    }
}

void ThemedLabel::refreshFromTheme() {
    // setPalette raises a PaletteChange that comes back through changeEvent into this method, and
    // the flag stops that loop. An empty StyleOf leaves the label as it is.
    if (m_refreshing || !m_style) {
        return;
    }
    m_refreshing = true;
    const AppTheme& theme = AppTheme::current();
    const TextStyle style = m_style(theme);
    const QFont font = theme.font(style);
    if (font != this->font()) {
        setFont(font);
    }
    if (style.color.isValid() && palette().color(QPalette::WindowText) != style.color) {
        QPalette themed = palette();
        themed.setColor(QPalette::WindowText, style.color);
        themed.setColor(QPalette::Text, style.color);
        setPalette(themed);
    }
    m_refreshing = false;
}

} // namespace velora
