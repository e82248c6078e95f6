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
        m_document->fitImages(width);
        m_document->setTextWidth(width);
    }
}

int HtmlTextBlock::heightForWidth(int width) const {
    layOutAt(std::max(1, width));
    return static_cast<int>(std::ceil(m_document->size().height()));
}

QSize HtmlTextBlock::sizeHint() const {
    // Before the block has a width of its own, the width it was last laid out at: laying it
    // out at a guessed width first would do the work twice.
    int width = this->width();
    if (width <= 1) {
        width = m_document->textWidth() > 0 ? static_cast<int>(m_document->textWidth())
                                            : kWidthBeforeLayout;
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
}

} // namespace velora
