/*
 * A banner carousel: a SwipePageView with one BannerPage per active banner, turned by a timer
 * every kAutoPlayMs and wrapping after the last page, plus a shimmer overlay for loading. The
 * constructor filters the media through MediaProvider::activeBanners. setMedia filters again,
 * rebuilds the pages only when the active list differs, and starts or stops the autoplay. An event
 * filter tells a tap from a drag, and a tap opens the shown banner's direct URL. paintEvent draws
 * a rounded card with a soft shadow behind the pages.
 */
#include "features/main/home/widgets/carousel.h"

#include "data/models/banner_image_url.h"
#include "features/main/home/widgets/banner_page.h"
#include "presentation/providers/media_provider.h"
#include "presentation/themes/app_theme.h"
#include "presentation/widgets/external_link.h"
#include "presentation/widgets/shimmer_box.h"
#include "presentation/widgets/swipe_page_view.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

namespace velora {

namespace {
constexpr qreal kSurfaceRadius = 10;
}

Carousel::Carousel(const QList<MediaModel>& media, QWidget* parent)
    : QWidget(parent)
    , m_activeMedia(MediaProvider::activeBanners(media)) {
    setAccessibleName(QStringLiteral("Banner"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pages = new SwipePageView(this);
    m_pages->setVerticalWheelTurnsPages(false);
    m_pages->setTurnAnimation(kTurnMs, QEasingCurve::InOutCubic);
    // The filter watches presses and releases on the page view to detect taps.
    m_pages->installEventFilter(this);
    layout->addWidget(m_pages);
    connect(m_pages, &SwipePageView::currentIndexChanged, this,
            [this](int index) { _currentIndex = index; });
    m_shimmer = new ShimmerBox(this);
    m_shimmer->setCornerRadius(kSurfaceRadius);
    m_shimmer->hide();
    showPages(m_activeMedia);
    if (!m_activeMedia.isEmpty()) {
        _startAutoPlay();
    }
}

void Carousel::_startAutoPlay() {
    // Reuses the existing timer and keeps its interval, including one set through
    // setAutoPlayInterval.
    if (_timer) {
        _timer->start();
        return;
    }
    _timer = new QTimer(this);
    _timer->setInterval(kAutoPlayMs);
    // The timer goes with the carousel, so it never ticks for a page that has been removed.
    connect(_timer, &QTimer::timeout, this, &Carousel::advance);
    _timer->start();
}

bool Carousel::isAutoPlaying() const {
    return _timer && _timer->isActive();
}

void Carousel::setAutoPlayInterval(int milliseconds) {
    if (_timer) {
        // start(ms) also restarts the countdown. Before autoplay has first started, there is no
        // timer and the call does nothing.
        _timer->start(milliseconds);
    }
}

void Carousel::advance() {
    // Wraps to the first page after the last: with 3 banners the pages go 0, 1, 2, 0, and with one
    // banner the index stays 0.
    _currentIndex = _currentIndex < m_activeMedia.size() - 1 ? _currentIndex + 1 : 0;
    if (m_pages->count() > 0) {
        m_pages->animateToPage(_currentIndex);
    }
}

void Carousel::setMedia(const QList<MediaModel>& media) {
    const QList<MediaModel> active = MediaProvider::activeBanners(media);
    // The comparison is with the shown list, so an equal list leaves the pages, the index and the
    // timer untouched.
    if (active == m_shownMedia) {
        return;
    }
    // The automatic turns follow the current list, not the one the carousel was made with.
    m_activeMedia = active;
    showPages(active);
    // Takes the index that setPages settled on, which may have been clamped to the new last page.
    _currentIndex = m_pages->currentIndex();
    if (m_activeMedia.isEmpty()) {
        if (_timer) {
            _timer->stop();
        }
    } else if (!isAutoPlaying()) {
        _startAutoPlay();
    }
}

void Carousel::showPages(const QList<MediaModel>& active) {
    m_shownMedia = active;
    QList<SwipePageView::PageBuilder> builders;
    for (const MediaModel& banner : active) {
        const std::optional<QString> address = bannerImageUrl(banner);
        builders << [address]() -> QWidget* { return new BannerPage(address); };
    }
    // Keeps the current page when it still exists, else clamps to the last one: index 4 with 3
    // banners opens page 2, and an empty list gives 0.
    m_pages->setPages(builders, std::min<int>(_currentIndex, std::max<int>(0, active.size() - 1)));
    // Without an active banner the carousel shows nothing at all.
    m_pages->setVisible(!active.isEmpty());
    // Zero height when there are no banners, so the carousel takes no space.
    setFixedHeight(active.isEmpty() ? 0 : kHeight);
    update();
}

void Carousel::setSkeleton(bool skeleton) {
    m_shimmer->setVisible(skeleton);
    // Raised so the shimmer covers the pages. The pages are disabled so swipes do not turn them
    // underneath it.
    m_shimmer->raise();
    m_pages->setEnabled(!skeleton);
}

void Carousel::openBanner(int index) {
    // Ignores an index beyond the shown list.
    if (index < 0 || index >= m_shownMedia.size()) {
        return;
    }
    openExternalLink(this, m_shownMedia.at(index).directUrl);
}

bool Carousel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pages && event->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        // Only a left press arms a tap; any other press disarms it.
        m_pressed = press->button() == Qt::LeftButton;
        m_pressPoint = press->position();
    } else if (watched == m_pages && event->type() == QEvent::MouseButtonRelease && m_pressed) {
        m_pressed = false;
        const auto* release = static_cast<QMouseEvent*>(event);
        // A press that did not turn into a drag is a tap on the page shown.
        if ((release->position() - m_pressPoint).manhattanLength() <
            QApplication::startDragDistance()) {
            openBanner(m_pages->currentIndex());
        }
    }
    // Events are only watched, never consumed, so the page view still gets them for swiping.
    return QWidget::eventFilter(watched, event);
}

void Carousel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_shimmer->setGeometry(rect());
}

void Carousel::paintEvent(QPaintEvent*) {
    if (m_shownMedia.isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset one pixel at each side and two at the bottom, so the shadow, shifted down 1.5, stays
    // inside the widget.
    const QRectF surface = QRectF(rect()).adjusted(1, 0, -1, -2);
    QPainterPath shadow;
    shadow.addRoundedRect(surface.translated(0, 1.5), kSurfaceRadius, kSurfaceRadius);
    painter.fillPath(shadow, QColor(0, 0, 0, 30));
    QPainterPath card;
    card.addRoundedRect(surface, kSurfaceRadius, kSurfaceRadius);
    painter.fillPath(card, AppTheme::current().cardColor);
}

} // namespace velora
