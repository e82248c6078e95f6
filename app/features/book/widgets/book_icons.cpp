/*
 * Builds the title-bar icons in one colour. Each drawn icon goes through `drawn`, which prepares a
 * transparent 48-pixel pixmap on a 24-unit grid with a round-capped 2-unit pen and then runs the
 * shape's lambda. The search icon first tries a stored picture and tints it, and it falls back to
 * a drawn magnifier when that picture is null.
 */
#include "features/book/widgets/book_icons.h"

#include "presentation/widgets/button_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace velora {

namespace {

// Pixel side of every drawn or tinted icon; the shapes are authored on a 24 by 24 grid and scaled
// up to it.
constexpr int kSide = 48;

QIcon drawn(const QColor& color, const std::function<void(QPainter&)>& draw) {
    QPixmap pixmap(kSide, kSide);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The scale is 48/24 = 2, so a point at (12, 4) lands on pixel (24, 8) and the 2-unit pen is 4
    // pixels wide.
    painter.scale(kSide / 24.0, kSide / 24.0);
    painter.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    draw(painter);
    // The painter must be ended before the pixmap is wrapped into an icon.
    painter.end();
    return QIcon(pixmap);
}

} // namespace

QIcon BookIcons::search(const QColor& color) {
    const QIcon source = ButtonIcon(QStringLiteral("assets/icons/search.png")).icon();
    if (source.isNull()) {
        return drawn(color, [](QPainter& painter) {
            painter.drawEllipse(QPointF(10, 10), 6, 6);
            painter.drawLine(QPointF(14.5, 14.5), QPointF(20, 20));
        });
    }
    QPixmap pixmap = source.pixmap(QSize(kSide, kSide));
    QPainter painter(&pixmap);
    // SourceIn keeps the picture's alpha and replaces its colour, so the stored picture works as a
    // mask filled with `color`.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), color);
    painter.end();
    return QIcon(pixmap);
}

QIcon BookIcons::filter(const QColor& color) {
    return drawn(color, [](QPainter& painter) {
        painter.drawLine(QPointF(4, 7), QPointF(20, 7));
        painter.drawLine(QPointF(7, 12), QPointF(17, 12));
        painter.drawLine(QPointF(10, 17), QPointF(14, 17));
    });
}

QIcon BookIcons::arrow(bool up, const QColor& color) {
    return drawn(color, [up](QPainter& painter) {
        // A down arrow is the up arrow mirrored about y = 12: shift by 24, then flip y, so the tip
        // (12, 4) maps to (12, 20).
        if (!up) {
            painter.translate(0, 24);
            painter.scale(1, -1);
        }
        painter.drawLine(QPointF(12, 20), QPointF(12, 4));
        QPainterPath head;
        head.moveTo(6, 10);
        head.lineTo(12, 4);
        head.lineTo(18, 10);
        painter.drawPath(head);
    });
}

QIcon BookIcons::close(const QColor& color) {
    return drawn(color, [](QPainter& painter) {
        painter.drawLine(QPointF(6, 6), QPointF(18, 18));
        painter.drawLine(QPointF(18, 6), QPointF(6, 18));
    });
}

QIcon BookIcons::menu(const QColor& color) {
    return drawn(color, [](QPainter& painter) {
        painter.drawLine(QPointF(4, 6), QPointF(20, 6));
        painter.drawLine(QPointF(4, 12), QPointF(20, 12));
        painter.drawLine(QPointF(4, 18), QPointF(20, 18));
    });
}

QIcon BookIcons::book(const QColor& color) {
    return drawn(color, [](QPainter& painter) {
        QPainterPath pages;
        pages.moveTo(12, 7);
        pages.cubicTo(9, 5, 6, 5, 3, 6);
        pages.lineTo(3, 19);
        pages.cubicTo(6, 18, 9, 18, 12, 20);
        pages.cubicTo(15, 18, 18, 18, 21, 19);
        pages.lineTo(21, 6);
        pages.cubicTo(18, 5, 15, 5, 12, 7);
        painter.drawPath(pages);
        // The spine runs from the top fold down to the bottom fold in the middle.
        painter.drawLine(QPointF(12, 7), QPointF(12, 20));
    });
}

} // namespace velora
