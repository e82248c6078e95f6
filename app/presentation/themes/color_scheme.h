#pragma once

#include <QColor>

namespace velora {

// The base colour set of a theme, read by controls that take no colour of their own.
struct ColorScheme {
    QColor primary;
    QColor onPrimary;
    QColor secondary;
    QColor onSecondary;
    QColor error;
    QColor onError;
    QColor surface;
    QColor background;
    QColor onSurface;
    QColor onBackground;
};

} // namespace velora
