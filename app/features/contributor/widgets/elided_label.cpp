/*
 * Paints text over at most m_maxLines lines, breaking at word boundaries or anywhere, with the
 * last allowed line cut by an ellipsis. linesFor does the layout for a given width and is shared
 * by heightForWidth and paintEvent, so the lines measured are the lines painted.
 */
#include "features/contributor/widgets/elided_label.h"

#include <QPainter>
#include <QTextLayout>

namespace velora {

ElidedLabel::ElidedLabel(const QString& text, int maxLines, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_maxLines(std::max(1, maxLines)) {
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Mouse events pass through so taps reach the card that holds the label.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ElidedLabel::setTextColor(const QColor& color) {
    m_color = color;
    update();
}

QStringList ElidedLabel::linesFor(int width) const {
    QStringList lines;
    // A zero width or empty text gives no lines; heightForWidth still reserves one.
    if (width <= 0 || m_text.isEmpty()) {
        return lines;
    }
    const QFontMetrics metrics(font());
    QTextLayout layout(m_text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        // Example with maxLines 2: the first line is laid out normally, and the second takes all
        // the remaining text, collapsed to single spaces and elided to the width.
        if (lines.size() + 1 == m_maxLines) {
            // The last line allowed takes the rest of the text, cut with an ellipsis.
            const QString rest = m_text.mid(line.textStart()).simplified();
            lines << metrics.elidedText(rest, Qt::ElideRight, width);
            break;
        }
        // Trimmed to drop the spaces left at the wrap points.
        lines << m_text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

QStringList ElidedLabel::shownLines() const {
    return linesFor(width());
}

int ElidedLabel::heightForWidth(int width) const {
    // At least one line, so an empty or unmeasured label keeps a line's height.
    const int count = std::max<qsizetype>(1, linesFor(width).size());
    return count * QFontMetrics(font()).lineSpacing();
}

QSize ElidedLabel::sizeHint() const {
    const QFontMetrics metrics(font());
    // The hint width is capped at 400 pixels so a long name does not ask for a very wide label.
    return {std::min(metrics.horizontalAdvance(m_text), 400), metrics.lineSpacing()};
}

QSize ElidedLabel::minimumSizeHint() const {
    return {10, QFontMetrics(font()).lineSpacing()};
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    // Falls back to the palette's text colour until setTextColor is given a valid colour.
    painter.setPen(m_color.isValid() ? m_color : palette().color(QPalette::WindowText));
    const int spacing = QFontMetrics(font()).lineSpacing();
    int y = 0;
    for (const QString& line : shownLines()) {
        // Each line gets a band one line-spacing high and is centred vertically within it.
        painter.drawText(QRect(0, y, width(), spacing), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += spacing;
    }
}

} // namespace velora
