/*
 * Fits a hidden sector to its grid rectangle and decides when its cover object is shown. Entering
 * play, or starting a container, shows the cover and collects the materials that the sector fades;
 * container mode switches the cover off. The fading itself belongs to HiddenSector, and this unit
 * only prepares it, resets it and enables or disables its own trigger area.
 */
#include "game/gadgets/gates/HiddenSectorUnit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "game/characters/presentation/SkinModels.h"

namespace {
constexpr engine::Color kCoverColor{0.12f, 0.12f, 0.16f, 1};
}

void HiddenSectorUnit::UpdateVisual() {
    const engine::Vector2Int cells = gridRect().size();
    if (engine::Transform* visual = visualTF.Get())
        SetVisualSize(visual, cells);
    // The sector holds its area as a general collider, so the cast finds out whether it is a box;
    // another shape keeps its size.
    if (HiddenSector* sector = hiddenSector.Get())
        if (auto* box = dynamic_cast<engine::phys2d::BoxCollider2D*>(sector->selfCollider.Get()))
            box->SetSize({static_cast<float>(cells.x), static_cast<float>(cells.y)});
    Unit::UpdateVisual();
}

void HiddenSectorUnit::SetToggleStateData(const std::string& key, int toggleIndex) {
    Unit::SetToggleStateData(key, toggleIndex);
    if (key != TOGGLE_USE_SELF_COLLIDER)
        return;
    // With the area disabled no character contact reaches the sector through it, and the cover
    // then reacts only to Activate and DeActivate.
    if (HiddenSector* sector = hiddenSector.Get())
        if (engine::phys2d::Collider2D* area = sector->selfCollider.Get())
            area->SetEnabled(toggleIndex == 1);
}

// The cover is switched back on because container mode or a reset may have left it inactive. The
// materials are collected here, ahead of any reveal, as a fade with an empty list would change
// nothing on screen.
void HiddenSectorUnit::EnterPlayState() {
    HiddenSector* sector = hiddenSector.Get();
    if (!sector)
        return;
    if (engine::GameObject* cover = sector->visualGO.Get())
        cover->SetActive(true);
    sector->CollectMaterials();
}

void HiddenSectorUnit::EnterContainerMode() {
    if (HiddenSector* sector = hiddenSector.Get())
        if (engine::GameObject* cover = sector->visualGO.Get())
            cover->SetActive(false);
}

void HiddenSectorUnit::ResetState() {
    Unit::ResetState();
    HiddenSector* sector = hiddenSector.Get();
    if (!sector)
        return;
    // The order matters: the sector's Reset always activates the cover, and the shared flag then
    // has the last word. With EditorEnable false, the reverse order would leave the cover visible.
    sector->Reset();
    if (engine::GameObject* cover = sector->visualGO.Get())
        cover->SetActive(EditorEnable);
}

void HiddenSectorUnit::RegisterTemplate() {
    engine::Template::Register(kTemplatePath, "HiddenSector", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<HiddenSectorUnit>();
        unit->type = UnitType::HiddenSector;
        unit->size = {4, 4};
        unit->reSizeable = true;
        auto* sector = object.AddComponent<HiddenSector>();
        auto* area = object.AddComponent<engine::phys2d::BoxCollider2D>();
        area->SetIsTrigger(true);
        sector->selfCollider = area;
        // The cover is a child of the sector's object, which is how CollectMaterials finds its
        // renderer.
        engine::GameObject* cover = engine::GameObject::Create("Cover", object.transform());
        cover->transform()->SetLocalPosition({0, 0, -0.5f});
        auto* look = cover->AddComponent<engine::SpriteRenderer>();
        auto material =
            std::make_shared<engine::Material>("Universal Render Pipeline/Unlit", "Hidden Sector Cover");
        material->SetColor(kCoverColor);
        // Starts at 1 to agree with the sector's initial lerp. The name is also the default of
        // tweenProperty, so the collected material is one the fade can change.
        material->SetFloat(HiddenSector::kCoverProperty, 1);
        material->alphaProperty = HiddenSector::kCoverProperty;
        look->SetSharedMaterial(material);
        // A secret stays hidden with the toast or the cat inside it.
        look->sortingOrder = SkinModels::kCharacterSortingOrder + 1;
        sector->visualGO = cover;
        unit->hiddenSector = sector;
        unit->visualTF = cover->transform();
        unit->menuData = std::make_shared<UnitMenuData>();
        unit->menuData->toggleButtonData = {{TOGGLE_USE_SELF_COLLIDER, "Own Area", {"Off", "On"}}};
        unit->defaultData = std::make_shared<UnitDefault>();
        // Index 1 enables the sector's own area, so a new unit reveals itself on contact without
        // needing a source.
        unit->defaultData->dataEntries = {{TOGGLE_USE_SELF_COLLIDER, 1}};
    });
}
