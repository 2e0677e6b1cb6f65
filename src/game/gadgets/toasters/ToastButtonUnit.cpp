/*
 * Builds the toast's floor buttons from the shared player button parts and passes the level's
 * toggles on to them. The once and switch buttons differ only in unit type and default button
 * type, so one builder serves both. The hold button also keeps the collider and visual that the
 * builder returns, because its two extra toggles reshape the one and move the other.
 */
#include "game/gadgets/toasters/ToastButtonUnit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "game/gadgets/PlayerButton.h"

namespace {

// The unit's own type and the type given to BuildFloorButton are different things: the first names
// this unit, the second is the toast in every case here. Only the button is kept from the returned
// parts, so this unit has no handle for changing its collider later.
void BuildToastButton(engine::GameObject& object, UnitType type, ButtonType defaultType) {
    auto* unit = object.AddComponent<ToastButtonUnit>();
    unit->type = type;
    unit->reSizeable = true;
    unit->button = PlayerButtonUnit::BuildFloorButton(object, UnitType::PlayerToast, defaultType).button;
    PlayerButtonUnit::SetButtonMenu(*unit, defaultType);
}

} // namespace

::TriggerSource* ToastButtonUnit::TriggerSource() {
    return button.Get();
}

void ToastButtonUnit::SetToggleStateData(const std::string& key, int toggleIndex) {
    if (key == TOGGLE_BUTTON_TYPE)
        PlayerButtonUnit::SetButtonType(*this, button.Get(), toggleIndex);
}

void ToastButtonUnit::ResetState() {
    if (PlayerButton* live = button.Get())
        live->ResetState();
}

void ToastButtonUnit::RegisterTemplates() {
    engine::Template::Register("Units/ToastButton", "ToastButton", [](engine::GameObject& object) {
        BuildToastButton(object, UnitType::ToastButton, ButtonType::Once);
    });
    engine::Template::Register("Units/ToastSwitchButton", "ToastSwitchButton",
                               [](engine::GameObject& object) {
                                   BuildToastButton(object, UnitType::ToastSwitchButton, ButtonType::Switch);
                               });
}

void ToastHoldButtonUnit::SetToggleStateData(const std::string& key, int toggleIndex) {
    // The base class sees every key first, which keeps the ordinary button settings working; the
    // two keys below are extras on top.
    PlayerButtonUnit::SetToggleStateData(key, toggleIndex);
    if (key == FOR_ICE) {
        if (engine::phys2d::BoxCollider2D* collider = mainCollider.Get()) {
            const bool onIce = toggleIndex != 0;
            // Height and offset change together so that the bottom edge stays put. With the
            // template's values the normal collider spans -0.5 to 0.5 and the ice one -0.5 to 0.
            // The x parts are read back and kept, so the width is not disturbed.
            collider->SetSize({collider->size().x, onIce ? onIceColliderHeight : normalColliderHeight});
            collider->SetOffset({collider->offset().x, onIce ? onIceColliderOffset : normalColliderOffset});
        }
    } else if (key == FOR_PADDLE) {
        // Only the look moves; the collider stays where it is. Both positions are absolute local
        // ones, so applying the same toggle twice does not add up.
        if (engine::Transform* visual = visualTF.Get())
            visual->SetLocalPosition(toggleIndex != 0 ? onPaddleVisualOffset : normalVisualOffset);
    }
}

void ToastHoldButtonUnit::RegisterTemplate() {
    engine::Template::Register("Units/ToastHoldButton", "ToastHoldButton", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<ToastHoldButtonUnit>();
        unit->type = UnitType::ToastHoldButton;
        unit->reSizeable = true;
        const PlayerButtonUnit::FloorButton parts =
            PlayerButtonUnit::BuildFloorButton(object, UnitType::PlayerToast, ButtonType::Hold);
        unit->button = parts.button;
        unit->mainCollider = parts.collider;
        unit->visualTF = parts.visual;
        // A normal button takes the whole cell like the other floor buttons; on ice only the lower
        // half by the bar, where the sliding toast passes.
        unit->normalColliderHeight = 1;
        // These four values replace the class defaults, which describe a half-height collider in
        // both states.
        unit->normalColliderOffset = 0;
        unit->onIceColliderHeight = 0.5f;
        unit->onIceColliderOffset = -0.25f;
        PlayerButtonUnit::SetButtonMenu(*unit, ButtonType::Hold);
        // The extra entries are appended after SetButtonMenu, since menuData and defaultData must
        // exist by then and its own entries should stay in place. Index 0 is "No" for both,
        // matching the defaults below.
        unit->menuData->toggleButtonData.push_back({FOR_ICE, "On Ice", {"No", "Yes"}});
        unit->menuData->toggleButtonData.push_back({FOR_PADDLE, "On Paddle", {"No", "Yes"}});
        unit->defaultData->dataEntries.push_back({FOR_ICE, 0});
        unit->defaultData->dataEntries.push_back({FOR_PADDLE, 0});
    });
}
