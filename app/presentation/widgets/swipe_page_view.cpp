/*
 * Holds one lazily built widget per page and places the pages side by side from a fractional
 * position: page i sits at (i - position) times the width. Only the pages at the floor and the
 * ceiling of the position are built and shown. Drags, the wheel, keys and animations all end in
 * setPosition, which clamps the position, lays the pages out and notifies. The index of the page
 * being settled on is kept separately and reported through currentIndexChanged. When a turn
 * finishes or a jump lands, every page other than the current one is discarded unless it is marked
 * keep-alive.
 */
#include "presentation/widgets/swipe_page_view.h"

#include "presentation/widgets/tab_controller.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace velora {

namespace {
constexpr int kWheelNotch = 120;

// The page is hidden and detached at once but deleted later, so a page whose own event or slot led
// here is not destroyed while that code is still running.
void discard(QWidget* page) {
    page->hide();
    page->setParent(nullptr);
    page->deleteLater();
}
} // namespace

SwipePageView::SwipePageView(QWidget* parent)
    : QWidget(parent) {
    // A container: the arrow keys reach it from the controls on its pages.
    setFocusPolicy(Qt::NoFocus);
    // The animation moves only the position. When it finishes, the position is set exactly to the
    // index and the pages left off screen are dropped.
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(kAnimationMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setPosition(value.toReal()); });
    connect(m_animation, &QVariantAnimation::finished, this, [this]() {
        setPosition(m_index);
        dropPagesOffScreen();
    });
}

SwipePageView::~SwipePageView() = default;

// Any turn in progress is stopped first so that no frame lays out the old pages. Each old page
// that still exists is discarded (the QPointer becomes null for a page deleted elsewhere), and the
// view starts with one empty slot per builder. layoutPages then builds only the pages at the
// initial index.
void SwipePageView::setPages(QList<PageBuilder> builders, int initialIndex) {
    m_animation->stop();
    for (const QPointer<QWidget>& page : m_pages) {
        if (page) {
            discard(page);
        }
    }
    m_builders.assign(builders.begin(), builders.end());
    m_pages.assign(m_builders.size(), nullptr);
    m_index = clampIndex(initialIndex);
    m_position = m_index;
    layoutPages();
}

QWidget* SwipePageView::page(int index) const {
    if (index < 0 || index >= count()) {
        return nullptr;
    }
    return m_pages[static_cast<std::size_t>(index)].data();
}

bool SwipePageView::isAnimating() const {
    return m_animation->state() == QAbstractAnimation::Running;
}

int SwipePageView::clampIndex(int index) const {
    // With no pages the index is 0. Otherwise, for example, 7 in a three-page view becomes 2 and
    // -1 becomes 0.
    return count() == 0 ? 0 : std::clamp(index, 0, count() - 1);
}

void SwipePageView::setIndex(int index) {
    // Only a real change is reported. When the height follows the page, the layout is asked again
    // because the new current page sets the minimum height.
    if (index == m_index) {
        return;
    }
    m_index = index;
    if (m_heightFollowsPage) {
        updateGeometry();
    }
    Q_EMIT currentIndexChanged(m_index);
}

void SwipePageView::setHeightFollowsPage(bool follow) {
    m_heightFollowsPage = follow;
    updateGeometry();
}

QSize SwipePageView::minimumSizeHint() const {
    QSize size = QWidget::minimumSizeHint();
    // The base minimum height is raised to the current page's own only while following is on and
    // that page is built.
    if (!m_heightFollowsPage || m_index < 0 || m_index >= count()) {
        return size;
    }
    if (const QWidget* current = m_pages[static_cast<std::size_t>(m_index)]) {
        size.setHeight(std::max(size.height(), current->minimumSizeHint().height()));
    }
    return size;
}

bool SwipePageView::eventFilter(QObject* watched, QEvent* event) {
    // The current page grew or shrank (a message under a field): the view follows it.
    if (m_heightFollowsPage && event->type() == QEvent::LayoutRequest && m_index >= 0 &&
        m_index < count() && watched == m_pages[static_cast<std::size_t>(m_index)]) {
        updateGeometry();
    }
    // The event is never consumed here, so the page still handles its own layout request.
    return QWidget::eventFilter(watched, event);
}

