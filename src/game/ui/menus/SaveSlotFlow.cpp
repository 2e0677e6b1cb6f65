/*
 * Builds the summary of a progress slot from its save file object: the skin choice and the
 * progress record are loaded first, then unlocks are counted against the skin lists. Errors are
 * left to the caller, which decides how an unreadable slot looks.
 */
#include "game/ui/menus/SaveSlotFlow.h"

#include "game/services/GameProgress.h"
#include "game/services/GameProgressData.h"
#include "game/services/KittySkinSettings.h"
#include "game/services/PlayerSkinManager.h"
#include "game/services/ToastSkinSettings.h"

#include <fmt/format.h>

#include <cmath>

SaveSlotData SaveSlotFlow::GetSaveSlot(int slotIndex) const {
    auto file = GameProgress::GetSaveFile(slotIndex);
    if (!file)
        throw std::runtime_error(fmt::format("slot {} has no file object", slotIndex));
    PlayerSkinData skins = PlayerSkinManager::LoadSkinDataFromCache(*file);
    GameProgressData record = GameProgressData::LoadFromCache(*file);
    SaveSlotData data;
    for (const auto& skin : PlayerSkinManager::GetKittySettingsList())
        if (skin && record.IsUnlock(skin->key))
            ++data.unlockKittySkinCount;
    for (const auto& skin : PlayerSkinManager::GetToastSettingsList())
        if (skin && record.IsUnlock(skin->key))
            ++data.unlockToastSkinCount;
    data.totalPlayTime = std::chrono::duration<double>(record.totalPlayTime);
    // Index i here is index i in WORLD_FEATURES, so reordering that list changes which marker each
    // flag stands for.
    for (size_t i = 0; i < WORLD_FEATURES.size(); ++i)
        data.worldUnlockState[i] = record.HasFeature(WORLD_FEATURES[i]);
    data.kittySkinKey = skins.kittySkinKey;
    data.toastSkinKey = skins.toastSkinKey;
    return data;
}

// The summaries are dropped; a caller learns only whether one of the slots 1 to 3 threw.
void SaveSlotFlow::GetAllSaveSlot() const {
    for (int slot = 1; slot <= 3; ++slot)
        GetSaveSlot(slot);
}

// Negative spans count as zero. For example 3725 seconds give 62 whole minutes, shown as "1h 2m".
std::string SaveSlotFlow::FormatPlayTime(std::chrono::duration<double> span) {
    double seconds = std::max(0.0, span.count());
    auto totalMinutes = static_cast<long long>(std::floor(seconds / 60.0));
    return fmt::format("{}h {}m", totalMinutes / 60, totalMinutes % 60);
}
