#pragma once

#include <QColor>
#include <QIcon>

namespace velora {

// Line icons drawn by the program itself on a 24-unit grid, in one colour.
class DrawnIcons {
public:
    static QIcon arrowForward(const QColor& color, int size = 24);
    static QIcon arrowBack(const QColor& color, int size = 24);
    // A monitor with a phone beside it.
    static QIcon devices(const QColor& color, int size = 24);
    // A door frame with an arrow leaving it.
    static QIcon logout(const QColor& color, int size = 24);
    static QIcon close(const QColor& color, int size = 24);
    static QIcon chevronLeft(const QColor& color, int size = 24);
    static QIcon chevronRight(const QColor& color, int size = 24);
    static QIcon checkMark(const QColor& color, int size = 24);
    static QIcon bell(const QColor& color, int size = 24);
    // A framed picture crossed out: the picture could not be shown.
    static QIcon missingImage(const QColor& color, int size = 24);
};

} // namespace velora
