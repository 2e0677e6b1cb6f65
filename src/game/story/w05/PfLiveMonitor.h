#pragma once
// A monitor in the level that shows the game's own pixel picture: its material takes the pixel
// camera's render texture one frame after it starts and again 0.5 s after every respawn, and gives
// it back when the monitor goes.

#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "engine/events/EventListener.h"

class PixelCamera;
namespace engine {
class Renderer;
}

class PfLiveMonitor : public engine::EventListener {
public:
    static constexpr const char* MAIN_TEX = "_MainTex";
    static constexpr float RESPAWN_DELAY = 0.5f;

    engine::Ref<PixelCamera> pixelCamera;
    engine::Ref<engine::Transform> referenceTF;
    engine::Ref<engine::Renderer> meshRenderer;

    void Start() override;
    void OnDestroy() override;
    void OnRespawnPlayer();
    // The pixel camera's picture onto the monitor.
    void Refresh();

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    engine::Task<void> RefreshLater(int frames, float seconds);
};
