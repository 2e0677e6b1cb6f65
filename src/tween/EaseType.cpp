/*
 * Looks up an ease family's row in a constant table and returns the column for the wanted
 * direction.
 */
#include "tween/EaseType.h"

#include <iterator>

using engine::Easing;

namespace {

struct Curves {
    Easing in;
    Easing out;
    Easing inOut;
};

// The row number is the Ease value, so the rows must keep the enum's order: Sine is row 0, Back is
// row 8.
constexpr Curves kCurves[] = {
    {Easing::InSine, Easing::OutSine, Easing::InOutSine},
    {Easing::InQuad, Easing::OutQuad, Easing::InOutQuad},
    {Easing::InCubic, Easing::OutCubic, Easing::InOutCubic},
    {Easing::InQuart, Easing::OutQuart, Easing::InOutQuart},
    {Easing::InQuint, Easing::OutQuint, Easing::InOutQuint},
    {Easing::InExpo, Easing::OutExpo, Easing::InOutExpo},
    {Easing::InCirc, Easing::OutCirc, Easing::InOutCirc},
    {Easing::InBounce, Easing::OutBounce, Easing::InOutBounce},
    {Easing::InBack, Easing::OutBack, Easing::InOutBack},
};
constexpr Curves kLinear{Easing::Linear, Easing::Linear, Easing::Linear};

// Elastic is 9 and the table has 9 rows, so it fails the bound and gets kLinear.
const Curves& For(Ease ease) {
    const int index = static_cast<int>(ease);
    return index >= 0 && index < int(std::size(kCurves)) ? kCurves[index] : kLinear;
}

} // namespace

Easing EaseType::In(Ease ease) {
    return For(ease).in;
}

Easing EaseType::Out(Ease ease) {
    return For(ease).out;
}

Easing EaseType::InOut(Ease ease) {
    return For(ease).inOut;
}
