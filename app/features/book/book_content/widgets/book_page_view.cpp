/*
 * Renders one book page through HtmlView, with BookPageMarkup's style function and replacementFor
 * plugged in at construction. showPage sets the base style, keeps the query in HtmlVisibleText's
 * form and hands over the cleaned HTML. Once the parts are built, partsBuilt marks hits block by
 * block and appends a notice if the page was cut. Blocks of the embed class become a picture, a
 * video button or a not-found label.
 */
#include "features/book/book_content/widgets/book_page_view.h"

#include "features/book/book_content/widgets/book_page_embed_source.h"
#include "features/book/book_content/widgets/book_page_markup.h"
#include "features/book/book_content/widgets/embedded_page_image.h"
#include "features/book/book_content/widgets/play_video_button.h"
#include "presentation/reading/book_page_text.h"
#include "presentation/themes/app_theme.h"
#include "presentation/themes/reading_text_style.h"
#include "presentation/widgets/html/html_element.h"
#include "presentation/widgets/html/html_shown_text.h"
#include "presentation/widgets/html/html_text_block.h"
#include "presentation/widgets/html/html_text_document.h"
#include "presentation/widgets/html/html_visible_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

namespace velora {

BookPageView::BookPageView(QWidget* parent)
    : HtmlView(parent) {
    setStyleFunction(&BookPageMarkup::pageElementStyles);
    setReplacementFunction([this](const HtmlElement& element) { return replacementFor(element); });
}

void BookPageView::showPage(const QString& contentValue, const QString& searchQuery) {
    // The base style is set on every call, so the current theme applies to each page shown.
    setBaseStyle(readingTextStyle(AppTheme::current(), kFontSize, kLineHeight));
    // m_query is set before setHtml, so partsBuilt reads the new query for this page.
    m_query = HtmlVisibleText::queryForm(searchQuery);
    setHtml(BookPageMarkup::_sanitizeHtml(contentValue));
}

void BookPageView::partsBuilt() {
    // Reset first, so a page shown without a query reports 0 marks.
    m_markCount = 0;
    // Hits are marked in the text as shown, so the marks are the hits the search counts: a
    // word half in bold is one mark, and an entity is never split.
    if (!m_query.isEmpty()) {
        QTextCharFormat mark;
        mark.setBackground(QColor(Qt::yellow));
        mark.setForeground(QColor(Qt::black));
        for (HtmlTextBlock* block : textBlocks()) {
            m_markCount += block->document()->markOccurrences(m_query, mark);
        }
    }
    if (wasCut()) {
        // Only the beginning of an oversized page is shown; the page says so.
        auto* notice = new QLabel(kShortenedText);
        notice->setObjectName(QStringLiteral("pageShortenedNotice"));
        notice->setTextFormat(Qt::PlainText);
        notice->setWordWrap(true);
        notice->setFont(
            AppTheme::current().font(AppTheme::current().bodyLarge.withSize(kFontSize)));
        addPart(notice);
    }
}

QString BookPageView::visibleText() const {
    return HtmlShownText::of(html(), BookPageText::kEmbedClass, toggledDetails());
}

QWidget* BookPageView::replacementFor(const HtmlElement& element) {
    // nullptr leaves the element to the renderer; only elements carrying the embed class are
    // replaced.
    if (!element.classes().contains(BookPageText::kEmbedClass)) {
        return nullptr;
    }
    const BookPageEmbedSource source = BookPageEmbedSource::find(element.outerHtml());
    if (source.kind == BookPageEmbedSource::Kind::Image) {
        return new EmbeddedPageImage(source.address);
    }
    // Both a video and a block with no media found get a row whose stretch holds the content to
    // the left.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    if (source.kind == BookPageEmbedSource::Kind::Video) {
        // The callback checks a QPointer and keeps its own copy of the address, so a press after
        // the view is gone emits nothing.
        QPointer<BookPageView> self(this);
        const QString address = source.address;
        layout->addWidget(new PlayVideoButton([self, address] {
            if (self) {
                Q_EMIT self->playVideoRequested(address);
            }
        }));
    } else {
        auto* notFound = new QLabel(QStringLiteral("Video tidak ditemukan."));
        notFound->setTextFormat(Qt::PlainText);
        notFound->setFont(
            AppTheme::current().font(AppTheme::current().bodyLarge.withSize(kFontSize)));
        layout->addWidget(notFound);
    }
    layout->addStretch(1);
    return row;
}

} // namespace velora
