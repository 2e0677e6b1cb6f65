/*
 * Holds a renderer's material list and tracks which entries are its own copies. The shared setters
 * store a material and drop copy marks; the `material` getters copy an entry on first access and
 * mark it, so later calls return the same object. Enabling and disabling the component enters it
 * in the render system's list of drawables and takes it out.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    instanced_ = false;
    instancedAbove_.clear();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty())
        materials_.push_back(std::move(material));
    else
        materials_[0] = std::move(material);
    // Only entry 0 changes here, so the marks of the entries above it still hold.
    instanced_ = false;
}

void Renderer::SetSharedMaterialAt(size_t index, std::shared_ptr<Material> material) {
    if (index >= materials_.size())
        materials_.resize(index + 1);
    materials_[index] = std::move(material);
    instanced_ = false;
    instancedAbove_.clear();
}

std::shared_ptr<Material> Renderer::material() {
    if (!instanced_) {
        auto source = sharedMaterial();
        auto instance = source ? source->Instantiate() : std::make_shared<Material>();
        if (!source)
            instance->name = "Default-Material (Instance)";
        if (materials_.empty())
            materials_.push_back(instance);
        else
            materials_[0] = instance;
        instanced_ = true;
    }
    return materials_[0];
}

std::shared_ptr<Material> Renderer::material(size_t index) {
    if (index == 0)
        return material();
    if (materials_.empty())
        material();
    while (materials_.size() <= index)
        materials_.push_back(std::make_shared<Material>());
    // Flags are shifted by one because `instanced_` covers entry 0: index 2 needs two flags and
    // uses flag 1. Entry 1, if just filled in, stays unmarked until it is asked for itself.
    if (instancedAbove_.size() < index)
        instancedAbove_.resize(index, false);
    if (!instancedAbove_[index - 1]) {
        materials_[index] =
            materials_[index] ? materials_[index]->Instantiate() : std::make_shared<Material>();
        instancedAbove_[index - 1] = true;
    }
    return materials_[index];
}

void Renderer::SetMaterial(std::shared_ptr<Material> value) {
    if (materials_.empty())
        materials_.push_back(std::move(value));
    else
        materials_[0] = std::move(value);
    instanced_ = true;
}

void Renderer::OnEnable() {
    RenderSystem::Get().AddDrawable(this);
}

void Renderer::OnDisable() {
    // TryGet gives null when no engine is current or it has no render system, and then there is no
    // list to leave.
    if (auto* system = RenderSystem::TryGet())
        system->RemoveDrawable(this);
}

Vector3 Renderer::drawPosition() const {
    return transform()->position();
}

Color Renderer::MaterialTint() const {
    auto m = sharedMaterial();
    if (!m)
        return Color::white();
    Color tint = m->HasColor(Material::kMainColor) ? m->color() : Color::white();
    // A colour alpha of 0.8 with an alpha factor of 0.5 gives 0.4.
    tint.a *= m->AlphaFactor();
    return tint;
}

} // namespace engine
