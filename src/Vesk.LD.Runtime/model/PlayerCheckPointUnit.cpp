/*
 * Turns editor toggle states into the fields and marker look of a PlayerCheckPoint, and builds the
 * template that puts both components on one object. The marker is a child object, shown while
 * editing and hidden during play. State changes reach the point through the checkPoint reference,
 * which the template fills in.
 */
#include "Vesk.LD.Runtime/model/PlayerCheckPointUnit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

void PlayerCheckPointUnit::SetToggleStateData(const std::string& key, int toggleIndex) {
    PlayerCheckPoint* point = checkPoint.Get();
    if (!point)
        return;
    if (key == TOGGLE_CHECKPOINT_TYPE) {
        // A state from a file past the known kinds leaves the point as it is.
        if (toggleIndex < 0 || toggleIndex > static_cast<int>(PlayerCheckPoint::Type::ToastClone))
            return;
        point->PlayerType = static_cast<PlayerCheckPoint::Type>(toggleIndex);
        point->UpdateSpriteByType();
    } else if (key == TOGGLE_SPAWN_DIRECTION) {
        // Index 1 is right and any other value is left, in the order of the "Left", "Right" labels
        // in the template.
        point->IsFacingRight = toggleIndex == 1;
        if (engine::SpriteRenderer* renderer = point->mainSpRenderer.Get())
            renderer->flipX = !point->IsFacingRight;
    }
}

void PlayerCheckPointUnit::EnterPlayState() {
    // Only the marker's child object is switched off; the object that holds the checkpoint itself
    // stays active. ResetState undoes this.
    if (PlayerCheckPoint* point = checkPoint.Get(); point && point->mainSpRenderer)
        point->mainSpRenderer->gameObject()->SetActive(false);
}

void PlayerCheckPointUnit::ResetState() {
    if (PlayerCheckPoint* point = checkPoint.Get(); point && point->mainSpRenderer)
        point->mainSpRenderer->gameObject()->SetActive(true);
}

namespace {
// The sprite carries just a name; no picture data is set here.
std::shared_ptr<engine::Sprite> Look(const char* name) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = name;
    return sprite;
}
} // namespace

void PlayerCheckPointUnit::RegisterTemplate() {
    engine::Template::Register(kTemplatePath, "Player Check Point", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<PlayerCheckPointUnit>();
        unit->type = UnitType::PlayerCheckPoint;
        auto* point = object.AddComponent<PlayerCheckPoint>();
        unit->checkPoint = point;
        engine::GameObject* marker = engine::GameObject::Create("Marker", object.transform());
        point->mainSpRenderer = marker->AddComponent<engine::SpriteRenderer>();
        point->kittySprite = Look("Check Point Kitty");
        point->zuriSprite = Look("Check Point Zuri");
        point->toastSprite = Look("Check Point Toast");
        point->copyCatSprite = Look("Check Point Copy Cat");
        point->swapDroidSprite = Look("Check Point Swap Droid");
        unit->menuData = std::make_shared<UnitMenuData>();
        // The labels stand in the order of PlayerCheckPoint::Type, because the index is cast to
        // it: index 3 is "Copy Cat" and Type::CopyCat.
        unit->menuData->toggleButtonData = {
            {TOGGLE_CHECKPOINT_TYPE, "Type", {"Kitty", "Zuri", "Toast", "Copy Cat", "Swap Droid"}},
            {TOGGLE_SPAWN_DIRECTION, "Facing", {"Left", "Right"}}};
        unit->defaultData = std::make_shared<UnitDefault>();
        // A new point faces right. The kind has no entry here, so it starts from the field's own
        // default, Duvev.
        unit->defaultData->dataEntries = {{TOGGLE_SPAWN_DIRECTION, 1}};
    });
}
