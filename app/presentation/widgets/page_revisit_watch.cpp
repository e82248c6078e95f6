/*
 * Tracks the navigator that holds a watched widget, looking it up again whenever the widget
 * changes parent or is shown. On each stack change it marks the holding page as covered when
 * another page is on top, and emits revisited the first time that page is on top again. It is a
 * child of the watched widget, so it is deleted with it.
 */
#include "presentation/widgets/page_revisit_watch.h"

#include "core/ui/navigator.h"

#include <QEvent>
#include <QWidget>

namespace velora {

PageRevisitWatch::PageRevisitWatch(QWidget* watched)
    : QObject(watched)
    , m_watched(watched) {
    // The navigator is known once the widget sits in a page.
    watched->installEventFilter(this);
    follow();
}

bool PageRevisitWatch::eventFilter(QObject* object, QEvent* event) {
    if (object == m_watched &&
        (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)) {
        follow();
    }
    return false;
}

void PageRevisitWatch::follow() {
    Navigator* navigator = Navigator::of(m_watched);
    if (!navigator || navigator == m_navigator) {
        return;
    }
    if (m_navigator) {
        disconnect(m_navigator, nullptr, this, nullptr);
    }
    m_navigator = navigator;
    connect(navigator, &Navigator::stackChanged, this, &PageRevisitWatch::stackChanged);
    // Switching navigators clears the cover mark, so a cover seen in the old navigator never fires
    // in the new one.
    m_covered = false;
}

QWidget* PageRevisitWatch::page() const {
    if (!m_navigator) {
        return nullptr;
    }
    for (QWidget* entry : m_navigator->entryWidgets()) {
        // The holding page is the stack entry that is the widget itself or contains it.
        if (entry == m_watched || entry->isAncestorOf(m_watched)) {
            return entry;
        }
    }
    return nullptr;
}

void PageRevisitWatch::stackChanged() {
    QWidget* holder = page();
    // While the widget is not inside any entry, stack changes leave the cover mark alone.
    if (!holder) {
        return;
    }
    const bool onTop = m_navigator->topPage() == holder;
    if (!onTop) {
        m_covered = true;
        return;
    }
    if (m_covered) {
        m_covered = false;
        Q_EMIT revisited();
    }
}

} // namespace velora
