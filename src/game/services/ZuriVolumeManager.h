#pragma once
// Switches the scene's retro post-processing effects by the player's post-processing setting, when
// the scene wakes and whenever the settings menu closes.

#include "engine/events/EventListener.h"
#include "engine/render/Volume.h"

class ZuriVolumeManager : public engine::EventListener {
public:
    static constexpr const char* TV_SCREEN = "TV Screen";
    static constexpr const char* COLOR_BLEED = "Color Bleed";
    static constexpr const char* NOISE = "Noise";

    engine::Ref<engine::Volume> generalVolume;
    // Low-end devices get no post-processing at all in this scene.
    bool hideInLowEndDevice = false;

    void Awake() override;
    void UpdateVolume();

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    void OnExitSettings();
};
