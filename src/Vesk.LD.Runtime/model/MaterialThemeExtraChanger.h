#pragma once
// Gives a renderer the current theme's materials from a list of slot entries; slots that no entry
// fills for the theme are left empty.

#include "Vesk.LD.Runtime/model/IMaterialThemeChanger.h"
#include "Vesk.LD.Runtime/model/MaterialThemeEntry.h"
#include "engine/core/Component.h"

#include <optional>
#include <vector>

class MaterialThemeExtraChanger : public engine::Behaviour, public IMaterialThemeChanger {
public:
    // None (no list) switches nothing.
    std::optional<std::vector<MaterialThemeListEntry>> matSlots;

    void SwitchToTheme() override;
    // Refills the list from the renderer's current materials, each slot under the default theme.
    void Read();
};
