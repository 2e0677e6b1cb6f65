#pragma once
// Reads one progress slot's summary for the save-slot panel: skins chosen and unlocked, play time and
// the world markers. A slot file that cannot be read throws to the caller; nothing is written.
#include <array>
#include <chrono>
#include <string>

struct SaveSlotData {
    std::string kittySkinKey;
    std::string toastSkinKey;
    std::chrono::duration<double> totalPlayTime{0};
    int unlockKittySkinCount = 0;
    int unlockToastSkinCount = 0;
    // "W02", "W03", "W04", "W05", "Finish Main Game", in that order.
    std::array<bool, 5> worldUnlockState{};
};

class SaveSlotFlow {
public:
    static constexpr std::array<const char*, 5> WORLD_FEATURES{"W02", "W03", "W04", "W05",
                                                               "Finish Main Game"};

    SaveSlotData GetSaveSlot(int slotIndex) const;
    void GetAllSaveSlot() const;
    // "{hours}h {minutes}m": whole hours rounded down, then the minutes part (0 to 59).
    static std::string FormatPlayTime(std::chrono::duration<double> span);
};
