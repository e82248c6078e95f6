/*
 * Turns a downward drag, or an upward wheel turn at the top of the area, into one run of an
 * asynchronous refresh callback, with a spinner over the top centre while it runs. Event filters
 * on the viewport and every widget under it pass mouse events to followDrag, and wheelEvent counts
 * wheel units. Both paths end in refresh(), which m_refreshing keeps from overlapping and which
 * the finished coroutine clears.
 */
#include "presentation/widgets/pull_to_refresh_area.h"

#include "core/async/fire_and_forget.h"
#include "presentation/widgets/progress_spinner.h"

#include <QChildEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

namespace velora {

PullToRefreshArea::PullToRefreshArea(QWidget* parent)
    : PullToRefreshArea(Refresh{}, parent) {}

PullToRefreshArea::PullToRefreshArea(Refresh refresh, QWidget* parent)
    : QScrollArea(parent)
    , m_refresh(std::move(refresh)) {
    setFrameShape(QFrame::NoFrame);
    // A container: Tab goes to the controls in it, which it scrolls into view.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_indicator = new ProgressSpinner(this);
    m_indicator->hide();
    // Every upward notch at the top restarts this timer, and m_wheelPullSpent is cleared only
    // after kWheelRestMs without one, so one continuous turn refreshes once.
    m_wheelRest = new QTimer(this);
    m_wheelRest->setSingleShot(true);
    m_wheelRest->setInterval(kWheelRestMs);
    connect(m_wheelRest, &QTimer::timeout, this, [this]() { m_wheelPullSpent = false; });
    // Watching the viewport also catches the content widget set later, which arrives as a
    // ChildAdded event on it.
    watch(viewport());
}

void PullToRefreshArea::setRefresh(Refresh refresh) {
    m_refresh = std::move(refresh);
}

void PullToRefreshArea::setIndicatorColor(const QColor& color) {
    m_indicator->setColor(color);
}

void PullToRefreshArea::refresh() {
    // Without a callback nothing runs and the spinner never shows.
    if (m_refreshing || !m_refresh) {
        return;
    }
    m_refreshing = true;
    m_indicator->show();
    m_indicator->raise();
    placeIndicator();
    // The coroutine gets its own copy of the callback and a QPointer, so a setRefresh during the
    // await leaves the running call alone, and members are touched only if the area still exists.
    fireAndForget([](QPointer<PullToRefreshArea> self, Refresh run) -> QCoro::Task<> {
        try {
            co_await run();
        } catch (...) {
            // The refresh reports its own failures; the indicator must close anyway.
        }
        if (self) {
            self->m_refreshing = false;
            self->m_indicator->hide();
            Q_EMIT self->refreshFinished();
        }
    }(QPointer<PullToRefreshArea>(this), m_refresh));
}

bool PullToRefreshArea::atTop() const {
    return verticalScrollBar()->value() == verticalScrollBar()->minimum();
}

void PullToRefreshArea::watch(QObject* object) {
    if (!object->isWidgetType()) {
        return;
    }
    object->installEventFilter(this);
    for (QObject* child : object->children()) {
        watch(child);
    }
}

bool PullToRefreshArea::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ChildAdded) {
        watch(static_cast<QChildEvent*>(event)->child());
    } else {
        followDrag(event);
    }
    return QScrollArea::eventFilter(watched, event);
}

void PullToRefreshArea::followDrag(QEvent* event) {
    // An ignored press travels up to each parent: every copy starts the same drag.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            // A press made below the top records no start, so a drag that begins mid-list never
            // pulls.
            m_dragStart = atTop() ? std::optional(mouse->globalPosition().toPoint()) : std::nullopt;
        }
        break;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (!m_dragStart || !(mouse->buttons() & Qt::LeftButton)) {
            break;
        }
        const QPoint moved = mouse->globalPosition().toPoint() - *m_dragStart;
        // A sideways swipe (a carousel, a row of cards) is not a pull.
        if (moved.y() >= kPullDistance && moved.y() > std::abs(moved.x())) {
            // With the start cleared, the rest of this drag does nothing until the next press.
            m_dragStart.reset();
            refresh();
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        m_dragStart.reset();
        break;
    default:
        break;
    }
}

void PullToRefreshArea::wheelEvent(QWheelEvent* event) {
    const int upwards = event->angleDelta().y();
    if (atTop() && upwards > 0) {
        // Every notch of the turn, also those after its pull, keeps the turn going.
        m_wheelRest->start();
        if (!m_wheelPullSpent) {
            // With 120 units per notch, the second notch reaches kPullWheelAngle.
            m_wheelPull += upwards;
        }
        if (m_wheelPull >= kPullWheelAngle) {
            m_wheelPull = 0;
            m_wheelPullSpent = true;
            refresh();
        }
        // Accepted, the event neither scrolls nor travels on to the parent.
        event->accept();
        return;
    }
    // Any turn away from the top or downwards drops a partial pull.
    m_wheelPull = 0;
    QScrollArea::wheelEvent(event);
}

void PullToRefreshArea::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    placeIndicator();
}

void PullToRefreshArea::placeIndicator() {
    const QSize size = m_indicator->sizeHint();
    m_indicator->setGeometry((width() - size.width()) / 2, 16, size.width(), size.height());
}

} // namespace velora
