/*
 * Looks up the current theme's material in the settings asset of each slot and applies the
 * resulting set to the renderer.
 */
#include "Vesk.LD.Runtime/model/MaterialThemeSettingsChanger.h"

#include "Vesk.LD.Runtime/model/TileThemeManager.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

void MaterialThemeSettingsChanger::SwitchToTheme() {
    engine::Renderer* renderer = GetComponent<engine::Renderer>();
    if (!settings || !renderer)
        return;
    const std::string& key = TileThemeManager::ThemeKey;
    // Works on a copy of the current materials, so slots beyond the end of the settings list, with
    // an empty asset or without a match keep theirs.
    std::vector<std::shared_ptr<engine::Material>> materials = renderer->sharedMaterials();
    const std::size_t slots = materials.size();
    for (std::size_t i = 0; i < settings->size() && i < slots; ++i) {
        const auto& asset = (*settings)[i];
        if (!asset)
            continue;
        if (auto material = asset->GetMat(key))
            materials[i] = std::move(material);
    }
    ApplyThemeMaterials(*renderer, std::move(materials));
}
