#pragma once
// The scene's fog, one setting for the whole renderer: a world shape drawn with it blends toward the
// fog's colour by its distance from the camera, linearly from `start` (none) to `end` (all). Off until
// a scene turns it on; the scene that turns it on turns it off again when it goes.

#include "engine/math/Color.h"

#include <algorithm>

namespace engine {

struct Fog {
    bool enabled = false;
    Color color{0.5f, 0.5f, 0.5f, 1};
    float density = 0.02f;
    float start = 0;
    float end = 300;

    // 0 (clear) to 1 (all fog) at that view depth; 0 while off.
    float Amount(float viewDepth) const {
        if (!enabled)
            return 0;
        if (!(end > start))
            return viewDepth >= start ? 1.0f : 0.0f;
        return std::clamp((viewDepth - start) / (end - start), 0.0f, 1.0f);
    }
    // `tint` seen through the fog at that depth; its alpha stays.
    Color Apply(Color tint, float viewDepth) const {
        const float amount = Amount(viewDepth);
        if (amount <= 0)
            return tint;
        Color out = Color::LerpUnclamped(tint, color, amount);
        out.a = tint.a;
        return out;
    }

    static Fog& Scene() {
        static Fog fog;
        return fog;
    }
};

} // namespace engine
