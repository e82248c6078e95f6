#pragma once

#include <QHash>
#include <QImage>
#include <QSizeF>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QUrl>
#include <vector>

class QPainter;

namespace velora {

// A text document of the renderer. It reads nothing by itself: QTextDocument would load local
// files named by an image, so every resource lookup is refused, and pictures come only from
// http(s) addresses through the shared image loader.
class HtmlTextDocument : public QTextDocument {
    Q_OBJECT
public:
    enum class ImageState { Loading, Loaded, Failed };

    // Block properties the renderer sets: a marker drawn before the block's first line (an
    // item number the text list cannot show, a summary's disclosure triangle), and the details
    // element whose summary the block belongs to.
    static constexpr int kMarkerProperty = QTextFormat::UserProperty + 1;
    static constexpr int kDetailsProperty = QTextFormat::UserProperty + 2;

    explicit HtmlTextDocument(QObject* parent = nullptr);

    // Whether the renderer may show a picture from `address`.
    static bool isLoadableAddress(const QUrl& address);

    // A picture the document shows under the name `address`; a declared side of 0 follows the
    // picture. Until it arrives the picture takes its declared size, empty.
    void addRemoteImage(const QUrl& address, QSizeF declaredSize);
    // A picture made from the page itself (an inline drawing), shown at `size` or narrower;
    // answers the name to show it under.
    QUrl addDrawing(const QImage& image, QSizeF size);
    // Starts loading every picture added so far.
    void loadImages();
    // Pictures without a declared width never come out wider than `width`.
    void fitImages(qreal width);

    // Gives every occurrence of `query` (in HtmlVisibleText's query form) in the visible text
    // the format `mark`; answers how many there were.
    int markOccurrences(const QString& query, const QTextCharFormat& mark);
    // The visible text of the document, normalized and folded as HtmlVisibleText does it.
    QString foldedText() const;

    // Draws every block's marker (see kMarkerProperty) that meets `clip`.
    void drawMarkers(QPainter* painter, const QRectF& clip) const;

    QList<QUrl> imageAddresses() const { return m_images.keys(); }
    ImageState imageState(const QUrl& address) const;

Q_SIGNALS:
    // A picture arrived or failed; the document's size may have changed.
    void imagesChanged();

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    struct Image {
        QSizeF declared;
        QSizeF natural;
        ImageState state = ImageState::Loading;
        bool started = false;
    };
    // The normalized, folded text and the document position of each of its characters.
    QString foldedText(std::vector<int>* positions) const;
    void imageArrived(const QUrl& address, const QImage& image);
    void resizeImage(const QUrl& address, QSizeF size);
    QSizeF shownSize(const Image& image) const;

    QHash<QUrl, Image> m_images;
    qreal m_fitWidth = 0;
};

} // namespace velora
