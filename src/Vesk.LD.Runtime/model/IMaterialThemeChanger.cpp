/*
 * Gives a renderer its theme materials, as copies of its own in the level editor's edit mode and
 * as the shared objects otherwise.
 */
#include "Vesk.LD.Runtime/model/IMaterialThemeChanger.h"

#include "Drumel.Common/GameLauncher.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

void IMaterialThemeChanger::ApplyThemeMaterials(engine::Renderer& renderer,
                                                std::vector<std::shared_ptr<engine::Material>> materials) {
    if (GameLauncher::GameMode != GameMode::LdEditLevel) {
        renderer.SetSharedMaterials(std::move(materials));
        return;
    }
    // Null entries stay in the list, so the other materials keep their slots.
    for (auto& material : materials)
        if (material)
            material = material->Instantiate();
    // Taken before the vector is moved from; an empty list gives null, which skips SetMaterial()
    // below.
    const std::shared_ptr<engine::Material> first = materials.empty() ? nullptr : materials.front();
    renderer.SetSharedMaterials(std::move(materials));
    if (first)
        renderer.SetMaterial(first);
}
