#pragma once
// The gadgets' shared looks: the colours that tell the characters' gadgets apart, the four facings of
// a turnable visual, and a lamp that mirrors a state by its material.

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <vector>

class ButtonLED;
namespace engine {
class Transform;
}

struct GadgetLook {
    GadgetLook() = delete;

    static constexpr engine::Color kGeneralColor{0.85f, 0.85f, 0.85f, 1};
    static constexpr engine::Color kCatColor{0.95f, 0.55f, 0.2f, 1};
    static constexpr engine::Color kToastColor{0.95f, 0.85f, 0.35f, 1};
    static constexpr engine::Color kZuriColor{0.7f, 0.4f, 0.9f, 1};
    static constexpr engine::Color kCrateColor{0.6f, 0.45f, 0.3f, 1};
    static constexpr engine::Color kLampOn{0.3f, 1.0f, 0.4f, 1};
    static constexpr engine::Color kLampOff{0.2f, 0.25f, 0.2f, 1};

    // Up, right, down, left: the facing turned clockwise a quarter at a time.
    static inline const std::vector<engine::Vector3> kDirection4{
        {0, 0, 0}, {0, 0, -90}, {0, 0, 180}, {0, 0, 90}};

    // A small lamp under `parent` at `at`, dark until its state turns on.
    static ButtonLED* AddLamp(engine::Transform& parent, engine::Vector2 at, float size = 0.2f);
};
