/*
 * Coalesces frame requests into one queued draw, painted on screen when visible or rendered into
 * an offscreen pixmap otherwise. Each paint pass is reported once through frameDrawn, deferred to
 * the event loop so children have painted too. Focus entering the view moves to its first
 * tab-focusable descendant.
 */
#include "engine_view.h"

#include "engine_log.h"

#include <QFocusEvent>
#include <QPixmap>
#include <QTimer>

namespace velora::engine {

EngineView::EngineView(const QSize& size) {
    setObjectName(QStringLiteral("velora_engine_view"));
    resize(size);
    // The module's screens fill the view; they paint their own backgrounds.
    setFocusPolicy(Qt::StrongFocus);
}

void EngineView::requestFrame() {
    // Requests made before the queued draw runs merge: three calls give one draw.
    if (m_frameRequested) {
        return;
    }
    m_frameRequested = true;
    QTimer::singleShot(0, this, &EngineView::drawRequestedFrame);
}

void EngineView::drawRequestedFrame() {
    // Cleared first, so a request made during this draw queues another.
    m_frameRequested = false;
    if (isVisible()) {
        repaint();
        return;
    }
    // The pixmap is in device pixels: an 800x600 view at ratio 1.5 gives 1200x900. render() still
    // runs paintEvent, so frameDrawn fires for offscreen frames too.
    QPixmap offscreen(size() * devicePixelRatioF());
    offscreen.setDevicePixelRatio(devicePixelRatioF());
    render(&offscreen);
}

void EngineView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    QWidget* next = nextInFocusChain();
    // Stops once the chain wraps back to the view or leaves its descendants; if nothing qualifies,
    // the view keeps the focus.
    while (next != this && isAncestorOf(next)) {
        if ((next->focusPolicy() & Qt::TabFocus) && next->isEnabled() && next->isVisibleTo(this)) {
            next->setFocus(event->reason());
            return;
        }
        next = next->nextInFocusChain();
    }
}

void EngineView::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // Children paint after the view in the same pass: report once the pass is over.
    if (m_frameReportPending) {
        // Many paintEvents in one pass yield a single report.
        return;
    }
    m_frameReportPending = true;
    QTimer::singleShot(0, this, [this] {
        m_frameReportPending = false;
        qCDebug(lcEngine) << "frame drawn" << (isVisible() ? "on screen" : "off screen");
        emit frameDrawn();
    });
}

} // namespace velora::engine
