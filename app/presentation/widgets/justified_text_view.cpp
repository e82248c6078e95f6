/*
 * Lays out and paints plain text through a QTextDocument owned by the widget. rebuild applies the
 * current theme's font and colour, justification and line height to all of it, on construction, on
 * new text and on a palette or style change. heightForWidth measures a copy, so it can answer for
 * any width.
 */
#include "presentation/widgets/justified_text_view.h"

#include "core/ui/accessible_roles.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPainter>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <cmath>

namespace velora {

JustifiedTextView::JustifiedTextView(const QString& text, StyleOf style, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_style(std::move(style))
    , m_document(new QTextDocument(this)) {
    setObjectName(QStringLiteral("justifiedText"));
    // Read as text, its name being the text.
    setAccessibleRole(this, QAccessible::StaticText);
    // Height-for-width lets a layout give the view the height its wrapped text needs at the width
    // it was given.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_document->setDocumentMargin(0);
    rebuild();
}

void JustifiedTextView::setText(const QString& text) {
    if (text == m_text) {
        return;
    }
    m_text = text;
    rebuild();
}

void JustifiedTextView::rebuild() {
    if (m_rebuilding) {
        return;
    }
    m_rebuilding = true;
    const AppTheme& theme = AppTheme::current();
    // With no style function the theme's bodyLarge is used; the theme is read afresh on each
    // rebuild, so a theme change reaches the text.
    const TextStyle style = m_style ? m_style(theme) : theme.bodyLarge;
    m_document->setDefaultFont(theme.font(style));
    QTextOption option = m_document->defaultTextOption();
    option.setAlignment(Qt::AlignJustify);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_document->setDefaultTextOption(option);
    // Plain text only: no markup is read, so no resource can be asked for.
    m_document->setPlainText(m_text);
    // Formats are merged over the whole text after setPlainText, so every paragraph is justified
    // at 150% line height in the style's colour.
    QTextCursor all(m_document);
    all.select(QTextCursor::Document);
    QTextBlockFormat block;
    block.setAlignment(Qt::AlignJustify);
    block.setLineHeight(kLineHeightPercent, QTextBlockFormat::ProportionalHeight);
    all.mergeBlockFormat(block);
    QTextCharFormat colour;
    colour.setForeground(style.color);
    all.mergeCharFormat(colour);
    setAccessibleName(m_text);
    // Before the first resize the width is 0; -1 lays the text out unwrapped until a width
    // arrives.
    m_document->setTextWidth(width() > 0 ? width() : -1);
    updateGeometry();
    update();
    m_rebuilding = false;
}

int JustifiedTextView::heightForWidth(int width) const {
    // A clone is measured because the method is const and the painted document keeps its own
    // width.
    QTextDocument* measure = m_document->clone();
    measure->setTextWidth(width);
    const int height = static_cast<int>(std::ceil(measure->size().height()));
    delete measure;
    return height;
}

QSize JustifiedTextView::sizeHint() const {
    const int width = this->width() > 0 ? this->width() : 400;
    return {width, heightForWidth(width)};
}

QSize JustifiedTextView::minimumSizeHint() const {
    return {0, 0};
}

void JustifiedTextView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_document->setTextWidth(width());
    // updateGeometry makes the parent layout ask heightForWidth again for the new width.
    updateGeometry();
}

void JustifiedTextView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        rebuild();
    }
}

void JustifiedTextView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    m_document->documentLayout()->draw(&painter, context);
}

} // namespace velora
