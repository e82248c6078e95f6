#include "presentation/widgets/html/html_text_block.h"

#include "presentation/widgets/html/html_text_document.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTextBlock>

namespace velora {

namespace {
constexpr int kWidthBeforeLayout = 400;
}

HtmlTextBlock::HtmlTextBlock(std::unique_ptr<HtmlTextDocument> document, QWidget* parent)
    : QWidget(parent)
    , m_document(std::move(document)) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // A height found for a width holds until the text changes (a mark, a picture arriving).
    connect(m_document.get(), &QTextDocument::contentsChanged, this, [this] { m_heights.clear(); });
    connect(m_document.get(), &HtmlTextDocument::imagesChanged, this, [this] {
        updateGeometry();
        update();
    });
}

HtmlTextBlock::~HtmlTextBlock() = default;

void HtmlTextBlock::layOutAt(int width) const {
    if (!qFuzzyCompare(m_document->textWidth(), static_cast<qreal>(width))) {
        m_document->fitImages(width);
        m_document->setTextWidth(width);
    }
}

int HtmlTextBlock::heightForWidth(int width) const {
    // The layouts ask at several widths before the block has its own; laying the whole text
    // out again for each question was most of a page turn.
    width = std::max(1, width);
    if (const auto known = m_heights.constFind(width); known != m_heights.cend()) {
        return *known;
    }
    layOutAt(width);
    const int height = static_cast<int>(std::ceil(m_document->size().height()));
    m_heights.insert(width, height);
    return height;
}

QSize HtmlTextBlock::sizeHint() const {
    // The width the text was last laid out at (prepared ahead, or the block's own once it has
    // one): a hidden block still has Qt's default width, and laying the text out at that or at
    // a guess would only be undone at the real width.
    int width = static_cast<int>(m_document->textWidth());
    if (width <= 0) {
        width =
            testAttribute(Qt::WA_Resized) && this->width() > 1 ? this->width() : kWidthBeforeLayout;
    }
    return {width, heightForWidth(width)};
}

QSize HtmlTextBlock::minimumSizeHint() const {
    return {0, 0};
}

void HtmlTextBlock::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int before = static_cast<int>(std::ceil(m_document->size().height()));
    layOutAt(std::max(1, width()));
    if (static_cast<int>(std::ceil(m_document->size().height())) != before) {
        updateGeometry();
    }
}

void HtmlTextBlock::paintEvent(QPaintEvent* event) {
    layOutAt(std::max(1, width()));
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = event->rect();
    context.palette = palette();
    m_document->documentLayout()->draw(&painter, context);
    m_document->drawMarkers(&painter, event->rect());
}

void HtmlTextBlock::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const int position = m_document->documentLayout()->hitTest(event->position(), Qt::FuzzyHit);
        const QTextBlock block = m_document->findBlock(std::max(0, position));
        const QVariant key = block.blockFormat().property(HtmlTextDocument::kDetailsProperty);
        if (position >= 0 && key.isValid()) {
            Q_EMIT summaryPressed(key.toUInt());
            event->accept();
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

} // namespace velora