void SwipePageView::setTurnAnimation(int durationMs, const QEasingCurve& curve) {
    m_animation->setDuration(durationMs);
    m_animation->setEasingCurve(curve);
}

void SwipePageView::animateToPage(int index) {
    const int target = clampIndex(index);
    // The index changes before the animation starts, so listeners learn of the new page while it
    // is still sliding in.
    setIndex(target);
    m_animation->stop();
    // Both sides are offset by 1 because qFuzzyCompare is unreliable when a value is 0, as on the
    // first page. If the view is already at the target, it settles at once without animating.
    if (qFuzzyCompare(m_position + 1, target + 1)) {
        setPosition(target);
        dropPagesOffScreen();
        return;
    }
    m_animation->setStartValue(m_position);
    m_animation->setEndValue(static_cast<qreal>(target));
    m_animation->start();
}

// Works like animateToPage without motion: it stops any turn, lands on the clamped page and drops
// the others.
void SwipePageView::jumpToPage(int index) {
    m_animation->stop();
    const int target = clampIndex(index);
    setIndex(target);
    setPosition(target);
    dropPagesOffScreen();
}

// The old controller's connections are cut in both directions so it no longer drives or follows
// this view. The view first jumps to the new controller's index. After that, controller changes
// animate the view, and the view's index changes feed back through animateTo. animateTo ignores an
// unchanged index, which ends the round trip.
void SwipePageView::setTabController(TabController* controller) {
    if (m_controller) {
        disconnect(m_controller, nullptr, this, nullptr);
        disconnect(this, nullptr, m_controller, nullptr);
    }
    m_controller = controller;
    if (!controller) {
        return;
    }
    jumpToPage(controller->index());
    connect(controller, &TabController::indexChanged, this, &SwipePageView::animateToPage);
    connect(this, &SwipePageView::currentIndexChanged, controller, &TabController::animateTo);
}

void SwipePageView::setPosition(qreal position) {
    // The position is clamped to the range 0 to count-1, which is 0 to 0 with no pages, so a drag
    // past the first or last page stops at the edge.
    const qreal last = std::max(0, count() - 1);
    m_position = std::clamp(position, 0.0, last);
    layoutPages();
    Q_EMIT positionChanged(m_position);
}

void SwipePageView::ensureBuilt(int index) {
    if (index < 0 || index >= count()) {
        return;
    }
    // This is a reference into the slot vector, so a newly built page is stored in place.
    QPointer<QWidget>& slot = m_pages[static_cast<std::size_t>(index)];
    if (slot) {
        return;
    }
    // The builder is called only while the slot is empty. The view becomes the page's parent and
    // watches it for layout requests, which matter when the height follows the page.
    QWidget* page = m_builders[static_cast<std::size_t>(index)]();
    page->setParent(this);
    page->installEventFilter(this);
    slot = page;
    if (m_heightFollowsPage && index == m_index) {
        updateGeometry();
    }
}

void SwipePageView::layoutPages() {
    // For example, position 1.3 shows pages 1 and 2 at x = -0.3w and 0.7w. A whole position such
    // as 2.0 gives low = high = 2, so one page is shown at x = 0.
    const int low = static_cast<int>(std::floor(m_position));
    const int high = static_cast<int>(std::ceil(m_position));
    ensureBuilt(low);
    ensureBuilt(high);
    for (int i = 0; i < count(); ++i) {
        QWidget* page = m_pages[static_cast<std::size_t>(i)];
        if (!page) {
            continue;
        }
        const bool onScreen = i == low || i == high;
        if (onScreen) {
            const int x = static_cast<int>(std::lround((i - m_position) * width()));
            page->setGeometry(x, 0, width(), height());
        }
        // Kept-alive pages that are not next to the position stay built but hidden.
        page->setVisible(onScreen);
    }
}

