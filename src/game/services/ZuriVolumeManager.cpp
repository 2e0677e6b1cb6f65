/*
 * Applies the player's post-processing choice to three named effects in a volume's profile. Waking
 * and leaving the settings both run the same update, so it can be repeated freely.
 */
#include "game/services/ZuriVolumeManager.h"

#include "Drumel.Common/GameEvent.h"
#include "engine/core/GameObject.h"
#include "game/services/GameSettings.h"

const engine::ListenerTable& ZuriVolumeManager::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&ZuriVolumeManager::OnExitSettings>("UpdateVolume", {GameEvent::ExitSettings}),
    };
    return table;
}

void ZuriVolumeManager::Awake() {
    UpdateVolume();
}

void ZuriVolumeManager::OnExitSettings() {
    UpdateVolume();
}

void ZuriVolumeManager::UpdateVolume() {
    engine::Volume* volume = generalVolume.Get();
    if (!volume)
        return;
    // Decided before the setting is read, so the player's choice cannot bring the volume back
    // here.
    if (hideInLowEndDevice) {
        volume->gameObject()->SetActive(false);
        return;
    }
    if (!volume->profile)
        return;
    const bool on = GameSettings::instance()->PostProcessing == 1;
    for (const char* name : {TV_SCREEN, COLOR_BLEED, NOISE}) {
        engine::VolumeEffect* effect = nullptr;
        // An effect the profile lacks is skipped.
        if (volume->profile->TryGet(name, effect))
            effect->active = on;
    }
}
