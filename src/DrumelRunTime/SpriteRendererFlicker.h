/*
 * Plugs a sprite's colour into Flicker by overriding its store and update steps.
 */
#pragma once
// A flicker of a sprite's colour.

#include "DrumelRunTime/Flicker.h"

#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace engine {
class SpriteRenderer;
}

class SpriteRendererFlicker : public Flicker {
public:
    static constexpr const char* FullName = "SpriteRendererFlicker";

    engine::Ref<engine::SpriteRenderer> mainRenderer;
    engine::Color toColor = engine::Color::white();
    // Overwritten by StoreState with the renderer's colour, so it is what shows while stateOn is
    // false.
    engine::Color fromColor;

    void StoreState() override;
    void UpdateState() override;
};