void SwipePageView::dropPagesOffScreen() {
    for (int i = 0; i < count(); ++i) {
        QPointer<QWidget>& slot = m_pages[static_cast<std::size_t>(i)];
        // In this pass the current page and empty slots are left as they are.
        if (i == m_index || !slot) {
            continue;
        }
        if (!slot->property(kKeepAliveProperty).toBool()) {
            discard(slot);
            slot = nullptr;
        }
    }
}

void SwipePageView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutPages();
}

void SwipePageView::mousePressEvent(QMouseEvent* event) {
    // Presses that reach the view are those no page control took for itself.
    if (event->button() != Qt::LeftButton || count() == 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Stopping the animation freezes the view where it is, so a drag can pick up a page mid-turn.
    // m_pressPosition stores that fractional position as the drag's origin.
    m_animation->stop();
    m_pressed = true;
    m_dragging = false;
    m_pressPoint = event->position();
    m_pressPosition = m_position;
    event->accept();
}

void SwipePageView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressed || width() == 0) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPointF delta = event->position() - m_pressPoint;
    // A drag begins only after the pointer has moved the platform's drag distance, and more
    // sideways than up or down, so taps and vertical scrolls inside pages do not turn them.
    if (!m_dragging && std::abs(delta.x()) >= QApplication::startDragDistance() &&
        std::abs(delta.x()) > std::abs(delta.y())) {
        m_dragging = true;
    }
    if (m_dragging) {
        // A drag to the right across the full width lowers the position by 1. For example, at
        // width 400 a drag of +100 from position 2 gives 1.75.
        setPosition(m_pressPosition - delta.x() / width());
    }
    event->accept();
}

void SwipePageView::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    if (!m_dragging) {
        animateToPage(m_index); // settle whatever an interrupted animation left
        return;
    }
    m_dragging = false;
    const qreal moved = m_position - m_pressPosition;
    // The target is counted from the page where the drag began. A move of at least 0.15 of the
    // width turns at least one page, and a longer one turns by the rounded distance. For example,
    // starting at 2: moved 0.2 gives 3, moved 1.6 gives 4, and moved -0.1 stays at 2.
    const int start = static_cast<int>(std::lround(m_pressPosition));
    int target = start;
    if (moved >= kTurnThreshold) {
        target = start + std::max(1, static_cast<int>(std::lround(moved)));
    } else if (moved <= -kTurnThreshold) {
        target = start - std::max(1, static_cast<int>(std::lround(-moved)));
    }
    animateToPage(target);
    event->accept();
}

void SwipePageView::wheelEvent(QWheelEvent* event) {
    const QPoint angle = event->angleDelta();
    int delta = angle.x();
    // The vertical delta is used only when it is enabled and larger than the horizontal one.
    // Otherwise a mostly vertical scroll reads x, often 0, and is ignored so the parent receives
    // it.
    if (m_verticalWheel && std::abs(angle.y()) > std::abs(angle.x())) {
        delta = angle.y();
    }
    if (delta == 0) {
        event->ignore();
        return;
    }
    // Deltas add up to one notch of 120 before a page turns, so devices that send small smooth
    // steps still turn one page per notch. The sum resets after each turn.
    m_wheelAccumulator += delta;
    if (std::abs(m_wheelAccumulator) >= kWheelNotch) {
        // Turning the wheel away from you (negative) moves on to the next page.
        const int step = m_wheelAccumulator < 0 ? 1 : -1;
        m_wheelAccumulator = 0;
        animateToPage(m_index + step);
    }
    event->accept();
}

void SwipePageView::keyPressEvent(QKeyEvent* event) {
    // Right and Page Down go forward; Left and Page Up go back. animateToPage clamps, so at either
    // end these keys are still accepted but the page stays where it is.
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_PageDown:
        animateToPage(m_index + 1);
        break;
    case Qt::Key_Left:
    case Qt::Key_PageUp:
        animateToPage(m_index - 1);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

} // namespace velora
