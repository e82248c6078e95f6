/*
 * A checkable, auto-exclusive label button: buttons that share a parent uncheck one another, and
 * each paints only its text, in the theme colour for its checked state. The focus events record
 * whether focus came by Tab or Backtab, and only then is a dotted focus frame drawn.
 */
#include "presentation/widgets/tab_strip_button.h"

#include "presentation/themes/app_theme.h"

#include <QFocusEvent>
#include <QPainter>

namespace velora {

TabStripButton::TabStripButton(const QString& text, QWidget* parent)
    : QAbstractButton(parent) {
    setText(text);
    setCheckable(true);
    setAutoExclusive(true);
    setCursor(Qt::PointingHandCursor);
    // Tab focus only, so a mouse click does not give the button focus or a frame.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize TabStripButton::sizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()) + 32, metrics.height() + 16};
}

QColor TabStripButton::labelColor() const {
    const AppTheme& theme = AppTheme::current();
    return isChecked() ? theme.tabSelectedLabel : theme.tabUnselectedLabel;
}

void TabStripButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Family, size and weight come from the current theme on every paint, so a theme change shows
    // on the next repaint.
    QFont label = font();
    label.setFamily(AppTheme::current().fontFamily);
    label.setPixelSize(14);
    label.setWeight(QFont::Medium);
    painter.setFont(label);
    painter.setPen(labelColor());
    painter.drawText(rect(), Qt::AlignCenter, text());
    if (hasFocus() && m_keyboardFocus) {
        painter.setPen(QPen(AppTheme::current().primary, 1, Qt::DotLine));
        // The bottom-right inset is one pixel larger because a rectangle drawn with a 1-wide pen
        // covers one pixel past its width and height.
        painter.drawRect(rect().adjusted(4, 4, -5, -5));
    }
}

} // namespace velora

namespace velora {

void TabStripButton::focusInEvent(QFocusEvent* event) {
    // The flag is set before the base handler runs, so any repaint it triggers sees the new state.
    // Focus from the mouse or from code clears the flag.
    m_keyboardFocus =
        event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(event);
}

void TabStripButton::focusOutEvent(QFocusEvent* event) {
    m_keyboardFocus = false;
    QAbstractButton::focusOutEvent(event);
}

} // namespace velora
