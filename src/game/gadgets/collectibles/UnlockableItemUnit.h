#pragma once
// The level unit of an unlockable item: stores its "Item Key" and "Dialog Key"; "Unlock Type" 0 gives
// the item the skin's own unlock dialog. A stored key shows its item-visual preview. The editor's
// play modes start the item; a level scene of the main game lets it start itself.

#include "Vesk.LD.Runtime/model/Unit.h"

#include <optional>
#include <string>

class UnlockableItem;
class UnlockableItemVisualLoader;

class UnlockableItemUnit : public Unit {
public:
    static constexpr const char* kTemplatePath = "Units/Unlockable Item";
    static constexpr const char* TOGGLE_UNLOCK_TYPE = "Unlock Type";
    static constexpr const char* INPUT_ITEM_KEY = "Item Key";
    static constexpr const char* INPUT_DIALOG_KEY = "Dialog Key";

    engine::Ref<UnlockableItem> unlockableItem;
    // The editor's preview of the item; gone after the first key typed into the menu.
    engine::Ref<UnlockableItemVisualLoader> visualLoader;

    void SetToggleStateData(const std::string& key, int toggleIndex) override;
    void LoadStringsData() override;
    std::optional<std::string> GetProperty(const std::string& key) override;
    void SetProperty(const std::string& key, const std::string& value) override;
    void ResetState() override;
    void EnterPlayState() override;
    void SetVisualByKey(const std::string& value);

    static void RegisterTemplate();

    // A key that a scene's own flow answers (a story reward) rather than a skin or a bundle.
    static void RegisterRewardKey(std::string key);
    // Whether the key names something a collected item can unlock: a skin asset, a bundle of the
    // vendor's settings or a registered reward.
    static bool IsKnownItemKey(const std::string& key);
    // Why an unlockable-item record of a level names nothing to unlock, or none when it does; the
    // content check reports it.
    static std::optional<std::string> UnknownItemKey(const UnitData& record);
};
