#pragma once
// A colour ramp over 0..1 made of colour keys and alpha keys, evaluated by linear blending; the keys
// are read and replaced as whole lists.

#include "engine/math/Color.h"

#include <vector>

namespace engine {

struct GradientColorKey {
    Color color;
    float time = 0;
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
};

class Gradient {
public:
    // White and opaque from 0 to 1.
    Gradient();

    // Keys are kept sorted by time (equal times keep their given order); an empty list stands for
    // the default key.
    const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
    void SetColorKeys(std::vector<GradientColorKey> keys);
    void SetAlphaKeys(std::vector<GradientAlphaKey> keys);
    void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);

    // Before the first key its value, after the last key its value, blended in between.
    Color Evaluate(float time) const;

private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
};

} // namespace engine
