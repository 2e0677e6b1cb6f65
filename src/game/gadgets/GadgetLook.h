#pragma once
// The gadgets' shared looks: the colours that tell the characters' gadgets apart, the four facings of
// a turnable visual, and a lamp that mirrors a state by its material.

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <memory>
#include <vector>

class ButtonLED;
namespace engine {
class GameObject;
class Material;
class SpriteRenderer;
class Transform;
} // namespace engine

struct GadgetLook {
    GadgetLook() = delete;

    static constexpr engine::Color kGeneralColor{0.85f, 0.85f, 0.85f, 1};
    static constexpr engine::Color kCatColor{0.95f, 0.55f, 0.2f, 1};
    static constexpr engine::Color kToastColor{0.95f, 0.85f, 0.35f, 1};
    static constexpr engine::Color kZuriColor{0.7f, 0.4f, 0.9f, 1};
    static constexpr engine::Color kCrateColor{0.6f, 0.45f, 0.3f, 1};
    static constexpr engine::Color kPositiveColor{0.35f, 0.75f, 0.45f, 1};
    static constexpr engine::Color kNegativeColor{0.85f, 0.35f, 0.35f, 1};
    static constexpr engine::Color kLampOn{0.3f, 1.0f, 0.4f, 1};
    static constexpr engine::Color kLampOff{0.2f, 0.25f, 0.2f, 1};

    // Up, right, down, left: the facing turned clockwise a quarter at a time.
    static inline const std::vector<engine::Vector3> kDirection4{
        {0, 0, 0}, {0, 0, -90}, {0, 0, 180}, {0, 0, 90}};

    // A small lamp under `parent` at `at`, dark until its state turns on.
    static std::shared_ptr<engine::Material> PlainMaterial(const char* name, engine::Color color);
    // A "+" drawn in dark bars under `parent`; hiding the returned vertical bar leaves a "−".
    static engine::GameObject* AddSignMark(engine::Transform& parent);
    // The lamp's square alone, dark.
    static engine::SpriteRenderer* AddLampLook(engine::Transform& parent, engine::Vector2 at, float size);
    static ButtonLED* AddLamp(engine::Transform& parent, engine::Vector2 at, float size = 0.2f);
};
