/*
 * A scroll area that owns its content widget and emits refreshRequested when the user pulls at the
 * top, by a left-button drag on any widget inside the content or by upward wheel turns over the
 * viewport. It only asks: the owner runs the refresh and calls setRefreshing to show and hide the
 * spinner at the top centre.
 */
#include "presentation/widgets/refresh_scroll_area.h"

#include "presentation/widgets/progress_spinner.h"

#include <QChildEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace velora {

RefreshScrollArea::RefreshScrollArea(QWidget* parent)
    : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("refreshContent"));
    m_content->setAutoFillBackground(false);
    setWidget(m_content);
    viewport()->setAutoFillBackground(false);
    // Widgets added to the content later are picked up through ChildAdded in eventFilter.
    watch(m_content);
    m_indicator = new ProgressSpinner(this);
    m_indicator->setObjectName(QStringLiteral("refreshIndicator"));
    m_indicator->hide();
}

void RefreshScrollArea::setRefreshing(bool refreshing) {
    m_refreshing = refreshing;
    m_indicator->setVisible(refreshing);
    if (refreshing) {
        placeIndicator();
        m_indicator->raise();
    }
}

void RefreshScrollArea::placeIndicator() {
    constexpr int kTopGap = 16;
    // Uses the spinner's current width, fixed by its size hint; e.g. an area 400 wide puts a
    // 36-wide spinner at x 182.
    m_indicator->move((width() - m_indicator->width()) / 2, kTopGap);
}

void RefreshScrollArea::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    placeIndicator();
}

void RefreshScrollArea::watch(QObject* object) {
    if (!object->isWidgetType()) {
        return;
    }
    object->installEventFilter(this);
    for (QObject* child : object->children()) {
        watch(child);
    }
}

bool RefreshScrollArea::atTop() const {
    return verticalScrollBar()->value() == verticalScrollBar()->minimum();
}

bool RefreshScrollArea::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ChildAdded:
        watch(static_cast<QChildEvent*>(event)->child());
        break;
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_dragging = true;
            // Each press allows a single pull, because m_pulled blocks further emits until the
            // next press.
            m_pulled = false;
            m_dragStartY = mouse->globalPosition().toPoint().y();
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Only the downward distance from the press counts, in global coordinates, and the view
        // must be at the top at the moment of the move.
        if (m_dragging && !m_pulled && atTop() &&
            mouse->globalPosition().toPoint().y() - m_dragStartY >= kPullDistance) {
            m_pulled = true;
            Q_EMIT refreshRequested();
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        m_dragging = false;
        break;
    default:
        break;
    }
    return QScrollArea::eventFilter(watched, event);
}

bool RefreshScrollArea::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const int up = wheel->angleDelta().y();
        // Units add up only while turning upward at the top: two 120-unit notches reach 240 and
        // emit, and anything else resets the count.
        if (up > 0 && atTop()) {
            m_wheelPull += up;
            if (m_wheelPull >= kPullWheelAngle) {
                m_wheelPull = 0;
                Q_EMIT refreshRequested();
            }
        } else {
            m_wheelPull = 0;
        }
    }
    // The event always goes on to the base class, so wheel scrolling works as usual.
    return QScrollArea::viewportEvent(event);
}

} // namespace velora
