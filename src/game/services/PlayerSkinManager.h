#pragma once
// The scene's keeper of the chosen skins: loads the slot's choice, resolves the skin assets, steps
// through the skins of a kind and unlocks skins in the progress record.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/save/SaveFile.h"
#include "game/services/KittySkinSettings.h"
#include "game/services/PlayerSkinData.h"
#include "game/services/ToastSkinSettings.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class PlayerSkinManager : public engine::Behaviour {
public:
    static inline engine::Ref<PlayerSkinManager> instance;

    PlayerSkinData skinData;
    std::shared_ptr<KittySkinSettings> currentKittySkinSettings;
    std::shared_ptr<ToastSkinSettings> currentToastSkinSettings;
    // The progress-counting keys, taken once per manager.
    std::optional<std::vector<std::string>> VisibleSkinKeys;

    void Awake() override;
    void Start() override { Load(); }
    void OnDestroy() override;

    // The current slot's choice (defaults when absent), both assets resolved.
    void Load();
    static PlayerSkinData LoadSkinDataFromCache(const engine::save::SaveFile& file);
    // Stores the choice in the current slot file (memory only).
    void Save();
    void UseKittySkin(const std::string& key);
    void UseKittySkin(int number);
    void UseToastSkin(const std::string& key);
    void UseToastSkin(int number);
    void ResetSkins();
    bool IsDefault() const;

    static std::shared_ptr<KittySkinSettings> GetCurrentKittySettings();
    static std::shared_ptr<ToastSkinSettings> GetCurrentToastSettings();
    // None for an empty key or a key without an asset.
    static std::shared_ptr<KittySkinSettings> GetKittySettings(const std::string& key);
    static std::shared_ptr<ToastSkinSettings> GetToastSettings(const std::string& key);
    static std::shared_ptr<PlayerSkinSettings> GetSettings(const std::string& key);
    static std::vector<std::shared_ptr<KittySkinSettings>> GetKittySettingsList();
    static std::vector<std::shared_ptr<ToastSkinSettings>> GetToastSettingsList();
    static std::vector<std::shared_ptr<PlayerSkinSettings>> GetAllSettingsList();

    // The keys of every skin asset that counts toward the completion, read from the assets, so that
    // the completion does not depend on a manager being in the scene.
    static std::vector<std::string> ProgressSkinKeys();
    // The manager's cached `ProgressSkinKeys`; none without a manager.
    static std::optional<std::vector<std::string>> GetVisibleSettingsKeys();
    static void UnlockAllVisibleSkins();
    static void UnlockAllSkins();

    static int GetCurrentKittyIndex();
    static int GetCurrentToastIndex();
    static std::vector<int> GetAvailableKittyIndices();
    static std::vector<int> GetAvailableToastIndices();
    static void UseNextKittySkin() { Step(true, true); }
    static void UsePrevKittySkin() { Step(true, false); }
    static void UseNextToastSkin() { Step(false, true); }
    static void UsePrevToastSkin() { Step(false, false); }

    // The step over the available numbers, wrapping at either end; none when there are none.
    static std::optional<int> NextNumber(const std::vector<int>& available, int current);
    static std::optional<int> PrevNumber(const std::vector<int>& available, int current);

private:
    // The step over every skin number of the kind, then the save.
    static void Step(bool kitty, bool next);
    static PlayerSkinManager* Live() { return instance.Get(); }
};
