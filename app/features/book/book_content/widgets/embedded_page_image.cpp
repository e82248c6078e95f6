/*
 * Shows one embedded picture in a box kImageHeight high, with kSpacing above and below. The
 * picture comes from ImageLoader's cache at once or from an asynchronous load. setState then moves
 * to Loaded or Failed, toggling the spinner and cursor and repainting. pictureRect serves both
 * painting and hit testing, so a click opens ZoomedImageDialog only on the picture itself.
 */
#include "features/book/book_content/widgets/embedded_page_image.h"

#include "core/assets/image_loader.h"
#include "core/async/fire_and_forget.h"
#include "core/ui/navigator.h"
#include "features/book/book_content/widgets/zoomed_image_dialog.h"
#include "presentation/widgets/progress_spinner.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace velora {

namespace {
const QColor kLoadingBox(0xEE, 0xEE, 0xEE);
const QColor kIndicator(0x43, 0x61, 0xAD);
} // namespace

EmbeddedPageImage::EmbeddedPageImage(const QString& address, QWidget* parent)
    : QWidget(parent)
    , m_address(address) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kImageHeight + 2 * kSpacing);
    m_spinner = new ProgressSpinner(this);
    m_spinner->setColor(kIndicator);
    // A cached picture is shown at once and no load starts; otherwise the state stays Loading with
    // the spinner showing.
    if (auto cached = ImageLoader::shared().cached(m_address)) {
        m_image = *cached;
        setState(State::Loaded);
        return;
    }
    // The coroutine lambda captures nothing and takes its inputs as parameters, so they live in
    // the coroutine frame after the constructor returns.
    fireAndForget([](QPointer<EmbeddedPageImage> self, QUrl url) -> QCoro::Task<> {
        const auto image = co_await ImageLoader::shared().load(url);
        // The widget may be destroyed while the load is pending; the QPointer is then null and the
        // result is dropped.
        if (!self) {
            co_return;
        }
        if (image) {
            self->m_image = *image;
            self->setState(State::Loaded);
        } else {
            self->setState(State::Failed);
        }
    }(QPointer<EmbeddedPageImage>(this), m_address));
}

QSize EmbeddedPageImage::sizeHint() const {
    return {400, kImageHeight + 2 * kSpacing};
}

QSize EmbeddedPageImage::minimumSizeHint() const {
    // A width of 0 lets the layout narrow the box; pictureRect then shrinks the picture to fit.
    return {0, kImageHeight + 2 * kSpacing};
}

void EmbeddedPageImage::setState(State state) {
    m_state = state;
    m_spinner->setVisible(state == State::Loading);
    setCursor(state == State::Loaded ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
    Q_EMIT stateChanged(state);
}

QRectF EmbeddedPageImage::pictureRect() const {
    const QRectF area(0, kSpacing, width(), kImageHeight);
    if (m_state != State::Loaded || m_image.isNull()) {
        return area;
    }
    // As high as the box, narrower when the width would not fit.
    QSizeF size = m_image.size();
    // An 800x600 picture in a 500 wide box becomes 400x300, spanning x 50 to 450. In a 300 wide
    // box it becomes 300x225, centred at y 45.5 to 270.5.
    size.scale(area.size(), Qt::KeepAspectRatio);
    QRectF rect(QPointF(), size);
    rect.moveCenter(area.center());
    return rect;
}

void EmbeddedPageImage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QSize spinner = m_spinner->sizeHint();
    m_spinner->setGeometry(QRect(QPoint(), spinner)
                               .translated((width() - spinner.width()) / 2,
                                           kSpacing + (kImageHeight - spinner.height()) / 2));
}

void EmbeddedPageImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF target = pictureRect();
    QPainterPath clip;
    clip.addRoundedRect(target, kRadius, kRadius);
    // A failed load draws the same grey box as loading, only without the spinner.
    if (m_state == State::Loaded) {
        painter.setClipPath(clip);
        painter.drawImage(target, m_image);
    } else {
        painter.fillPath(clip, kLoadingBox);
    }
}

void EmbeddedPageImage::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_state == State::Loaded &&
        pictureRect().contains(event->position())) {
        openZoomedView();
    }
    QWidget::mouseReleaseEvent(event);
}

void EmbeddedPageImage::openZoomedView() {
    Navigator* navigator = Navigator::of(this);
    if (!navigator) {
        // Falls back to the global navigator when none is found from this widget; without either,
        // no dialog opens.
        navigator = navigatorKey().navigator();
    }
    if (!navigator) {
        return;
    }
    auto* dialog = new ZoomedImageDialog(m_image);
    fireAndForget(navigator->showDialog(dialog));
}

} // namespace velora
