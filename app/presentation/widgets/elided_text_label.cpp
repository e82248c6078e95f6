/*
 * Wraps and elides text like a label, but stores no theme state. The font and colour are computed
 * from the style function and the current AppTheme on each layout and paint, and the widget's own
 * font is never set. linesFor feeds shownLines, paintEvent and heightForWidth. The widget is
 * transparent for mouse events, so presses go to the widget beneath. A palette or style change
 * only asks for a new layout and a repaint, and these pick up the theme at that moment.
 */
#include "presentation/widgets/elided_text_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

namespace velora {

ElidedTextLabel::ElidedTextLabel(const QString& text, int maxLines, StyleOf style, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_maxLines(std::max(1, maxLines))
    , m_style(std::move(style)) {
    setAccessibleName(text);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ElidedTextLabel::setText(const QString& text) {
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void ElidedTextLabel::setAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    update();
}

QFont ElidedTextLabel::currentFont() const {
    const AppTheme& theme = AppTheme::current();
    return theme.font(m_style(theme));
}

QStringList ElidedTextLabel::linesFor(int width) const {
    QStringList lines;
    if (m_text.isEmpty() || width <= 0) {
        return lines;
    }
    const QFont font = currentFont();
    const QFontMetrics metrics(font);
    QTextLayout layout(m_text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    // The loop stops at m_maxLines lines even without the last-line break.
    while (lines.size() < m_maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        const bool last = lines.size() == m_maxLines - 1;
        const QString rest = m_text.mid(line.textStart());
        if (last) {
            // simplified turns every run of whitespace, line breaks included, into one space
            // before eliding, so the last line never holds a newline. The earlier lines take the
            // text as it is.
            lines << metrics.elidedText(rest.simplified(), Qt::ElideRight, width);
            break;
        }
        lines << m_text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

QStringList ElidedTextLabel::shownLines() const {
    return linesFor(width());
}

int ElidedTextLabel::heightForWidth(int width) const {
    // At least one line: 2 lines at 18 px spacing give 36.
    const qsizetype count = std::max<qsizetype>(1, linesFor(width).size());
    return static_cast<int>(count) * QFontMetrics(currentFont()).lineSpacing();
}

QSize ElidedTextLabel::sizeHint() const {
    const QFontMetrics metrics(currentFont());
    const int oneLine = metrics.horizontalAdvance(m_text);
    // The one-line natural width capped at 320, and the height at that width. Empty text gives
    // width 0 and, with no lines, a one-line height.
    return {std::min(oneLine, 320), heightForWidth(std::min(oneLine, 320))};
}

QSize ElidedTextLabel::minimumSizeHint() const {
    return {0, QFontMetrics(currentFont()).lineSpacing()};
}

void ElidedTextLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const AppTheme& theme = AppTheme::current();
    const TextStyle style = m_style(theme);
    painter.setFont(theme.font(style));
    painter.setPen(style.color);
    const QFontMetrics metrics(painter.font());
    int y = 0;
    for (const QString& line : shownLines()) {
        painter.drawText(QRect(0, y, width(), metrics.lineSpacing()),
                         static_cast<int>(m_alignment | Qt::AlignVCenter) | Qt::TextSingleLine,
                         line);
        y += metrics.lineSpacing();
    }
}

void ElidedTextLabel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Nothing is cached, so a new size hint and a repaint are enough to follow the theme.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        updateGeometry();
        update();
    }
}

} // namespace velora
