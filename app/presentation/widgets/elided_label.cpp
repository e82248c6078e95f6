/*
 * Lays the label's text out with QTextLayout at a given width. It takes whole lines until the last
 * allowed one, which takes all the remaining text cut with a right ellipsis. linesFor is the one
 * source for painting, shownText, isElided and heightForWidth, so they agree at any width. Colour
 * and font come from the style function applied to the current AppTheme and are stored on the
 * widget. They are read again on a palette or style change. Without a style function the widget
 * keeps its own font and paints in the palette's window-text colour.
 */
#include "presentation/widgets/elided_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

namespace velora {

ElidedLabel::ElidedLabel(const QString& text, int maxLines, StyleOf style, QWidget* parent)
    : QWidget(parent)
    , m_maxLines(qMax(1, maxLines))
    , m_style(std::move(style)) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The theme font is set before the text, so the geometry update in setText already measures
    // with it.
    refreshFromTheme();
    setText(text);
}

void ElidedLabel::setText(const QString& text) {
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void ElidedLabel::setAlignment(Qt::Alignment alignment) {
    // Vertical flags are dropped: paintEvent adds AlignVCenter itself to centre each line in its
    // own row.
    m_alignment = alignment & Qt::AlignHorizontal_Mask;
    update();
}

QStringList ElidedLabel::linesFor(int width, bool* elided) const {
    if (elided) {
        *elided = false;
    }
    QStringList lines;
    // No lines for empty text or a width of zero or less; heightForWidth still reserves one line.
    if (m_text.isEmpty() || width <= 0) {
        return lines;
    }
    const QFontMetrics metrics(font());
    // Line breaks in the text count as spaces: the label is a short summary.
    QString flat = m_text;
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
    QTextLayout layout(flat, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        // The line about to be made is the last one allowed, so it takes everything from its start
        // to the end and elides that. With maxLines 1 this happens at the first line, so a long
        // text becomes a single line ending in an ellipsis. The text counts as elided only when
        // elidedText actually shortened it.
        if (lines.size() == m_maxLines - 1) {
            const QString rest = flat.mid(line.textStart());
            const QString shown = metrics.elidedText(rest, Qt::ElideRight, width);
            if (elided) {
                *elided = shown != rest;
            }
            lines << shown;
            break;
        }
        // trimmed drops the space the wrap broke at.
        lines << flat.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

QString ElidedLabel::shownText() const {
    return linesFor(width()).join(QLatin1Char('\n'));
}

bool ElidedLabel::isElided() const {
    bool elided = false;
    linesFor(width(), &elided);
    return elided;
}

int ElidedLabel::heightForWidth(int width) const {
    const int lines = static_cast<int>(linesFor(width).size());
    // Line count times line spacing, at least one line: 3 lines at 17 px spacing give 51.
    return QFontMetrics(font()).lineSpacing() * qMax(1, lines);
}

QSize ElidedLabel::sizeHint() const {
    const QFontMetrics metrics(font());
    // The one-line natural width capped at 400, and the height at that width. Empty text hints
    // width 0 and a one-line height.
    const int width = qMin(metrics.horizontalAdvance(m_text), 400);
    return {width, heightForWidth(qMax(width, 1))};
}

QSize ElidedLabel::minimumSizeHint() const {
    // Zero minimum width: the label may shrink to any width and elide, but it is never shorter
    // than one line.
    return {0, QFontMetrics(font()).lineSpacing()};
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(m_color.isValid() ? m_color : palette().color(QPalette::WindowText));
    const QFontMetrics metrics(font());
    int y = 0;
    // Each line gets its own row one line spacing high. TextSingleLine keeps drawText from
    // wrapping it again.
    for (const QString& line : linesFor(width())) {
        painter.drawText(QRect(0, y, width(), metrics.lineSpacing()),
                         static_cast<int>(m_alignment | Qt::AlignVCenter) | Qt::TextSingleLine,
                         line);
        y += metrics.lineSpacing();
    }
}

void ElidedLabel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        refreshFromTheme();
    }
}

void ElidedLabel::refreshFromTheme() {
    // Without a style function nothing is themed and m_color stays invalid, so paintEvent falls
    // back to the palette.
    if (!m_style) {
        return;
    }
    const AppTheme& theme = AppTheme::current();
    const TextStyle style = m_style(theme);
    m_color = style.color;
    const QFont themed = theme.font(style);
    // The font is set only when it differs, since setting it changes the size hints.
    if (themed != font()) {
        setFont(themed); // a FontChange, not a PaletteChange: no loop
        updateGeometry();
    }
    // The colour may have changed even when the font did not, so a repaint is always asked for.
    update();
}

} // namespace velora
