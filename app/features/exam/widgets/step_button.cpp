/*
 * Builds a rounded step button that draws its own background, text and icon. Its colours depend on
 * whether it is enabled and whether it is a Back or Forward button. The default chevron follows
 * the kind, and `setMark` can change it later. The button is enabled only when it has a callback.
 */
#include "features/exam/widgets/step_button.h"

#include "presentation/themes/app_fonts.h"
#include "presentation/themes/app_theme.h"
#include "presentation/widgets/drawn_icons.h"

#include <QPainter>

namespace velora {

namespace {
constexpr int kIcon = 20;
constexpr int kGap = 6;
} // namespace

StepButton::StepButton(Kind kind, const QString& text, std::function<void()> onPressed,
                       QWidget* parent)
    : QAbstractButton(parent)
    , m_kind(kind)
    , m_mark(kind == Kind::Back ? Mark::ChevronLeft : Mark::ChevronRight) {
    setText(text);
    setCursor(Qt::PointingHandCursor);
    QFont font(AppFonts::family());
    font.setPixelSize(14);
    font.setWeight(QFont::DemiBold);
    setFont(font);
    // An empty `onPressed` disables the button, which then paints in the disabled colours.
    setEnabled(static_cast<bool>(onPressed));
    connect(this, &QAbstractButton::clicked, this, [action = std::move(onPressed)] {
        if (action) {
            const std::function<void()> run = action;
            run();
        }
    });
}

void StepButton::setMark(Mark mark) {
    m_mark = mark;
    update();
}

QColor StepButton::backgroundColor() const {
    // The disabled colours take precedence over the kind.
    if (!isEnabled()) {
        return kDisabledBackground;
    }
    const AppTheme& theme = AppTheme::current();
    return m_kind == Kind::Forward ? theme.primary : theme.cardColor;
}

QColor StepButton::textColor() const {
    if (!isEnabled()) {
        return kDisabledText;
    }
    const AppTheme& theme = AppTheme::current();
    return m_kind == Kind::Forward ? QColor(Qt::white) : theme.bodyLarge.color;
}

QSize StepButton::sizeHint() const {
    const int textWidth = fontMetrics().horizontalAdvance(text());
    // The width is the text plus icon, gap and 40 px of padding, but at least 150 px; the height
    // is fixed at 50. Text 60 px wide gives 126, so 150; text 120 px wide gives 186.
    return {qMax(150, textWidth + kIcon + kGap + 40), 50};
}

void StepButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Only an enabled Back button gets the grey border.
    painter.setPen(m_kind == Kind::Back && isEnabled() ? QPen(QColor(0xFFE0E0E0), 1)
                                                       : QPen(Qt::NoPen));
    painter.setBrush(backgroundColor());
    painter.drawRoundedRect(box, 10, 10);

    const QColor color = textColor();
    QIcon icon;
    switch (m_mark) {
    case Mark::ChevronLeft:
        icon = DrawnIcons::chevronLeft(color, kIcon);
        break;
    case Mark::ChevronRight:
        icon = DrawnIcons::chevronRight(color, kIcon);
        break;
    case Mark::Check:
        icon = DrawnIcons::checkMark(color, kIcon);
        break;
    }
    const int textWidth = fontMetrics().horizontalAdvance(text());
    // Text, gap and icon are centred together as one block.
    const int total = textWidth + kGap + kIcon;
    int x = (width() - total) / 2;
    const int iconY = (height() - kIcon) / 2;
    painter.setPen(color);
    painter.setFont(font());
    // A left chevron goes before the text; a right chevron or a check mark goes after it.
    if (m_mark == Mark::ChevronLeft) {
        icon.paint(&painter, QRect(x, iconY, kIcon, kIcon));
        x += kIcon + kGap;
        // The text box is 2 px wider than the measured text width.
        painter.drawText(QRect(x, 0, textWidth + 2, height()), Qt::AlignVCenter, text());
    } else {
        painter.drawText(QRect(x, 0, textWidth + 2, height()), Qt::AlignVCenter, text());
        icon.paint(&painter, QRect(x + textWidth + kGap, iconY, kIcon, kIcon));
    }
}

} // namespace velora
