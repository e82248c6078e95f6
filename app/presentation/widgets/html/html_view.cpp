/*
 * Rebuilds the whole column on each setHtml or toggleDetails. The old parts are removed and
 * deleted later, the markup is parsed and possibly cut, and each builder part becomes either a
 * text block around its document or the builder's widget. m_toggledDetails carries the student's
 * opened and closed details across rebuilds of the same HTML.
 */
#include "presentation/widgets/html/html_view.h"

#include "presentation/widgets/html/html_document_builder.h"
#include "presentation/widgets/html/html_document_tree.h"
#include "presentation/widgets/html/html_shown_text.h"
#include "presentation/widgets/html/html_text_block.h"
#include "presentation/widgets/html/html_text_document.h"

#include <QVBoxLayout>

namespace velora {

HtmlView::HtmlView(QWidget* parent)
    : QWidget(parent) {
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void HtmlView::setHtml(const QString& html) {
    if (html != m_html) {
        // New HTML drops the toggles; setting the same HTML again keeps them.
        m_toggledDetails.clear();
    }
    m_html = html;
    build();
}

void HtmlView::toggleDetails(unsigned key) {
    // remove answers false when the key was absent, so one press adds the key and the next press
    // takes it away.
    if (!m_toggledDetails.remove(key)) {
        m_toggledDetails.insert(key);
    }
    build();
}

void HtmlView::build() {
    for (QWidget* part : std::as_const(m_parts)) {
        m_column->removeWidget(part);
        part->deleteLater();
    }
    m_parts.clear();

    const HtmlDocumentTree tree(m_html);
    m_cut = tree.wasCut();
    HtmlDocumentBuilder builder(m_base, m_styles, m_replacements);
    builder.setToggledDetails(m_toggledDetails);
    for (HtmlDocumentBuilder::Part& part : builder.build(tree.body())) {
        QWidget* widget = part.widget;
        if (part.document) {
            auto* block = new HtmlTextBlock(std::move(part.document), this);
            // With pictures off, every image stays Loading at its declared size.
            if (m_loadsPictures) {
                block->document()->loadImages();
            }
            // Queued, so the pressed block's mouse handler returns before build replaces that
            // block.
            connect(block, &HtmlTextBlock::summaryPressed, this, &HtmlView::toggleDetails,
                    Qt::QueuedConnection);
            widget = block;
        }
        widget->setParent(this);
        m_column->addWidget(widget);
        m_parts.append(widget);
    }
    updateGeometry();
    // Signalled after the new parts exist, so assistive technology reads the new visible text.
    accessibleTextChanged(this);
    partsBuilt();
}

void HtmlView::prepareWidth(int width) {
    for (HtmlTextBlock* block : textBlocks()) {
        block->prepareWidth(width);
    }
}

void HtmlView::addPart(QWidget* widget) {
    widget->setParent(this);
    m_column->addWidget(widget);
    // Kept in m_parts, so the next build removes and deletes it along with the rendered parts.
    m_parts.append(widget);
    updateGeometry();
}

QList<HtmlTextBlock*> HtmlView::textBlocks() const {
    QList<HtmlTextBlock*> blocks;
    for (QWidget* part : m_parts) {
        if (auto* block = qobject_cast<HtmlTextBlock*>(part)) {
            blocks.append(block);
        }
    }
    return blocks;
}

QString HtmlView::visibleText() const {
    return HtmlShownText::of(m_html, {}, m_toggledDetails);
}

QString HtmlView::plainText() const {
    QStringList texts;
    for (const HtmlTextBlock* block : textBlocks()) {
        texts.append(block->document()->toPlainText());
    }
    return texts.join(QLatin1Char('\n'));
}

} // namespace velora
