/*
 * Gives Flicker's blink timing an image to paint and the two colours it switches between.
 */
#pragma once
// A flicker of a UI image's colour.

#include "DrumelRunTime/Flicker.h"

#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace engine::ui {
class Image;
}

class CanvasFlicker : public Flicker {
public:
    static constexpr const char* FullName = "CanvasFlicker";

    engine::Ref<engine::ui::Image> mainRenderer;
    engine::Color toColor = engine::Color::white();
    // Refilled from the image by StoreState whenever a blink starts.
    engine::Color fromColor;

    void StoreState() override;
    void UpdateState() override;
};
