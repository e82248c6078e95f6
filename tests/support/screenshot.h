#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QColor>
#include <QDebug>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRect>
#include <QRegion>
#include <QScrollArea>
#include <QScrollBar>
#include <QString>
#include <QWidget>

namespace velora::test {

// Where nothing inside a window paints an opaque colour.
struct UnpaintedArea {
    int pixels = 0;
    QRect bounds;
    QString describe() const {
        return QStringLiteral("%1 unpainted pixels within %2,%3 %4x%5")
            .arg(pixels)
            .arg(bounds.x())
            .arg(bounds.y())
            .arg(bounds.width())
            .arg(bounds.height());
    }
};

// Draws `window`'s children, but not the window's own ground, over two different colours: a
// pixel that differs between the two was left to the ground, or painted see-through over it,
// which is what a window without a background (no compositor) shows as black.
inline UnpaintedArea unpaintedArea(QWidget* window) {
    const auto drawOver = [window](const QColor& ground) {
        QImage image(window->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(ground);
        window->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    const QImage overMagenta = drawOver(QColor(255, 0, 255));
    const QImage overGreen = drawOver(QColor(0, 255, 0));
    UnpaintedArea area;
    for (int y = 0; y < overMagenta.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(overMagenta.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(overGreen.constScanLine(y));
        for (int x = 0; x < overMagenta.width(); ++x) {
            if (a[x] != b[x]) {
                ++area.pixels;
                area.bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return area;
}

// Scrolls every scroll area around `widget` so that it shows, as a person would to reach it.
inline void scrollIntoView(QWidget* widget) {
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
            scroll->ensureWidgetVisible(widget, 0, 0);
        }
    }
}

// Why `button` cannot be pressed where it sits in `window`, or "" when it can: shown, enabled
// and whole inside the window, not cut off by the areas around it nor covered by a sibling.
inline QString unreachableReason(QWidget* window, QAbstractButton* button) {
    if (!button) {
        return QStringLiteral("no button");
    }
    if (!button->isVisible()) {
        return QStringLiteral("\"%1\" is not shown").arg(button->text());
    }
    scrollIntoView(button);
    const QRect inWindow(button->mapTo(window, QPoint(0, 0)), button->size());
    if (!window->rect().contains(inWindow)) {
        return QStringLiteral("\"%1\" at %2,%3 %4x%5 lies outside the window")
            .arg(button->text())
            .arg(inWindow.x())
            .arg(inWindow.y())
            .arg(inWindow.width())
            .arg(inWindow.height());
    }
    // Clipped by a scroll area's edge or covered by an opaque widget drawn over it.
    if (button->visibleRegion() != QRegion(button->rect())) {
        return QStringLiteral("\"%1\" is partly hidden (%2 of %3 pixel rows shown)")
            .arg(button->text())
            .arg(button->visibleRegion().boundingRect().height())
            .arg(button->height());
    }
    // A text drawn over it (an error message squeezed onto it).
    for (QWidget* other : window->findChildren<QWidget*>()) {
        const bool text = qobject_cast<QLabel*>(other) || qobject_cast<QLineEdit*>(other);
        if (!text || !other->isVisible() || other->isAncestorOf(button) ||
            button->isAncestorOf(other)) {
            continue;
        }
        // Only where it shows: a text cut off by a scroll area's edge covers nothing there.
        const QRegion shown = other->visibleRegion().translated(other->mapTo(window, QPoint(0, 0)));
        if (shown.intersects(inWindow)) {
            return QStringLiteral("\"%1\" is covered by \"%2\"")
                .arg(button->text(), qobject_cast<QLabel*>(other)
                                         ? qobject_cast<QLabel*>(other)->text()
                                         : other->objectName());
        }
    }
    return {};
}

// Why `button` is not whole in the first view of `window`, the page as it opens, or "" when it
// is: shown, with no scroll area around it moved from its top, inside the window and uncut.
inline QString notInFirstViewReason(QWidget* window, QAbstractButton* button) {
    if (!button) {
        return QStringLiteral("no button");
    }
    if (!button->isVisible()) {
        return QStringLiteral("\"%1\" is not shown").arg(button->text());
    }
    for (QWidget* w = button->parentWidget(); w; w = w->parentWidget()) {
        auto* scroll = qobject_cast<QAbstractScrollArea*>(w);
        if (scroll &&
            scroll->verticalScrollBar()->value() != scroll->verticalScrollBar()->minimum()) {
            return QStringLiteral("%1 is scrolled away from its top").arg(w->objectName());
        }
    }
    const QRect inWindow(button->mapTo(window, QPoint(0, 0)), button->size());
    if (!window->rect().contains(inWindow) || button->visibleRegion() != QRegion(button->rect())) {
        return QStringLiteral("\"%1\" shows %2 of its %3 pixel rows, at %4,%5 in a %6x%7 window")
            .arg(button->text())
            .arg(button->visibleRegion().boundingRect().height())
            .arg(button->height())
            .arg(inWindow.x())
            .arg(inWindow.y())
            .arg(window->width())
            .arg(window->height());
    }
    return {};
}

// Saves what `widget` shows as <VELORA_SCREENSHOT_DIR>/<name>.png (build/screenshots by default)
// and answers the file's path, or "" when it could not be written. A window must also be painted
// everywhere: one with unpainted areas answers "" and is saved as <name>_unpainted.png with
// those areas in magenta, and the log says where.
inline QString saveScreenshot(QWidget* widget, const QString& name) {
    QString folder = qEnvironmentVariable("VELORA_SCREENSHOT_DIR");
    if (folder.isEmpty()) {
        folder = QDir::current().filePath(QStringLiteral("screenshots"));
    }
    QDir().mkpath(folder);
    if (widget->isWindow()) {
        const UnpaintedArea unpainted = unpaintedArea(widget);
        if (unpainted.pixels > 0) {
            QImage marked(widget->size(), QImage::Format_ARGB32_Premultiplied);
            marked.fill(QColor(255, 0, 255));
            widget->render(&marked, QPoint(), QRegion(), QWidget::DrawChildren);
            marked.save(QDir(folder).filePath(name + QStringLiteral("_unpainted.png")));
            qWarning().noquote() << name << "has" << unpainted.describe();
            return {};
        }
    }
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    return widget->grab().save(path) ? path : QString();
}

} // namespace velora::test
