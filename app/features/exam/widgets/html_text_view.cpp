#include "features/exam/widgets/html_text_view.h"

#include "presentation/widgets/html/html_shown_text.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtMath>

namespace velora {

namespace {

// Service HTML may name any address or local path; nothing is fetched for it.
class ResourcelessDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

} // namespace

HtmlTextView::HtmlTextView(const QString& html, QWidget* parent)
    : QWidget(parent)
    , m_html(html)
    , m_document(new ResourcelessDocument(this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_document->setDocumentMargin(0);
    rebuild();
}

HtmlTextView::~HtmlTextView() = default;

void HtmlTextView::setBaseFont(const QFont& font) {
    setFont(font);
    rebuild();
}

void HtmlTextView::setTextColor(const QColor& color) {
    m_color = color;
    update();
}

void HtmlTextView::setBlockAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    rebuild();
}

QString HtmlTextView::plainText() const {
    return m_document->toPlainText();
}

QString HtmlTextView::visibleText() const {
    return HtmlShownText::of(m_html);
}

void HtmlTextView::rebuild() {
    m_document->setDefaultFont(font());
    m_document->setHtml(m_html);
    QTextCursor cursor(m_document);
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        cursor.setPosition(block.position());
        QTextBlockFormat format = block.blockFormat();
        format.setAlignment(m_alignment);
        cursor.setBlockFormat(format);
    }
    m_document->setTextWidth(width() > 0 ? width() : -1);
    updateGeometry();
    update();
}

int HtmlTextView::heightForWidth(int width) const {
    // Measured on the document itself: a clone would be a plain document that loads resources.
    const qreal shown = m_document->textWidth();
    m_document->setTextWidth(width);
    const int height = qCeil(m_document->size().height());
    m_document->setTextWidth(shown);
    return height;
}

QSize HtmlTextView::sizeHint() const {
    const int width = qMin(qCeil(m_document->idealWidth()), 600);
    return {width, heightForWidth(qMax(width, 1))};
}

QSize HtmlTextView::minimumSizeHint() const {
    return {0, 0};
}

void HtmlTextView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_document->setTextWidth(width());
}

void HtmlTextView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    if (m_color.isValid()) {
        context.palette.setColor(QPalette::Text, m_color);
    }
    context.clip = rect();
    m_document->documentLayout()->draw(&painter, context);
}

} // namespace velora
