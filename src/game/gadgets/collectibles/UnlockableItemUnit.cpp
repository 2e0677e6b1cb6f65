/*
 * Connects an unlockable item to the level editor and checks the keys that levels store. Item and
 * dialog keys live both in the unit's string data and on the item; LoadStringsData copies them to
 * the item, while SetProperty writes both sides. Key checks accept registered rewards, vendor
 * bundles and skins. The unit forwards resets to the item, but starts it only in the editor's play
 * modes.
 */
#include "game/gadgets/collectibles/UnlockableItemUnit.h"

#include "Drumel.Common/GameEnums.h"
#include "Drumel.Common/GameLauncher.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/UnitDefault.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "game/gadgets/collectibles/UnlockableItem.h"
#include "game/gadgets/collectibles/UnlockableItemVisualLoader.h"
#include "game/services/PlayerSkinManager.h"
#include "game/services/PlayerSkinVendorSettings.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace {

// The list is built on the first call, so a reward key can be registered at any point of start-up,
// whatever the order in which files initialise.
std::vector<std::string>& RewardKeys() {
    static std::vector<std::string> keys;
    return keys;
}

} // namespace

// Registering the same key again changes nothing.
void UnlockableItemUnit::RegisterRewardKey(std::string key) {
    if (std::find(RewardKeys().begin(), RewardKeys().end(), key) == RewardKeys().end())
        RewardKeys().push_back(std::move(key));
}

// Rewards are looked up first, so a registered key is accepted whatever its spelling. After that a
// key containing "Bundle" is judged by the vendor's settings alone and never tried as a skin;
// without those settings it counts as unknown.
bool UnlockableItemUnit::IsKnownItemKey(const std::string& key) {
    if (key.empty())
        return false;
    if (std::find(RewardKeys().begin(), RewardKeys().end(), key) != RewardKeys().end())
        return true;
    if (UnlockableItem::IsBundleKey(key)) {
        const auto vendor = PlayerSkinVendorSettings::GetSettings();
        return vendor && !vendor->GetBundleCode(key).IsNull();
    }
    return PlayerSkinManager::GetSettings(key) != nullptr;
}

// An empty result means there is nothing to report, which includes records of other unit types. A
// record without string data, without the entry or with an empty entry gets the same message.
std::optional<std::string> UnlockableItemUnit::UnknownItemKey(const UnitData& record) {
    if (record.type != UnitType::UnlockableItem)
        return std::nullopt;
    std::string key;
    if (record.stringDict)
        if (auto it = record.stringDict->find(INPUT_ITEM_KEY); it != record.stringDict->end())
            key = it->second;
    if (key.empty())
        return std::string("the unlockable item names no item key");
    if (IsKnownItemKey(key))
        return std::nullopt;
    return fmt::format("the item key \"{}\" names no skin, bundle or reward", key);
}

// Only choice 0 of the unlock type acts: it stores the marker that makes the item use its skin's
// own dialog. Choice 1 leaves the dialog key as it stands for the user to edit.
void UnlockableItemUnit::SetToggleStateData(const std::string& key, int toggleIndex) {
    if (key != TOGGLE_UNLOCK_TYPE || toggleIndex != 0)
        return;
    SetProperty(INPUT_DIALOG_KEY, UnlockableItem::RandomSkinDialog);
    // The dialog key has just changed behind the open menu, so the menu is asked to refresh.
    GameUtil::Dispatch(this, LDEvent::RefreshUnitEditMenu);
}

// The base class loads first, since the keys are then read from the unit's string data. The loader
// is kept here, unlike after a typed key, so loading can be repeated.
void UnlockableItemUnit::LoadStringsData() {
    Unit::LoadStringsData();
    UnlockableItem* item = unlockableItem.Get();
    if (!item)
        return;
    item->itemKey = GetStringData(INPUT_ITEM_KEY);
    item->dialogKey = GetStringData(INPUT_DIALOG_KEY);
    if (!item->itemKey.empty())
        if (UnlockableItemVisualLoader* loader = visualLoader.Get())
            loader->UpdateVisual(item->itemKey);
}

