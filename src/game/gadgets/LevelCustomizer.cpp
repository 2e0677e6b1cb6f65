/*
 * Sets the camera's background from a colour table, by index or by a theme key that is first
 * turned into an index.
 */
#include "game/gadgets/LevelCustomizer.h"

#include "engine/render/Camera.h"

std::optional<int> LevelCustomizer::IndexOfTheme(std::string_view themeKey) {
    // The position in this list is the index into camBGColors, so both must keep the same order
    // and length: "W99" gives 5, not 99.
    constexpr std::array<std::string_view, 6> kKeys{"W01", "W02", "W03", "W04", "W05", "W99"};
    for (std::size_t i = 0; i < kKeys.size(); ++i)
        if (themeKey == kKeys[i])
            return static_cast<int>(i);
    return std::nullopt;
}

void LevelCustomizer::SetBGColor(int index) {
    engine::Camera* camera = mainCamera.Get();
    if (!camera || index < 0 || static_cast<std::size_t>(index) >= camBGColors.size())
        return;
    camera->backgroundColor = camBGColors[static_cast<std::size_t>(index)];
}

void LevelCustomizer::SetBGColor(std::string_view themeKey) {
    if (const std::optional<int> index = IndexOfTheme(themeKey))
        SetBGColor(*index);
}
