#pragma once
// Swaps a renderer's materials slot by slot for the current theme's, from one settings asset per slot;
// a slot whose asset has nothing for the theme keeps its material.

#include "Vesk.LD.Runtime/model/IMaterialThemeChanger.h"
#include "Vesk.LD.Runtime/model/MaterialThemeSettings.h"
#include "engine/core/Component.h"

#include <memory>
#include <optional>
#include <vector>

class MaterialThemeSettingsChanger : public engine::Behaviour, public IMaterialThemeChanger {
public:
    // One asset per material slot, by position; none (no list) switches nothing.
    std::optional<std::vector<std::shared_ptr<MaterialThemeSettings>>> settings;

    void SwitchToTheme() override;
};
