/*
 * Holds the shape and its two flicker colours: toColor for the on state, fromColor for the off
 * state.
 */
#pragma once
// A flicker of a vector shape's colour.

#include "DrumelRunTime/Flicker.h"

#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace engine {
class ShapeRenderer;
}

class ShapeRendererFlicker : public Flicker {
public:
    static constexpr const char* FullName = "ShapeRendererFlicker";

    engine::Ref<engine::ShapeRenderer> mainRenderer;
    engine::Color toColor = engine::Color::white();
    // Overwritten by StoreState whenever the target exists, so a value set beforehand is lost.
    engine::Color fromColor;

    void StoreState() override;
    void UpdateState() override;
};
