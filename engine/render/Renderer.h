#pragma once
// Base of everything a camera draws from a game object: enabled flag, sorting layer and order, and
// its materials (entry 0 is the shared material; `material` makes and owns an instance on first use).

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/WorldDrawable.h"

#include <memory>
#include <vector>

namespace engine {

class Renderer : public Behaviour, public WorldDrawable {
public:
    int sortingLayer = 0;
    int sortingOrder = 0;

    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // Entry `index` only, the list grown with empty entries to reach it; as `SetSharedMaterials`, the
    // renderer's own copies are dropped. Unlike it, no copy of the list is taken.
    void SetSharedMaterialAt(size_t index, std::shared_ptr<Material> material);
    // The renderer's own copy of entry 0, made once ("<name> (Instance)"); a new default when there is none.
    std::shared_ptr<Material> material();
    // Makes `value` the renderer's own material of entry 0 (no copy is taken): later `material()`
    // calls return it as it is.
    void SetMaterial(std::shared_ptr<Material> value);
    bool hasInstance() const { return instanced_; }
    // The renderer's own copy of entry `index`, made once; entry 0 is `material()`. Missing entries
    // up to `index` are filled with new defaults first.
    std::shared_ptr<Material> material(size_t index);

    void OnEnable() override;
    void OnDisable() override;

    int drawSortingLayer() const override { return sortingLayer; }
    int drawSortingOrder() const override { return sortingOrder; }
    int64_t drawId() const override { return GetInstanceID(); }
    Vector3 drawPosition() const override;
    bool drawVisible() const override { return isActiveAndEnabled(); }
    const GameObject* drawObject() const override { return gameObject(); }

protected:
    // The main colour of entry 0 (white when there is no material or it sets none), its alpha times the
    // material's alpha property.
    Color MaterialTint() const;

private:
    std::vector<std::shared_ptr<Material>> materials_;
    bool instanced_ = false;
    // Entries above 0 that already are the renderer's own copies.
    std::vector<bool> instancedAbove_;
};

} // namespace engine
