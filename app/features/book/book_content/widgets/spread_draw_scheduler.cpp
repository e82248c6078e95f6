/*
 * Paces page drawing with two zero-interval single-shot timers and one posted event.
 * drawShownSpread draws one page and, while pages remain, arms a timer whose timeout emits
 * shownPageDrawn so the owner calls again. drawAheadAfterPaint stops any drawing ahead and posts a
 * low-priority event; handling it emits painted and starts the ahead timer. That timer calls the
 * ahead step once per turn until the step answers false.
 */
#include "features/book/book_content/widgets/spread_draw_scheduler.h"

#include <QCoreApplication>
#include <QTimer>

namespace velora {

namespace {

// Single shot with interval 0: the timeout comes once, on a later pass of the event loop, and
// start() while it is pending restarts it rather than queueing a second timeout.
QTimer* nextTurnTimer(QObject* parent) {
    auto* timer = new QTimer(parent);
    timer->setSingleShot(true);
    timer->setInterval(0);
    return timer;
}

} // namespace

SpreadDrawScheduler::SpreadDrawScheduler(Step drawShownPage, Step drawPageAhead, QObject* parent)
    : QObject(parent)
    , m_drawShownPage(std::move(drawShownPage))
    , m_drawPageAhead(std::move(drawPageAhead))
    , m_shownTimer(nextTurnTimer(this))
    , m_aheadTimer(nextTurnTimer(this)) {
    connect(m_shownTimer, &QTimer::timeout, this, &SpreadDrawScheduler::shownPageDrawn);
    connect(m_aheadTimer, &QTimer::timeout, this, &SpreadDrawScheduler::drawNextAhead);
}

bool SpreadDrawScheduler::drawShownSpread() {
    if (!m_drawShownPage()) {
        return true;
    }
    m_shownTimer->start();
    return false;
}

void SpreadDrawScheduler::drawAheadAfterPaint() {
    // Posted below the priority of the window's paint request, so the turn just made is on the
    // screen before the next spread is drawn ahead.
    m_aheadTimer->stop();
    // Only one painted event waits at a time; a later request while it is queued reuses it instead
    // of posting another.
    if (!m_paintedPosted) {
        m_paintedPosted = true;
        QCoreApplication::postEvent(this, new QEvent(kPaintedEvent), Qt::LowEventPriority - 1);
    }
}

// The flag is cleared before painted() is emitted, so a drawAheadAfterPaint called from a
// painted() handler posts a fresh event.
bool SpreadDrawScheduler::event(QEvent* event) {
    if (event->type() == kPaintedEvent) {
        m_paintedPosted = false;
        Q_EMIT painted();
        m_aheadTimer->start();
        return true;
    }
    return QObject::event(event);
}

// The timer is started again only while the step reports that it drew a page, so pages ahead are
// drawn one per turn until none are left.
void SpreadDrawScheduler::drawNextAhead() {
    if (m_drawPageAhead()) {
        m_aheadTimer->start();
    }
}

} // namespace velora
