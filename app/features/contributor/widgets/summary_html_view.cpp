#include "features/contributor/widgets/summary_html_view.h"

#include "presentation/themes/app_theme.h"
#include "presentation/widgets/html/html_shown_text.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace velora {

namespace {

// Outside input: the document never reads a file or the network for what the HTML names.
class ResourceFreeDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

} // namespace

SummaryHtmlView::SummaryHtmlView(const QString& html, QWidget* parent)
    : QWidget(parent)
    , m_html(html)
    , m_document(std::make_unique<ResourceFreeDocument>()) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    const AppTheme& theme = AppTheme::current();
    QFont font(theme.fontFamily);
    font.setPixelSize(14);
    m_document->setDefaultFont(font);
    m_document->setDocumentMargin(0);
    m_document->setDefaultStyleSheet(
        QStringLiteral("body { color: %1; }").arg(theme.bodyLarge.color.name()));
    m_document->setHtml(html);
    // The document's CSS ignores justification; set it on every block instead.
    QTextCursor cursor(m_document.get());
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        cursor.setPosition(block.position());
        QTextBlockFormat format = block.blockFormat();
        format.setAlignment(Qt::AlignJustify);
        format.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
        cursor.setBlockFormat(format);
    }
}

SummaryHtmlView::~SummaryHtmlView() = default;

QString SummaryHtmlView::visibleText() const {
    return HtmlShownText::of(m_html);
}

QString SummaryHtmlView::plainText() const {
    return m_document->toPlainText();
}

int SummaryHtmlView::heightForWidth(int width) const {
    m_document->setTextWidth(width);
    return static_cast<int>(std::ceil(m_document->size().height()));
}

QSize SummaryHtmlView::sizeHint() const {
    const int width = this->width() > 0 ? this->width() : 300;
    return {width, heightForWidth(width)};
}

void SummaryHtmlView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int wanted = heightForWidth(width());
    if (minimumHeight() != wanted) {
        setMinimumHeight(wanted);
    }
}

void SummaryHtmlView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    m_document->setTextWidth(width());
    m_document->drawContents(&painter);
}

} // namespace velora
