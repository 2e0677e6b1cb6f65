/*
 * Picks a material for each renderer slot by the current theme key and hands the full set to
 * ApplyThemeMaterials; Read goes the other way and records the renderer's materials as entries.
 */
#include "Vesk.LD.Runtime/model/MaterialThemeExtraChanger.h"

#include "Vesk.LD.Runtime/model/TileThemeManager.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

void MaterialThemeExtraChanger::SwitchToTheme() {
    engine::Renderer* renderer = GetComponent<engine::Renderer>();
    if (!matSlots || !renderer)
        return;
    const std::string& key = TileThemeManager::ThemeKey;
    const std::size_t slots = renderer->sharedMaterials().size();
    std::vector<std::shared_ptr<engine::Material>> materials(slots);
    // Entries whose index has no slot are skipped. When two entries fill the same slot, the later
    // one wins, unless it has no material for the key.
    for (const MaterialThemeListEntry& entry : *matSlots) {
        if (entry.index < 0 || static_cast<std::size_t>(entry.index) >= slots)
            continue;
        if (auto material = entry.GetMat(key))
            materials[static_cast<std::size_t>(entry.index)] = std::move(material);
    }
    ApplyThemeMaterials(*renderer, std::move(materials));
}

void MaterialThemeExtraChanger::Read() {
    // The list is created before the renderer check, so without a renderer it ends up empty rather
    // than absent.
    if (!matSlots)
        matSlots.emplace();
    matSlots->clear();
    engine::Renderer* renderer = GetComponent<engine::Renderer>();
    if (!renderer)
        return;
    const auto& materials = renderer->sharedMaterials();
    for (std::size_t i = 0; i < materials.size(); ++i)
        matSlots->push_back({static_cast<int32_t>(i), {{TileThemeManager::DefaultTheme, materials[i]}}});
}
