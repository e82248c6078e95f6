#pragma once

#include <optional>

namespace velora {

// One star of the completion badge: its distances from the badge's edges (each optional), its
// size and the point of the animation (0 to 1) from which it grows.
struct AnimatedSparkle {
    std::optional<double> top;
    std::optional<double> bottom;
    std::optional<double> left;
    std::optional<double> right;
    double size = 0;
    double delay = 0;
};

} // namespace velora
