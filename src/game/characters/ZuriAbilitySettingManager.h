#pragma once
// Pushes the current ability settings into every active cat and toast of the scene: controller
// gravity, speeds and velocity limits, and the characters' own tunables. The walk speeds go to the
// player's cat only, so a copy cat keeps its own.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/characters/ZuriAbilitySetting.h"

#include <memory>
#include <vector>

class PlayerToast;
class PlayerZuri;

class ZuriAbilitySettingManager : public engine::Behaviour {
public:
    std::vector<engine::Ref<PlayerZuri>> zuriPlayers;
    std::vector<engine::Ref<PlayerToast>> toastPlayers;
    // The shipped asset unless a scene or test sets another.
    std::shared_ptr<ZuriAbilitySetting> currentSetting;

    void Awake() override;

    ZuriAbilitySettingData data() const {
        return currentSetting ? currentSetting->data : ZuriAbilitySettingData{};
    }

    void ApplyDataToCharacter();
    void ApplyDataToZuri(PlayerZuri* cat);
    void ApplyDataToToast(PlayerToast* toast);
    // A changed asset takes effect at once.
    void OnDataChanged();
};
