#pragma once

#include <QColor>
#include <QFont>
#include <QString>

namespace velora {

// A named text style of a theme: colour, size in logical pixels and weight of one family.
struct TextStyle {
    QColor color;
    int size = 14;
    QFont::Weight weight = QFont::Normal;

    QFont font(const QString& family) const {
        QFont result(family);
        result.setPixelSize(size);
        result.setWeight(weight);
        return result;
    }
    TextStyle withSize(int newSize) const { return {color, newSize, weight}; }
    TextStyle withWeight(QFont::Weight newWeight) const { return {color, size, newWeight}; }
    TextStyle withColor(const QColor& newColor) const { return {newColor, size, weight}; }
};

} // namespace velora
