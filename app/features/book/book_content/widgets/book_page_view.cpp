#include "features/book/book_content/widgets/book_page_view.h"

#include "features/book/book_content/widgets/book_page_embed_source.h"
#include "features/book/book_content/widgets/book_page_markup.h"
#include "features/book/book_content/widgets/embedded_page_image.h"
#include "features/book/book_content/widgets/play_video_button.h"
#include "presentation/themes/app_theme.h"
#include "presentation/widgets/html/html_element.h"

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
    const AppTheme& theme = AppTheme::current();
    HtmlBaseStyle base;
    base.fontFamily = theme.fontFamily;
    base.fontSize = kFontSize;
    base.lineHeight = kLineHeight;
    base.color = theme.bodyLarge.color;
    setBaseStyle(base);
    setHtml(BookPageMarkup::_sanitizeHtml(
        BookPageMarkup::_highlightContent(contentValue, searchQuery)));
}

QWidget* BookPageView::replacementFor(const HtmlElement& element) {
    if (!element.classes().contains(QStringLiteral("raw-html-embed"))) {
        return nullptr;
    }
    const BookPageEmbedSource source = BookPageEmbedSource::find(element.outerHtml());
    if (source.kind == BookPageEmbedSource::Kind::Image) {
        return new EmbeddedPageImage(source.address);
    }
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    if (source.kind == BookPageEmbedSource::Kind::Video) {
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
