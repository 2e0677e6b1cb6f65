#pragma once
// The level's look by world: the camera's background colour for the world theme's key ("W01" to
// "W05", and "W99"); any other key leaves it.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

#include <array>
#include <optional>
#include <string_view>

namespace engine {
class Camera;
}

class LevelCustomizer : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> mainCamera;
    std::array<engine::Color, 6> camBGColors{
        engine::Color(0.08f, 0.09f, 0.12f, 1), engine::Color(0.1f, 0.08f, 0.12f, 1),
        engine::Color(0.07f, 0.1f, 0.09f, 1),  engine::Color(0.12f, 0.09f, 0.07f, 1),
        engine::Color(0.06f, 0.07f, 0.12f, 1), engine::Color(0.1f, 0.1f, 0.1f, 1)};

    // Indices outside the colours change nothing.
    void SetBGColor(int index);
    void SetBGColor(std::string_view themeKey);
    static std::optional<int> IndexOfTheme(std::string_view themeKey);

    void SetW01BG() { SetBGColor(0); }
    void SetW02BG() { SetBGColor(1); }
    void SetW03BG() { SetBGColor(2); }
    void SetW04BG() { SetBGColor(3); }
    void SetW05BG() { SetBGColor(4); }
    void SetW99BG() { SetBGColor(5); }
};
