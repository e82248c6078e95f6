/*
 * Turns an unmodified PageUp or PageDown into one page step on a vertical scroll bar. The bar it
 * uses belongs to the nearest scrollable area among the focus widget's ancestors below the page,
 * or else to the page's scrollable area with the most pixels.
 */
#include "core/ui/page_scroll_keys.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>

namespace velora {

namespace {

// An area counts only when it is shown, at least partly on screen, and its vertical bar is enabled
// with a range to move through; a bar with minimum 0 and maximum 0 is skipped.
bool canScroll(const QAbstractScrollArea* area) {
    const QScrollBar* bar = area->verticalScrollBar();
    return area->isVisible() && !area->visibleRegion().isEmpty() && bar->isEnabled() &&
           bar->maximum() > bar->minimum();
}

QAbstractScrollArea* scrollAreaAround(QWidget* page, QWidget* focus) {
    for (QWidget* w = focus; w && w != page; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w); area && canScroll(area)) {
            return area;
        }
    }
    return nullptr;
}

QAbstractScrollArea* largestScrollArea(QWidget* page) {
    QAbstractScrollArea* largest = nullptr;
    int largestArea = 0;
    for (QAbstractScrollArea* area : page->findChildren<QAbstractScrollArea*>()) {
        // Size is width times height. The strict greater-than keeps the first of two equally large
        // areas in findChildren order.
        const int size = area->width() * area->height();
        if (canScroll(area) && size > largestArea) {
            largest = area;
            largestArea = size;
        }
    }
    return largest;
}

} // namespace

bool PageScrollKeys::run(QWidget* page, QKeyEvent* event) {
    if (!page || event->modifiers() != Qt::NoModifier ||
        (event->key() != Qt::Key_PageUp && event->key() != Qt::Key_PageDown)) {
        return false;
    }
    QAbstractScrollArea* area = scrollAreaAround(page, QApplication::focusWidget());
    if (!area) {
        area = largestScrollArea(page);
    }
    if (!area) {
        return false;
    }
    area->verticalScrollBar()->triggerAction(event->key() == Qt::Key_PageUp
                                                 ? QAbstractSlider::SliderPageStepSub
                                                 : QAbstractSlider::SliderPageStepAdd);
    return true;
}

} // namespace velora
