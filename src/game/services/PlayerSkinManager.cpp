/*
 * Keeps the skin choice of the current save slot together with the assets it refers to. Load reads
 * the keys from the slot's file and resolves them; the Use methods change a key, resolve its asset
 * and announce the change; Save writes the keys back. Stepping lists the numbers found in the
 * asset keys, picks a neighbour of the current one and builds the new key from it. One live
 * instance serves the static methods, while the asset lookups and lists work without it.
 */
#include "game/services/PlayerSkinManager.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/Resources.h"
#include "engine/core/StaticReset.h"
#include "game/services/GameProgress.h"

#include <algorithm>

namespace {

// Drops the reference on a static reset, so that no manager from before it is taken for the live
// one.
const bool kReset = engine::StaticReset::Register([] { PlayerSkinManager::instance = nullptr; });

template <class T>
std::shared_ptr<T> Find(const std::string& key) {
    // An empty key would otherwise produce a path that ends in a slash. With a key such as "Duvev
    // Skin 0" the path becomes "Player Skin/Settings/Duvev Skin 0", so an asset is found by its
    // name in the folder, not by its key member.
    if (key.empty())
        return nullptr;
    // Appended, not `+`: g++ 12 reads the moved temporaries of a `string + ...` chain as an overrun.
    const std::string path = std::string(PlayerSkinSettings::kFolder).append("/").append(key);
    return engine::Resources::Exists(path) ? engine::Resources::Load<T>(path) : nullptr;
}

template <class T>
std::vector<std::shared_ptr<T>> All() {
    std::vector<std::shared_ptr<T>> list;
    // Empty entries are left out here, which lets the callers use each pointer without a check.
    for (auto& asset : engine::Resources::LoadAll<T>(PlayerSkinSettings::kFolder))
        if (asset)
            list.push_back(asset);
    return list;
}

template <class T>
std::vector<int> Numbers() {
    // The result is sorted and free of duplicates because NextNumber and PrevNumber search it by
    // bisection. Keys numbered 2, 0 and 2 give 0, 2; keys without a usable number are left out.
    std::vector<int> numbers;
    for (const auto& asset : All<T>())
        if (!asset->key.empty())
            if (auto number = PlayerSkinSettings::KeyNumber(asset->key))
                numbers.push_back(*number);
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

// The member pointer selects the cat's or the toast's key. Without a live manager, or when the key
// has no number, the result is 0.
int CurrentNumber(const std::string PlayerSkinData::*member) {
    PlayerSkinManager* manager = PlayerSkinManager::instance.Get();
    if (!manager)
        return 0;
    return PlayerSkinSettings::KeyNumber(manager->skinData.*member).value_or(0);
}

} // namespace

void PlayerSkinManager::Awake() {
    (void)kReset;
    // The first live manager stays and a later one destroys itself without touching instance.
    if (PlayerSkinManager* live = Live(); live && live != this) {
        engine::Destroy(this);
        return;
    }
    instance = this;
}

void PlayerSkinManager::OnDestroy() {
    // A duplicate turned away in Awake also ends up here, and the comparison stops it from
    // clearing the reference to the manager that stayed.
    if (instance.Identity() == this)
        instance = nullptr;
}

void PlayerSkinManager::Load() {
    // Without a slot file the default skins apply. Either asset may still come out null when its
    // key has no asset in the folder.
    auto file = GameProgress::Cache();
    skinData = file ? LoadSkinDataFromCache(*file) : PlayerSkinData();
    currentKittySkinSettings = GetKittySettings(skinData.kittySkinKey);
    currentToastSkinSettings = GetToastSettings(skinData.toastSkinKey);
}

PlayerSkinData PlayerSkinManager::LoadSkinDataFromCache(const engine::save::SaveFile& file) {
    return file.Load<PlayerSkinData>(PlayerSkinData::KEY, PlayerSkinData());
}

void PlayerSkinManager::Save() {
    // Does nothing when there is no slot file, so the choice then lives only in this component.
    if (auto file = GameProgress::Cache())
        file->Save(PlayerSkinData::KEY, skinData);
}

// The key and the asset are both set before the event goes out, so listeners see a matching pair.
// The key is stored even if no asset is found, and nothing is written to the slot file until Save
// is called.
void PlayerSkinManager::UseKittySkin(const std::string& key) {
    skinData.kittySkinKey = key;
    currentKittySkinSettings = GetKittySettings(key);
    GameUtil::Dispatch(this, GameEvent::PlayerSkinChanged);
}

void PlayerSkinManager::UseKittySkin(int number) {
    // Number 3 becomes "Duvev Skin 3". Asset names must follow this prefix, blank, number form for
    // stepping to find them.
    UseKittySkin(fmt::format("{} {}", PlayerSkinSettings::KITTY_KEY_PREFIX, number));
}

void PlayerSkinManager::UseToastSkin(const std::string& key) {
    skinData.toastSkinKey = key;
    currentToastSkinSettings = GetToastSettings(key);
    GameUtil::Dispatch(this, GameEvent::PlayerSkinChanged);
}

void PlayerSkinManager::UseToastSkin(int number) {
    UseToastSkin(fmt::format("{} {}", PlayerSkinSettings::TOAST_KEY_PREFIX, number));
}

// Sets both skins directly instead of through the Use methods, so listeners get one event for the
// whole change, and then saves.
void PlayerSkinManager::ResetSkins() {
    skinData = PlayerSkinData();
    currentKittySkinSettings = GetKittySettings(skinData.kittySkinKey);
    currentToastSkinSettings = GetToastSettings(skinData.toastSkinKey);
    GameUtil::Dispatch(this, GameEvent::PlayerSkinChanged);
    Save();
}

bool PlayerSkinManager::IsDefault() const {
    return skinData.kittySkinKey == PlayerSkinData::DEFAULT_KITTY &&
           skinData.toastSkinKey == PlayerSkinData::DEFAULT_TOAST;
}

std::shared_ptr<KittySkinSettings> PlayerSkinManager::GetCurrentKittySettings() {
    PlayerSkinManager* manager = Live();
    return manager ? manager->currentKittySkinSettings : nullptr;
}

std::shared_ptr<ToastSkinSettings> PlayerSkinManager::GetCurrentToastSettings() {
    PlayerSkinManager* manager = Live();
    return manager ? manager->currentToastSkinSettings : nullptr;
}

std::shared_ptr<KittySkinSettings> PlayerSkinManager::GetKittySettings(const std::string& key) {
    return Find<KittySkinSettings>(key);
}

std::shared_ptr<ToastSkinSettings> PlayerSkinManager::GetToastSettings(const std::string& key) {
    return Find<ToastSkinSettings>(key);
}

std::shared_ptr<PlayerSkinSettings> PlayerSkinManager::GetSettings(const std::string& key) {
    // The prefix may stand anywhere in the key; a key without it is looked up as a toast skin.
    if (key.find(PlayerSkinSettings::KITTY_KEY_PREFIX) != std::string::npos)
        return GetKittySettings(key);
    return GetToastSettings(key);
}

std::vector<std::shared_ptr<KittySkinSettings>> PlayerSkinManager::GetKittySettingsList() {
    return All<KittySkinSettings>();
}

std::vector<std::shared_ptr<ToastSkinSettings>> PlayerSkinManager::GetToastSettingsList() {
    return All<ToastSkinSettings>();
}

std::vector<std::shared_ptr<PlayerSkinSettings>> PlayerSkinManager::GetAllSettingsList() {
    // Cats come before toasts, and ProgressSkinKeys keeps that order.
    std::vector<std::shared_ptr<PlayerSkinSettings>> list;
    for (auto& skin : All<KittySkinSettings>())
        list.push_back(skin);
    for (auto& skin : All<ToastSkinSettings>())
        list.push_back(skin);
    return list;
}

std::vector<std::string> PlayerSkinManager::ProgressSkinKeys() {
    std::vector<std::string> keys;
    for (const auto& skin : GetAllSettingsList())
        if (skin->countToProgress)
            keys.push_back(skin->key);
    return keys;
}

std::optional<std::vector<std::string>> PlayerSkinManager::GetVisibleSettingsKeys() {
    PlayerSkinManager* manager = Live();
    if (!manager)
        return std::nullopt;
    // Filled on the first request and then kept, so assets registered later do not show up for
    // this manager, though a direct call of ProgressSkinKeys reads them afresh.
    if (!manager->VisibleSkinKeys)
        manager->VisibleSkinKeys = ProgressSkinKeys();
    return manager->VisibleSkinKeys;
}

void PlayerSkinManager::UnlockAllVisibleSkins() {
    if (auto keys = GetVisibleSettingsKeys())
        for (const std::string& key : *keys)
            GameProgress::SetUnlock(key, true);
    GameProgress::ShouldSave = true;
}

void PlayerSkinManager::UnlockAllSkins() {
    // Goes through the assets themselves, so it needs no live manager and includes skins that do
    // not count toward progress.
    for (const auto& skin : GetAllSettingsList())
        GameProgress::SetUnlock(skin->key, true);
    GameProgress::ShouldSave = true;
}

int PlayerSkinManager::GetCurrentKittyIndex() {
    return CurrentNumber(&PlayerSkinData::kittySkinKey);
}

int PlayerSkinManager::GetCurrentToastIndex() {
    return CurrentNumber(&PlayerSkinData::toastSkinKey);
}

std::vector<int> PlayerSkinManager::GetAvailableKittyIndices() {
    return Numbers<KittySkinSettings>();
}

std::vector<int> PlayerSkinManager::GetAvailableToastIndices() {
    return Numbers<ToastSkinSettings>();
}

std::optional<int> PlayerSkinManager::NextNumber(const std::vector<int>& available, int current) {
    if (available.empty())
        return std::nullopt;
    // Finds the first number above the current one, which need not be in the list. With 0, 2, 5 a
    // current 2 gives 5, a current 3 also gives 5, and a current 5 wraps to 0. The list must be
    // sorted.
    auto it = std::upper_bound(available.begin(), available.end(), current);
    return it == available.end() ? available.front() : *it;
}

std::optional<int> PlayerSkinManager::PrevNumber(const std::vector<int>& available, int current) {
    if (available.empty())
        return std::nullopt;
    // Finds the first number not below the current one and takes the one before it. With 0, 2, 5 a
    // current 5 gives 2, a current 3 gives 2, and a current 0 wraps to 5.
    auto it = std::lower_bound(available.begin(), available.end(), current);
    return it == available.begin() ? available.back() : *std::prev(it);
}

void PlayerSkinManager::Step(bool kitty, bool next) {
    PlayerSkinManager* manager = Live();
    if (!manager)
        return;
    const std::vector<int> available = kitty ? GetAvailableKittyIndices() : GetAvailableToastIndices();
    const int current = kitty ? GetCurrentKittyIndex() : GetCurrentToastIndex();
    const std::optional<int> number = next ? NextNumber(available, current) : PrevNumber(available, current);
    // No number means that no asset of this kind has a numbered key; the choice then stays as it
    // is, with no event and no save.
    if (!number)
        return;
    if (kitty)
        manager->UseKittySkin(*number);
    else
        manager->UseToastSkin(*number);
    // The Use methods leave saving to their caller, so the step stores the new choice itself.
    manager->Save();
}
