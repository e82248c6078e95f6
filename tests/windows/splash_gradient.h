#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <cstdlib>
#include <optional>

namespace velora::test {

// Finds the splash's first frame on a screenshot: an area at least `minimumSize` large whose
// left edge runs from the splash's top blue to its bottom blue in a straight vertical gradient.
class SplashGradient {
public:
    static inline const QColor kTop{0x1C, 0x47, 0xB4};
    static inline const QColor kBottom{0x5E, 0x8A, 0xF9};

    static std::optional<QRect> find(const QImage& screenshot, QSize minimumSize = {600, 400}) {
        const QImage image = screenshot.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); x += 2) {
                if (!near(image.pixelColor(x, y), kTop, 10)) {
                    continue;
                }
                if (const auto area = areaFrom(image, QPoint(x, y), minimumSize)) {
                    return area;
                }
            }
        }
        return std::nullopt;
    }

    static QColor expectedAt(double t) {
        return QColor::fromRgbF(kTop.redF() + (kBottom.redF() - kTop.redF()) * t,
                                kTop.greenF() + (kBottom.greenF() - kTop.greenF()) * t,
                                kTop.blueF() + (kBottom.blueF() - kTop.blueF()) * t);
    }

    static bool near(const QColor& a, const QColor& b, int tolerance) {
        return std::abs(a.red() - b.red()) <= tolerance &&
               std::abs(a.green() - b.green()) <= tolerance &&
               std::abs(a.blue() - b.blue()) <= tolerance;
    }

private:
    static std::optional<QRect> areaFrom(const QImage& image, QPoint topLeft, QSize minimumSize) {
        // Down the column a few pixels in from the edge, while the colour stays between the two.
        const int x = topLeft.x() + 3;
        if (x >= image.width()) {
            return std::nullopt;
        }
        int bottom = topLeft.y();
        while (bottom + 1 < image.height() && between(image.pixelColor(x, bottom + 1))) {
            ++bottom;
        }
        const int height = bottom - topLeft.y() + 1;
        if (height < minimumSize.height()) {
            return std::nullopt;
        }
        // The last row is the bottom blue, and every tenth in between is where a straight
        // gradient puts it.
        if (!near(image.pixelColor(x, bottom), kBottom, 12)) {
            return std::nullopt;
        }
        for (int step = 1; step < 10; ++step) {
            const double t = step / 10.0;
            const int y = topLeft.y() + static_cast<int>(t * (height - 1));
            if (!near(image.pixelColor(x, y), expectedAt(t), 12)) {
                return std::nullopt;
            }
        }
        // Across the middle row, as far as the row's colour goes.
        const int middle = topLeft.y() + height / 2;
        const QColor rowColour = image.pixelColor(x, middle);
        int right = x;
        while (right + 1 < image.width() &&
               near(image.pixelColor(right + 1, middle), rowColour, 6)) {
            ++right;
        }
        // A logo may sit in the middle: measure the width along the top row instead if shorter.
        int topRight = x;
        while (topRight + 1 < image.width() &&
               near(image.pixelColor(topRight + 1, topLeft.y()), kTop, 10)) {
            ++topRight;
        }
        const int width = std::max(right, topRight) - topLeft.x() + 1;
        if (width < minimumSize.width()) {
            return std::nullopt;
        }
        return QRect(topLeft.x(), topLeft.y(), width, height);
    }

    static bool between(const QColor& c) {
        const auto inRange = [](int value, int a, int b) {
            return value >= std::min(a, b) - 12 && value <= std::max(a, b) + 12;
        };
        return inRange(c.red(), kTop.red(), kBottom.red()) &&
               inRange(c.green(), kTop.green(), kBottom.green()) &&
               inRange(c.blue(), kTop.blue(), kBottom.blue());
    }
};

} // namespace velora::test
