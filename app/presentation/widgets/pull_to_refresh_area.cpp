#include "presentation/widgets/pull_to_refresh_area.h"

#include "core/async/fire_and_forget.h"
#include "presentation/widgets/progress_spinner.h"

#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

namespace velora {

PullToRefreshArea::PullToRefreshArea(Refresh refresh, QWidget* parent)
    : QScrollArea(parent)
    , m_refresh(std::move(refresh)) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_indicator = new ProgressSpinner(this);
    m_indicator->hide();
}

void PullToRefreshArea::setIndicatorColor(const QColor& color) {
    m_indicator->setColor(color);
}

void PullToRefreshArea::refresh() {
    if (m_refreshing || !m_refresh) {
        return;
    }
    m_refreshing = true;
    m_indicator->show();
    m_indicator->raise();
    placeIndicator();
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

void PullToRefreshArea::pulledBy(int distance) {
    m_pull = std::max(0, m_pull + distance);
    if (m_pull >= kPullDistance) {
        m_pull = 0;
        refresh();
    }
}

bool PullToRefreshArea::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        m_dragStartY = verticalScrollBar()->value() == verticalScrollBar()->minimum()
                           ? qRound(mouse->position().y())
                           : -1;
        m_pull = 0;
        break;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (m_dragStartY >= 0 && (mouse->buttons() & Qt::LeftButton) &&
            qRound(mouse->position().y()) - m_dragStartY >= kPullDistance) {
            m_dragStartY = -1;
            refresh();
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        m_dragStartY = -1;
        break;
    default:
        break;
    }
    return QScrollArea::viewportEvent(event);
}

void PullToRefreshArea::wheelEvent(QWheelEvent* event) {
    const bool atTop = verticalScrollBar()->value() == verticalScrollBar()->minimum();
    const int upwards = event->angleDelta().y();
    if (atTop && upwards > 0) {
        // One notch of a wheel is 120; two notches past the top make a pull.
        pulledBy(upwards * kPullDistance / 240);
        event->accept();
        return;
    }
    m_pull = 0;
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
