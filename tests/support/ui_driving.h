#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QPointF>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

namespace velora::test {

// Input as a person gives it: through the window, so that the toolkit picks the widget under
// the pointer, grabs it on press and lets unhandled events travel up to its parents.

inline QPoint inWindow(QWidget* widget, QPoint local) {
    return widget->mapTo(widget->window(), local);
}

// Presses at `from` (in `widget`'s coordinates), moves in `steps` to `from + delta`, releases.
inline void dragBy(QWidget* widget, QPoint from, QPoint delta, int steps = 8) {
    QWindow* window = widget->window()->windowHandle();
    const QPoint start = inWindow(widget, from);
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    for (int i = 1; i <= steps; ++i) {
        QTest::mouseMove(window, start + delta * i / steps);
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, start + delta);
}

// One horizontal swipe across the middle of `widget`, `share` of its width (negative: leftwards,
// which shows the next page).
inline void swipe(QWidget* widget, qreal share) {
    const QPoint centre = widget->rect().center();
    dragBy(widget, centre, QPoint(static_cast<int>(widget->width() * share), 0));
}

// A click through the window at the centre of what shows of `widget` (a clipped edge is not
// where a person would click).
inline void clickThroughWindow(QWidget* widget) {
    QWindow* window = widget->window()->windowHandle();
    const QRect shown = widget->visibleRegion().boundingRect();
    const QPoint at = shown.isEmpty() ? widget->rect().center() : shown.center();
    QTest::mouseClick(window, Qt::LeftButton, {}, inWindow(widget, at));
}

// Waits until `widget` is shown (widgets added to a shown layout appear one turn later), scrolls
// every scroll view around it so that it is on screen, then clicks it.
inline void press(QWidget* widget) {
    const QPointer<QWidget> target(widget);
    if (!QTest::qWaitFor([&target] { return !target || target->isVisible(); }, 10000)) {
        qWarning() << "Pressing a widget that is not shown:" << widget;
    }
    if (!target) {
        qWarning() << "Pressing a widget that was removed while it was waited for";
        return;
    }
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
            scroll->ensureWidgetVisible(widget, 0, 0);
        }
    }
    clickThroughWindow(widget);
}

// Types `text` into the focused editor `editor` as keystrokes.
inline void typeInto(QWidget* editor, const QString& text) {
    if (!QTest::qWaitFor([editor] { return editor->isVisible(); }, 10000)) {
        qWarning() << "Typing into an editor that is not shown:" << editor;
    }
    editor->setFocus();
    QTest::keyClicks(editor, text);
}

// Whether the keyboard is in the text field `edit` with its whole text selected, so that typing
// replaces it: where a form puts it back after a refusal.
inline bool keyboardIsBackIn(QLineEdit* edit) {
    return QTest::qWaitFor([edit] {
        return QApplication::focusWidget() == edit && edit->selectedText() == edit->text();
    });
}

// One wheel turn over `widget` (angle in eighths of a degree; 120 is one notch).
inline void turnWheel(QWidget* widget, QPoint angle) {
    const QPointF at = widget->rect().center();
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

// The visible widget of type T inside `root` whose text (buttons) or accessible name is `name`.
template <typename T> T* findVisible(QWidget* root, const QString& name) {
    const auto found = root->findChildren<T*>();
    for (T* widget : found) {
        if (!widget->isVisibleTo(root->window())) {
            continue;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(widget);
            button && button->text() == name) {
            return widget;
        }
        if (widget->accessibleName() == name) {
            return widget;
        }
    }
    return nullptr;
}

// The first visible widget of type T inside `root`.
template <typename T> T* firstVisible(QWidget* root) {
    const auto found = root->findChildren<T*>();
    for (T* widget : found) {
        if (widget->isVisibleTo(root->window())) {
            return widget;
        }
    }
    return nullptr;
}

// Whether `root` shows a label whose text is exactly `text`.
inline bool shownLabel(QWidget* root, const QString& text) {
    const auto labels = root->findChildren<QLabel*>();
    for (const QLabel* label : labels) {
        if (label->text() == text && label->isVisibleTo(root->window())) {
            return true;
        }
    }
    return false;
}

} // namespace velora::test
