/*
 * Paints a table-of-contents row by hand: the background, a dotted frame when focused, the
 * word-wrapped title, and at the right either the page label or a chevron. The font, the colours
 * and the trailing width follow the highlight and trailing state. The height is computed from the
 * width, so a wrapped title gets more lines.
 */
#include "features/book/widgets/toc_row_button.h"

#include "presentation/themes/app_theme.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace velora {

namespace {
constexpr int kPaddingX = 16;
constexpr int kPaddingY = 12;
constexpr int kGap = 12;
constexpr int kArrowSize = 24;
} // namespace

TocRowButton::TocRowButton(const QString& title, int fontSize, QWidget* parent)
    : QAbstractButton(parent)
    , m_fontSize(fontSize) {
    setText(title);
    setAccessibleName(title);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void TocRowButton::setTrailing(Trailing trailing, const QString& pageLabel) {
    m_trailing = trailing;
    m_pageLabel = pageLabel;
    updateGeometry();
    update();
}

void TocRowButton::setHighlighted(bool highlighted) {
    if (m_highlighted != highlighted) {
        m_highlighted = highlighted;
        update();
    }
}

QFont TocRowButton::titleFont() const {
    const AppTheme& theme = AppTheme::current();
    const QFont::Weight weight =
        m_highlighted && m_boldWhenHighlighted ? QFont::Bold : QFont::Normal;
    return theme.font(TextStyle{Qt::black, m_fontSize, weight});
}

int TocRowButton::trailingWidth() const {
    if (m_trailing != Trailing::PageLabel) {
        // Both arrow kinds take a fixed 24 in width.
        return kArrowSize;
    }
    // The page label is measured in the title font, the same font paintEvent draws it with.
    return QFontMetrics(titleFont()).horizontalAdvance(m_pageLabel);
}

QColor TocRowButton::textColor() const {
    const AppTheme& theme = AppTheme::current();
    return m_highlighted ? QColor(Qt::white) : theme.primary;
}

int TocRowButton::heightForWidth(int width) const {
    // This is the width left for the title after the padding, the gap and the trailing part. For a
    // width of 320 with an arrow, that is 320 - 32 - 12 - 24 = 252. The floor of 1 keeps a very
    // narrow row from passing a zero or negative wrap width.
    const int textWidth = qMax(1, width - 2 * kPaddingX - kGap - trailingWidth());
    const QRect bounds =
        QFontMetrics(titleFont())
            .boundingRect(QRect(0, 0, textWidth, 100000), Qt::TextWordWrap | Qt::AlignLeft, text());
    // The row is never shorter than the arrow, so a one-line title whose text is under 24 high
    // gives 24 + 24 = 48.
    return qMax(bounds.height(), kArrowSize) + 2 * kPaddingY;
}

QSize TocRowButton::sizeHint() const {
    return {320, heightForWidth(320)};
}

QSize TocRowButton::minimumSizeHint() const {
    return {120, QFontMetrics(titleFont()).height() + 2 * kPaddingY};
}

void TocRowButton::paintEvent(QPaintEvent*) {
    const AppTheme& theme = AppTheme::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), m_highlighted ? theme.primary : theme.cardColor);
    if (hasFocus()) {
        painter.setPen(QPen(m_highlighted ? QColor(Qt::white) : theme.primary, 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }

    const QRect inner = rect().adjusted(kPaddingX, kPaddingY, -kPaddingX, -kPaddingY);
    const int trailing = trailingWidth();
    const QRect titleRect(inner.left(), inner.top(), inner.width() - trailing - kGap,
                          inner.height());
    painter.setFont(titleFont());
    painter.setPen(textColor());
    painter.drawText(titleRect, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, text());

    // inner.right() is the last pixel inside the padding, hence the + 1, so the trailing rect ends
    // exactly at the inner edge.
    const QRect trailingRect(inner.right() - trailing + 1, inner.top(), trailing, inner.height());
    if (m_trailing == Trailing::PageLabel) {
        painter.drawText(trailingRect, Qt::AlignRight | Qt::AlignVCenter, m_pageLabel);
        return;
    }
    // A chevron: pointing up while the children are shown, down while they are hidden.
    const QColor arrow = m_highlighted ? QColor(Qt::white) : QColor(Qt::gray);
    painter.setPen(QPen(arrow, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF c = QRectF(trailingRect).center();
    const qreal half = 6;
    // rise flips the chevron. ArrowUp puts the tip 3 above the centre and both ends 3 below it;
    // ArrowDown does the reverse.
    const qreal rise = m_trailing == Trailing::ArrowUp ? -3 : 3;
    QPainterPath path;
    path.moveTo(c.x() - half, c.y() - rise);
    path.lineTo(c.x(), c.y() + rise);
    path.lineTo(c.x() + half, c.y() - rise);
    painter.drawPath(path);
}

} // namespace velora
