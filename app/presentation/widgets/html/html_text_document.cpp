/*
 * Holds one part of a rendered page's text and the pictures shown in it, keyed by address in
 * m_images. A remote picture gets a blank resource in addRemoteImage and starts loading in
 * loadImages. On arrival, imageArrived replaces the resource and resizes every image character
 * through resizeImage, sized by shownSize and the width last given to fitImages. For searching,
 * foldedText maps each character of the lowercased, blank-collapsed text back to its document
 * position, so markOccurrences can format the matching ranges. drawMarkers paints the marker block
 * property over a finished layout, so it must run after the layout has drawn.
 */
#include "presentation/widgets/html/html_text_document.h"

#include "core/assets/image_loader.h"
#include "core/async/fire_and_forget.h"
#include "core/network/web_address.h"
#include "presentation/widgets/html/html_visible_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextImageFormat>
#include <QTextLayout>

namespace velora {

HtmlTextDocument::HtmlTextDocument(QObject* parent)
    : QTextDocument(parent) {
    // Marks and picture resizes change formats after the text is built; with undo off, they are
    // not recorded as undo steps.
    setUndoRedoEnabled(false);
    // No margin, so the text starts at the widget's edge and the size the document reports is the
    // text's alone.
    setDocumentMargin(0);
}

bool HtmlTextDocument::isLoadableAddress(const QUrl& address) {
    return WebAddress::isFetchable(address);
}

QVariant HtmlTextDocument::loadResource(int, const QUrl&) {
    // Answers an invalid value for every lookup, so a picture shows only through a resource added
    // with addResource.
    return {};
}

void HtmlTextDocument::addRemoteImage(const QUrl& address, QSizeF declaredSize) {
    if (!m_images.contains(address)) {
        // A second call for the same address keeps the first declared size and state.
        m_images.insert(address, Image{declaredSize, {}, ImageState::Loading, false});
        // An empty stand-in, so that nothing is looked up under the name.
        QImage blank(1, 1, QImage::Format_ARGB32);
        blank.fill(Qt::transparent);
        addResource(QTextDocument::ImageResource, address, blank);
    }
}

QUrl HtmlTextDocument::addDrawing(const QImage& image, QSizeF size) {
    // The name uses the count of pictures so far plus one, so after two remote pictures the first
    // drawing is drawing:3. Nothing here removes from m_images, so the names stay distinct.
    const QUrl name(QStringLiteral("drawing:%1").arg(m_images.size() + 1));
    // Declared stays empty and natural is set to `size`, so shownSize treats a drawing like a
    // loaded picture with no declared sides: fitImages can narrow it but never widen it. started
    // is already true, so loadImages never fetches it.
    Image drawing{{}, size, ImageState::Loaded, true};
    m_images.insert(name, drawing);
    addResource(QTextDocument::ImageResource, name, image);
    return name;
}

void HtmlTextDocument::drawMarkers(QPainter* painter, const QRectF& clip) const {
    for (QTextBlock block = begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        // Blocks without a marker, and blocks not yet laid out, are skipped.
        if (!format.hasProperty(kMarkerProperty) || !block.layout() ||
            block.layout()->lineCount() == 0) {
            continue;
        }
        const QTextLine line = block.layout()->lineAt(0);
        const QPointF origin = block.layout()->position() + line.position();
        // Only the first line's band counts: a block whose first line lies wholly above or below
        // the clip is not drawn.
        if (origin.y() > clip.bottom() || origin.y() + line.height() < clip.top()) {
            continue;
        }
        const QString marker = format.stringProperty(kMarkerProperty);
        const QTextCharFormat charFormat = block.charFormat();
        const QFontMetricsF metrics(charFormat.font());
        // Where a text list puts its number: ending one blank before the text.
        const qreal x = origin.x() - metrics.horizontalAdvance(QLatin1Char(' ')) -
                        metrics.horizontalAdvance(marker);
        painter->save();
        painter->setFont(charFormat.font());
        // Without a foreground in the block's char format, the painter's current pen is used.
        if (charFormat.hasProperty(QTextFormat::ForegroundBrush)) {
            painter->setPen(charFormat.foreground().color());
        }
        painter->drawText(QPointF(x, origin.y() + line.ascent()), marker);
        painter->restore();
    }
}

void HtmlTextDocument::loadImages() {
    for (auto it = m_images.begin(); it != m_images.end(); ++it) {
        // Already started (drawings included), so repeated calls start only the pictures added
        // since the last call.
        if (it->started) {
            continue;
        }
        it->started = true;
        // A cached picture arrives at once, inside this call, so imagesChanged can fire before
        // loadImages returns.
        if (auto cached = ImageLoader::shared().cached(it.key())) {
            imageArrived(it.key(), *cached);
            continue;
        }
        // The coroutine holds a QPointer rather than this, so a document destroyed before the load
        // ends drops the result. A failed load arrives as a null image and marks the picture
        // Failed.
        fireAndForget([](QPointer<HtmlTextDocument> self, QUrl address) -> QCoro::Task<> {
            const auto image = co_await ImageLoader::shared().load(address);
            if (self) {
                self->imageArrived(address, image.value_or(QImage()));
            }
        }(QPointer<HtmlTextDocument>(this), it.key()));
    }
}

// Builds the same text that HtmlVisibleText::normalized and folded would give, one QChar at a
// time, so positions gets exactly one entry per output character. Example: a block "Hi  there"
// gives "hi there" with positions 0,1,3,4,5,…; the inserted space maps to 3, the last blank before
// the word.
QString HtmlTextDocument::foldedText(std::vector<int>* positions) const {
    QString text;
    const int count = characterCount();
    text.reserve(count);
    bool blank = false;
    int position = 0;
    for (QTextBlock block = begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment run = fragment.fragment();
            const QString runText = run.text();
            for (qsizetype i = 0; i < runText.size(); ++i) {
                const QChar c = runText.at(i);
                position = run.position() + static_cast<int>(i);
                if (HtmlVisibleText::isBlank(c)) {
                    blank = true;
                    continue;
                }
                // A run of blanks becomes one space only between words. Leading and trailing
                // blanks vanish, because the space is written only when the next visible character
                // comes.
                if (blank && !text.isEmpty()) {
                    text += QLatin1Char(' ');
                    if (positions) {
                        positions->push_back(position - 1);
                    }
                }
                blank = false;
                text += c.toLower();
                if (positions) {
                    positions->push_back(position);
                }
            }
        }
        blank = true; // the end of a block parts its words from the next block's
    }
    return text;
}

