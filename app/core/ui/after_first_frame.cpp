#include "core/ui/after_first_frame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace velora {

AfterFirstFrame::AfterFirstFrame(QWidget* view, std::function<void()> work)
    : QObject(view)
    , m_view(view)
    , m_work(std::move(work)) {
    // Watched application-wide: a view covered by its screens gets no paint of its own.
    QCoreApplication::instance()->installEventFilter(this);
}

void AfterFirstFrame::run(QWidget* view, std::function<void()> work) {
    new AfterFirstFrame(view, std::move(work));
}

bool AfterFirstFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Paint || m_painted) {
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && (widget == m_view || m_view->isAncestorOf(widget))) {
        m_painted = true;
        QCoreApplication::instance()->removeEventFilter(this);
        // The children paint after the view in the same pass: the work waits for the next turn.
        QTimer::singleShot(0, this, [this] {
            m_work();
            deleteLater();
        });
    }
    return false;
}

} // namespace velora
