#pragma once
// An object whose materials follow the material theme: it swaps them for the current theme key's.

#include <memory>
#include <vector>

namespace engine {
class Material;
class Renderer;
} // namespace engine

class IMaterialThemeChanger {
public:
    virtual ~IMaterialThemeChanger() = default;
    virtual void SwitchToTheme() = 0;

protected:
    // The editor edits a level's look per object, so there the renderer gets copies of its own;
    // everywhere else the materials are shared.
    static void ApplyThemeMaterials(engine::Renderer& renderer,
                                    std::vector<std::shared_ptr<engine::Material>> materials);
};
