/*
 * Wires four shortcuts on the reader widget to spread turns and pane scrolling, and keeps them
 * enabled only while the spread is shown and the drawer is hidden. Left and Right call the turn
 * callback directly. PageUp and PageDown first try to scroll one of the panes the callback
 * supplies and turn only when none can move that way. An event filter on the drawer checks the
 * enabled state again each time the drawer is shown or hidden.
 */
#include "features/book/book_content/widgets/spread_turn_keys.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QScrollBar>
#include <QShortcut>
#include <QWidget>
#include <algorithm>

namespace velora {

namespace {

// A pane counts only while it is visible and its vertical bar is enabled and not yet at its end in
// that direction; e.g. direction 1 with value 300 and maximum 300 answers false.
bool canScrollToward(const QAbstractScrollArea* pane, int direction) {
    const QScrollBar* bar = pane->verticalScrollBar();
    return pane->isVisible() && bar->isEnabled() &&
           (direction > 0 ? bar->value() < bar->maximum() : bar->value() > bar->minimum());
}

} // namespace

SpreadTurnKeys::SpreadTurnKeys(QWidget* reader, QWidget* drawer, Panes panes, Turn turn)
    : QObject(reader)
    , m_drawer(drawer)
    , m_panes(std::move(panes))
    , m_turn(std::move(turn)) {
    // Left and Right turn at once, without asking whether any pane could scroll.
    addKey(Qt::Key_Left, [this] { m_turn(-1); });
    addKey(Qt::Key_Right, [this] { m_turn(1); });
    addKey(Qt::Key_PageUp, [this] { pageKey(-1); });
    addKey(Qt::Key_PageDown, [this] { pageKey(1); });
    // Watching the drawer's Show and Hide events turns the keys off as soon as the drawer opens
    // and on again when it closes.
    m_drawer->installEventFilter(this);
    // The keys start disabled, because m_spreadShown stays false until setSpreadShown(true).
    updateEnabled();
}

void SpreadTurnKeys::addKey(int key, std::function<void()> action) {
    // Each shortcut belongs to the reader, and WidgetWithChildrenShortcut makes it fire while the
    // focus is anywhere inside the reader; auto-repeat lets a held key keep scrolling or turning.
    auto* shortcut = new QShortcut(QKeySequence(key), parent());
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    shortcut->setAutoRepeat(true);
    connect(shortcut, &QShortcut::activated, this, std::move(action));
    m_shortcuts.append(shortcut);
}

void SpreadTurnKeys::setSpreadShown(bool shown) {
    m_spreadShown = shown;
    updateEnabled();
}

bool SpreadTurnKeys::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_drawer && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        updateEnabled();
    }
    return QObject::eventFilter(watched, event);
}

void SpreadTurnKeys::updateEnabled() {
    // The drawer closed, not merely hidden with the reader beneath another page.
    const bool enabled = m_spreadShown && m_drawer->isHidden();
    for (QShortcut* shortcut : std::as_const(m_shortcuts)) {
        shortcut->setEnabled(enabled);
    }
}

void SpreadTurnKeys::pageKey(int direction) {
    QList<QAbstractScrollArea*> panes = m_panes();
    // For PageUp the panes are tried last to first, so scrolling up reaches the later pane before
    // the earlier one.
    if (direction < 0) {
        std::reverse(panes.begin(), panes.end());
    }
    // The pane the student is in first, as on every other page.
    const QWidget* focus = QApplication::focusWidget();
    // stable_partition moves the pane that is, or holds, the focus widget to the front and keeps
    // the other panes in order; e.g. panes [A, B] with focus in B under PageDown are tried as [B,
    // A]. With no focus widget the order is unchanged.
    std::stable_partition(panes.begin(), panes.end(), [focus](const QAbstractScrollArea* pane) {
        return focus && (pane == focus || pane->isAncestorOf(focus));
    });
    for (QAbstractScrollArea* pane : std::as_const(panes)) {
        if (canScrollToward(pane, direction)) {
            pane->verticalScrollBar()->triggerAction(direction > 0
                                                         ? QAbstractSlider::SliderPageStepAdd
                                                         : QAbstractSlider::SliderPageStepSub);
            return;
        }
    }
    // Reached only when no pane can scroll further that way, and also when the pane list is empty.
    m_turn(direction);
}

} // namespace velora