QString HtmlTextDocument::foldedText() const {
    return foldedText(nullptr);
}

int HtmlTextDocument::markOccurrences(const QString& query, const QTextCharFormat& mark) {
    // An empty query marks nothing, and the folded text is not built.
    if (query.isEmpty()) {
        return 0;
    }
    std::vector<int> positions;
    const QString text = foldedText(&positions);
    // `query` must already be in queryForm, or its case and blanks will not line up with the
    // folded text.
    const QList<int> hits = HtmlVisibleText::occurrences(text, query);
    for (int hit : hits) {
        QTextCursor cursor(this);
        // A hit covers hit through hit + length − 1 in the folded text. The cursor runs from the
        // first character's position to just past the last one's, so collapsed blanks inside the
        // hit are marked as well.
        cursor.setPosition(positions[static_cast<std::size_t>(hit)]);
        cursor.setPosition(positions[static_cast<std::size_t>(hit + query.size() - 1)] + 1,
                           QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(mark);
    }
    return static_cast<int>(hits.size());
}

HtmlTextDocument::ImageState HtmlTextDocument::imageState(const QUrl& address) const {
    // An address never added yields a default Image, so it answers Loading.
    return m_images.value(address).state;
}

void HtmlTextDocument::imageArrived(const QUrl& address, const QImage& image) {
    auto it = m_images.find(address);
    // An address that was never added is ignored.
    if (it == m_images.end()) {
        return;
    }
    if (image.isNull()) {
        // The page stays readable: the picture takes no room.
        it->state = ImageState::Failed;
        resizeImage(address, QSizeF(0, 0));
    } else {
        it->state = ImageState::Loaded;
        it->natural = image.size();
        addResource(QTextDocument::ImageResource, address, image);
        // The real picture replaces the blank resource under the same name; resizeImage then sets
        // the format sizes, which lays the text out again.
        resizeImage(address, shownSize(*it));
    }
    Q_EMIT imagesChanged();
}

QSizeF HtmlTextDocument::shownSize(const Image& image) const {
    QSizeF size = image.declared;
    const QSizeF natural = image.natural;
    // Before the picture arrives, or after it fails, the declared size is used as it stands.
    if (natural.isEmpty()) {
        return size;
    }
    // Examples with a natural size of 800×600: no declared sides and a fit width of 400 give
    // 400×300; declared 0×150 gives 200×150; declared 300×0 gives 300×225.
    if (size.width() <= 0 && size.height() <= 0) {
        size = natural;
        if (m_fitWidth > 0 && size.width() > m_fitWidth) {
            size = QSizeF(m_fitWidth, natural.height() * m_fitWidth / natural.width());
        }
    } else if (size.width() <= 0) {
        size.setWidth(natural.width() * size.height() / natural.height());
    } else if (size.height() <= 0) {
        size.setHeight(natural.height() * size.width() / natural.width());
    }
    return size;
}

void HtmlTextDocument::fitImages(qreal width) {
    // Same width as last time, so the image formats already match it.
    if (qFuzzyCompare(width, m_fitWidth)) {
        return;
    }
    m_fitWidth = width;
    for (auto it = m_images.cbegin(); it != m_images.cend(); ++it) {
        // Only pictures with neither side declared depend on the fit width; the others keep the
        // size they already have.
        if (it->state == ImageState::Loaded && it->declared.width() <= 0 &&
            it->declared.height() <= 0) {
            resizeImage(it.key(), shownSize(*it));
        }
    }
}

void HtmlTextDocument::resizeImage(const QUrl& address, QSizeF size) {
    const QString name = address.toString();
    // Collected first: changing a format splits and merges the fragments being walked.
    QList<std::pair<int, QTextImageFormat>> found;
    for (QTextBlock block = begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment run = fragment.fragment();
            if (!run.charFormat().isImageFormat()) {
                continue;
            }
            const QTextImageFormat format = run.charFormat().toImageFormat();
            // Each character of a matching run is one occurrence of the picture, so each position
            // is recorded separately.
            for (int i = 0; i < run.length() && format.name() == name; ++i) {
                found.append({run.position() + i, format});
            }
        }
    }
    for (auto& [position, format] : found) {
        format.setWidth(size.width());
        format.setHeight(size.height());
        QTextCursor cursor(this);
        cursor.setPosition(position);
        // One character at a time, each with its own collected format carrying the new width and
        // height.
        cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
        cursor.setCharFormat(format);
    }
}

} // namespace velora