// Answers from the item's live fields; an unknown property, or a unit without its item, gives no
// value.
std::optional<std::string> UnlockableItemUnit::GetProperty(const std::string& key) {
    const UnlockableItem* item = unlockableItem.Get();
    if (!item)
        return std::nullopt;
    if (key == INPUT_ITEM_KEY)
        return item->itemKey;
    if (key == INPUT_DIALOG_KEY)
        return item->dialogKey;
    return std::nullopt;
}

// Without an item nothing is stored either, so the string data and the item do not drift apart.
// Property names other than the two keys are ignored.
void UnlockableItemUnit::SetProperty(const std::string& key, const std::string& value) {
    UnlockableItem* item = unlockableItem.Get();
    if (!item)
        return;
    if (key == INPUT_ITEM_KEY) {
        SetVisualByKey(value);
        SetStringData(INPUT_ITEM_KEY, value);
    } else if (key == INPUT_DIALOG_KEY) {
        item->dialogKey = value;
        SetStringData(INPUT_DIALOG_KEY, value);
    }
}

// The loader serves a single typed key and is destroyed even if no template matched. The preview
// it made survives, because it stands under the visual node and not under the loader.
void UnlockableItemUnit::SetVisualByKey(const std::string& value) {
    if (UnlockableItem* item = unlockableItem.Get())
        item->itemKey = value;
    if (UnlockableItemVisualLoader* loader = visualLoader.Get()) {
        loader->UpdateVisual(value);
        engine::Destroy(loader->gameObject());
    }
}

void UnlockableItemUnit::ResetState() {
    if (UnlockableItem* item = unlockableItem.Get())
        item->ResetState();
}

// In a level of the main game the item's own Start does this; starting it here as well would set
// up the look and the hover twice.
void UnlockableItemUnit::EnterPlayState() {
    if (GameLauncher::GameMode != GameMode::LdPlayLevel && GameLauncher::GameMode != GameMode::MdPlayLevel)
        return;
    if (UnlockableItem* item = unlockableItem.Get())
        item->EnterPlayState();
}

void UnlockableItemUnit::RegisterTemplate() {
    engine::Template::Register(kTemplatePath, "Unlockable Item", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<UnlockableItemUnit>();
        unit->type = UnitType::UnlockableItem;
        auto* collider = object.AddComponent<engine::phys2d::CircleCollider2D>();
        collider->SetRadius(0.5f);
        collider->SetIsTrigger(true);
        engine::GameObject* visual = engine::GameObject::Create("Visual", object.transform());
        auto* item = object.AddComponent<UnlockableItem>();
        item->visualTF = visual->transform();
        unit->unlockableItem = item;
        // The loader has an object of its own because SetVisualByKey destroys that whole object,
        // which must not take the item or its visual along.
        engine::GameObject* preview = engine::GameObject::Create("Visual Loader", object.transform());
        auto* loader = preview->AddComponent<UnlockableItemVisualLoader>();
        loader->visualNode = visual->transform();
        loader->unlockableItemVisuals = UnlockableItemVisualLoader::SkinVisuals();
        unit->visualLoader = loader;
        unit->menuData = std::make_shared<UnitMenuData>();
        unit->menuData->toggleButtonData = {{TOGGLE_UNLOCK_TYPE, "Unlock Type", {"Skin", "Custom Dialog"}}};
        unit->menuData->inputButtonData = {{INPUT_ITEM_KEY, "Item Key"}, {INPUT_DIALOG_KEY, "Dialog Key"}};
        unit->defaultData = std::make_shared<UnitDefault>();
        // A new item begins on "Skin", the choice for which SetToggleStateData writes the skin
        // dialog marker.
        unit->defaultData->dataEntries = {{TOGGLE_UNLOCK_TYPE, 0}};
    });
}
