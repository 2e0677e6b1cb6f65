#pragma once
// The helpers through which every component posts its sound events, and the debounced interface sounds.

#include "game/services/VeskSFX.h"

#include <cstdint>
#include <string>

namespace engine {
class Component;
}

class VeskSFXUtil {
public:
    VeskSFXUtil() = delete;

    static constexpr const char* UI_OPEN = "Play_sfx_basement_open_ui_list";
    static constexpr const char* UI_SELECT = "Play_sfx_dialog_tick";
    static constexpr const char* PLAY_ = "Play_";

    // The frame count of the last interface sound.
    static inline int64_t playUISFXFrame = 0;

    static uint32_t PlaySFX(engine::Component* go, const std::string& eventName);
    static void Play(engine::Component* go, const VeskSFX& veskSFX);
    static void StopSFX(engine::Component* go, const std::string& eventName);
    static void StopSFXByID(engine::Component* go, uint32_t id);
    static void StopAllSFX(engine::Component* go);
    static void PlayUIOpen(engine::Component* go);
    static void PlayUISelect(engine::Component* go);

private:
    static void PlayUI(const char* eventName);
};
