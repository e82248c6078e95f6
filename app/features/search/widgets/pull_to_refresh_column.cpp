/*
 * A scroll column that emits refreshRequested when the left button is pressed while the column is
 * scrolled to the top and then dragged down kPullDistance or more. The three members carry state
 * from press to move to release, and refreshRequested fires at most once per press. Every event is
 * passed on unchanged, so scrolling and clicks inside work as usual.
 */
#include "features/search/widgets/pull_to_refresh_column.h"

#include <QMouseEvent>
#include <QScrollBar>

namespace velora {

PullToRefreshColumn::PullToRefreshColumn(int spacing, QWidget* parent)
    : VerticalScrollColumn(spacing, parent) {
    // Presses that nothing inside takes travel up to the viewport.
    viewport()->installEventFilter(this);
}

bool PullToRefreshColumn::eventFilter(QObject* watched, QEvent* event) {
    if (watched != viewport()) {
        return VerticalScrollColumn::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A pull can start only with the left button and only when the column is already at its
        // top.
        m_pulling = mouse->button() == Qt::LeftButton &&
                    verticalScrollBar()->value() == verticalScrollBar()->minimum();
        m_fired = false;
        // The global position is mapped into the viewport, so the press and move heights use the
        // same coordinates.
        m_pressY = viewport()->mapFromGlobal(mouse->globalPosition().toPoint()).y();
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const int y = viewport()->mapFromGlobal(mouse->globalPosition().toPoint()).y();
        // m_fired stops a long drag from emitting again until the next press.
        if (m_pulling && !m_fired && y - m_pressY >= kPullDistance) {
            m_fired = true;
            Q_EMIT refreshRequested();
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        m_pulling = false;
        break;
    default:
        break;
    }
    // The event is never consumed here; the base class still gets it.
    return VerticalScrollColumn::eventFilter(watched, event);
}

} // namespace velora
