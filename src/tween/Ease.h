#pragma once
// The toolkit's ease families; EaseType turns one into the tween engine's curve.

enum class Ease : int {
    Sine = 0,
    Quad = 1,
    Cubic = 2,
    Quart = 3,
    Quint = 4,
    Expo = 5,
    Circ = 6,
    Bounce = 7,
    Back = 8,
    Elastic = 9
};
