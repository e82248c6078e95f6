#include "presentation/widgets/html/html_text_block.h"

#include "presentation/widgets/html/html_text_document.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintEvent>
#include <QPainter>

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
    connect(m_document.get(), &HtmlTextDocument::imagesChanged, this, [this] {
        updateGeometry();
        update();
    });
    m_document->loadImages();
}

HtmlTextBlock::~HtmlTextBlock() = default;

void HtmlTextBlock::layOutAt(int width) const {
    if (!qFuzzyCompare(m_document->textWidth(), static_cast<qreal>(width))) {
        m_document->setTextWidth(width);
        m_document->fitImages(width);
    }
}

int HtmlTextBlock::heightForWidth(int width) const {
    layOutAt(std::max(1, width));
    return static_cast<int>(std::ceil(m_document->size().height()));
}

QSize HtmlTextBlock::sizeHint() const {
    const int width = this->width() > 1 ? this->width() : kWidthBeforeLayout;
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
}

} // namespace velora
