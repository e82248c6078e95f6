/*
 * Implements the shared painted button. Its size comes from the label and icon metrics, and a
 * click runs the stored callback. paintEvent draws a shadow, the fill, a state overlay, an
 * optional border and then the icon and the elided label. Colours, font and elevation come from
 * subclass hooks given the current theme, and the hover and keyboard-focus flags set by the event
 * handlers only change the overlay's opacity.
 */
#include "presentation/widgets/raised_button.h"

#include <QEnterEvent>
#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>
#include <cmath>

namespace velora {

RaisedButton::RaisedButton(const QString& text, std::function<void()> onPressed, qreal minimumWidth,
                           int minimumHeight, qreal radius, QWidget* parent)
    : QAbstractButton(parent)
    , m_minimumWidth(minimumWidth)
    , m_minimumHeight(minimumHeight)
    , m_radius(radius) {
    // Such a width is kept out of sizeHint, where it would otherwise be cast to int.
    m_fillsWidth = !std::isfinite(minimumWidth) || minimumWidth >= QWIDGETSIZE_MAX;
    setText(text);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setIconSize(QSize(24, 24));
    setSizePolicy(m_fillsWidth ? QSizePolicy::Expanding : QSizePolicy::Preferred,
                  QSizePolicy::Fixed);
    // Connected before setOnPressed, which enables the button only for a non-empty action, so
    // clicks are never routed to an empty one.
    connect(this, &QAbstractButton::clicked, this, &RaisedButton::runAction);
    setOnPressed(std::move(onPressed));
}

void RaisedButton::setOnPressed(std::function<void()> onPressed) {
    m_onPressed = std::move(onPressed);
    setEnabled(static_cast<bool>(m_onPressed));
}

void RaisedButton::runAction() {
    // The action may close the page that owns this button: run a copy.
    const std::function<void()> action = m_onPressed;
    if (action) {
        action();
    }
}

QSize RaisedButton::contentSize() const {
    const QFontMetrics metrics(font());
    int width = metrics.horizontalAdvance(text());
    if (!icon().isNull()) {
        // E.g. a 24-pixel icon adds 24 + 8 = 32 to the text width.
        width += iconSize().width() + kIconGap;
    }
    const int height = qMax(metrics.height(), icon().isNull() ? 0 : iconSize().height());
    // Padding of 24 on each side: a label 100 wide with no icon gives 148.
    return {width + 2 * kHorizontalPadding, height};
}

QSize RaisedButton::sizeHint() const {
    const QSize content = contentSize();
    int width = content.width();
    if (!m_fillsWidth) {
        // The real minimum is rounded up, so 99.2 becomes 100.
        width = qMax(width, static_cast<int>(std::ceil(m_minimumWidth)));
    }
    return {width, qMax(m_minimumHeight, content.height())};
}

QSize RaisedButton::minimumSizeHint() const {
    const QSize hint = sizeHint();
    if (m_fillsWidth) {
        // A filling button may shrink to just its 48 pixels of padding, and paintEvent elides the
        // label to fit.
        return {qMin(hint.width(), 2 * kHorizontalPadding), hint.height()};
    }
    return hint;
}

void RaisedButton::refreshFromTheme() {
    const QFont themed = labelFont(AppTheme::current());
    // Only a real font change asks the layout to recompute, since the size hints depend on the
    // font metrics.
    if (themed != font()) {
        setFont(themed);
        updateGeometry();
    }
    update();
}

void RaisedButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        refreshFromTheme();
    } else if (event->type() == QEvent::EnabledChange) {
        setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    QAbstractButton::changeEvent(event);
}

void RaisedButton::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void RaisedButton::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void RaisedButton::focusInEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    // Mouse clicks and programmatic focus leave the flag false, so they draw no focus overlay.
    m_keyboardFocus = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                      reason == Qt::ShortcutFocusReason;
    update();
    QAbstractButton::focusInEvent(event);
}

void RaisedButton::focusOutEvent(QFocusEvent* event) {
    m_keyboardFocus = false;
    update();
    QAbstractButton::focusOutEvent(event);
}

void RaisedButton::paintEvent(QPaintEvent*) {
    const AppTheme& theme = AppTheme::current();
    const bool enabled = isEnabled();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const int lift = enabled ? elevation(theme) : 0;
    // The box is raised by the elevation from the bottom, leaving that strip for the shadow; the
    // half-pixel inset keeps antialiased edges inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5 - lift);
    if (lift > 0) {
        // A soft shadow under the box, strongest right below it.
        for (int step = lift; step >= 1; --step) {
            QPainterPath shadow;
            shadow.addRoundedRect(box.translated(0, step), m_radius, m_radius);
            // Farthest layer first: with lift 3, the layers 3, 2 and 1 pixels down get alpha 21,
            // 26 and 40, each over the last.
            painter.fillPath(shadow, QColor(0, 0, 0, 28 / step + 12));
        }
    }

    QPainterPath outline;
    outline.addRoundedRect(box, m_radius, m_radius);
    const QColor foreground = enabled ? foregroundColor(theme) : theme.disabledButtonForeground();
    painter.fillPath(outline, enabled ? backgroundColor(theme) : theme.disabledButtonBackground());
    const bool keyboardFocus = m_keyboardFocus && hasFocus();
    if (enabled && (isDown() || m_hovered || keyboardFocus)) {
        QColor overlay = foreground;
        // Pressed is strongest, then keyboard focus, then hover.
        overlay.setAlphaF(isDown() ? 0.12 : (keyboardFocus ? 0.10 : 0.08));
        painter.fillPath(outline, overlay);
    }
    if (const QColor border = outlineColor(theme); enabled && border.isValid()) {
        // Drawn inside the box, so the border keeps the box's size.
        const qreal inset = kOutlineWidth / 2;
        QPainterPath edge;
        edge.addRoundedRect(box.adjusted(inset, inset, -inset, -inset), m_radius - inset,
                            m_radius - inset);
        painter.strokePath(edge, QPen(border, kOutlineWidth));
    }

    // Content: icon, gap, label, centred as one row.
    const QFontMetrics metrics(font());
    const bool hasIcon = !icon().isNull();
    const int iconWidth = hasIcon ? iconSize().width() + kIconGap : 0;
    // Room for the label after 12 pixels on each side and the icon; clamped at zero, so a very
    // narrow box elides the whole label.
    const int available = qMax(0, static_cast<int>(box.width()) - 2 * 12 - iconWidth);
    const QString label = metrics.elidedText(text(), Qt::ElideRight, available);
    const int rowWidth = iconWidth + metrics.horizontalAdvance(label);
    // Icon and label are centred as one row: the icon is drawn at x, then x moves past it and its
    // gap.
    int x = static_cast<int>(box.center().x() - rowWidth / 2.0);
    if (hasIcon) {
        const QRect iconRect(x, static_cast<int>(box.center().y() - iconSize().height() / 2.0),
                             iconSize().width(), iconSize().height());
        icon().paint(&painter, iconRect, Qt::AlignCenter,
                     enabled ? QIcon::Normal : QIcon::Disabled);
        x += iconWidth;
    }
    painter.setPen(foreground);
    painter.setFont(font());
    const QRectF labelRect(x, box.top(), rowWidth - iconWidth + 1, box.height());
    painter.drawText(labelRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, label);
}

} // namespace velora
