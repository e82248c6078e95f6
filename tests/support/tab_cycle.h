#pragma once

#include "presentation/widgets/focus_ring.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace velora::test {

// A Tab stop as a failure message names it: class, object name and accessible name.
inline QString describeStop(const QWidget* widget) {
    if (!widget) {
        return QStringLiteral("nothing");
    }
    QString text = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty()) {
        text += QStringLiteral(" #") + widget->objectName();
    }
    if (QAccessibleInterface* access =
            QAccessible::queryAccessibleInterface(const_cast<QWidget*>(widget))) {
        const QString name = access->text(QAccessible::Name);
        if (!name.isEmpty()) {
            text += QStringLiteral(" \"%1\"").arg(name.left(40));
        }
    }
    return text;
}

// Whether assistive technology announces this role as something to operate (a button, a field,
// a tab...), not as a pane or window that holds such things.
inline bool isControlRole(QAccessible::Role role) {
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::Dial:
    case QAccessible::PageTab:
    case QAccessible::Link:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::ButtonDropGrid:
    case QAccessible::MenuItem:
    case QAccessible::ListItem:
    case QAccessible::Table:
    case QAccessible::List:
    case QAccessible::Cell:
        return true;
    default:
        return false;
    }
}

// Why the Tab stop `stop` is no visible control of `window`, or "" when it is: the window or a
// container holding the focus, a stop that does not show, or one without the focus ring.
inline QString invisibleStopReason(QWidget* window, const FocusRing& ring, QWidget* stop) {
    if (!stop || stop == window || !window->isAncestorOf(stop)) {
        return QStringLiteral("the focus is on %1, not on a control of the window")
            .arg(describeStop(stop));
    }
    if (!stop->isVisible() || stop->visibleRegion().isEmpty()) {
        return QStringLiteral("%1 has the focus but does not show").arg(describeStop(stop));
    }
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(stop);
    if (!access || !isControlRole(access->role())) {
        return QStringLiteral("%1 takes the focus but is no control (role %2)")
            .arg(describeStop(stop))
            .arg(access ? int(access->role()) : -1);
    }
    // Scrolled into view: whole inside every scroll area it fits in.
    for (QWidget* w = stop->parentWidget(); w && w != window; w = w->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(w);
        if (!area || !area->viewport()->isAncestorOf(stop)) {
            continue;
        }
        const QWidget* viewport = area->viewport();
        const QRect inViewport(stop->mapTo(viewport, QPoint(0, 0)), stop->size());
        const bool fits =
            stop->width() <= viewport->width() && stop->height() <= viewport->height();
        if (fits && !viewport->rect().contains(inViewport)) {
            return QStringLiteral("%1 has the focus but is partly scrolled out of %2")
                .arg(describeStop(stop), describeStop(area));
        }
    }
    if (ring.target() != stop || ring.ringRect().isEmpty() || !ring.isVisible()) {
        return QStringLiteral("%1 has the focus without a focus ring").arg(describeStop(stop));
    }
    return {};
}

// Presses Tab (or Shift+Tab as `key`) from the current focus until the focus comes round to the
// cycle's first stop (at most `limit` presses) and answers one line for each stop that is no
// visible control, or that lies outside `within` when given (a dialog keeps the focus); empty when
// every stop is fine. `stops` receives the number of stops of the cycle.
inline QStringList tabCycleProblems(QWidget* window, const FocusRing& ring,
                                    const QWidget* within = nullptr, int* stops = nullptr,
                                    Qt::Key key = Qt::Key_Tab, int limit = 80) {
    QStringList problems;
    QList<QPointer<QWidget>> seen;
    for (int press = 0; press < limit; ++press) {
        QWidget* from = QApplication::focusWidget();
        QTest::keyClick(from ? from : window, key);
        QWidget* stop = QApplication::focusWidget();
        if (!seen.isEmpty() && stop == seen.first()) {
            break;
        }
        // A page with one stop: Tab stays on it.
        const bool onlyStop = seen.isEmpty() && stop && stop == from;
        if (stop && stop == from && !onlyStop) {
            problems << QStringLiteral("Tab does not leave %1").arg(describeStop(stop));
            break;
        }
        seen << stop;
        // A stop scrolled into view or a ring placed after a late layout pass shows a moment
        // later on a loaded machine.
        QString reason;
        const QPointer<QWidget> shown(stop);
        static_cast<void>(QTest::qWaitFor(
            [&] {
                reason = invisibleStopReason(window, ring, shown);
                return reason.isEmpty();
            },
            3000));
        if (!reason.isEmpty()) {
            problems << reason;
        } else if (within && !within->isAncestorOf(stop)) {
            problems << QStringLiteral("Tab left the dialog for %1").arg(describeStop(stop));
        }
        if (onlyStop) {
            break;
        }
    }
    if (stops) {
        *stops = int(seen.size());
    }
    return problems;
}

} // namespace velora::test
