/*
 * Puts the pixel camera's render texture on a renderer's material, at the start and again after a
 * respawn. Both paths go through RefreshLater, which waits and then calls Refresh; Refresh does
 * nothing if the renderer or the camera is gone by then.
 */
#include "game/story/w05/PfLiveMonitor.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/PixelCamera.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

const engine::ListenerTable& PfLiveMonitor::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&PfLiveMonitor::OnRespawnPlayer>("OnRespawnPlayer", {GameEvent::RespawnPlayer}),
    };
    return table;
}

void PfLiveMonitor::Start() {
    GameUtil::Run(RefreshLater(1, 0.0f));
}

void PfLiveMonitor::OnRespawnPlayer() {
    GameUtil::Run(RefreshLater(0, RESPAWN_DELAY));
}

// A wait of zero is skipped, so Start's (1, 0) waits one frame and a respawn's (0, 0.5) waits half
// a second.
engine::Task<void> PfLiveMonitor::RefreshLater(int frames, float seconds) {
    if (frames > 0)
        co_await GameUtil::TaskDelayFrame(this, frames);
    if (seconds > 0.0f)
        co_await GameUtil::TaskDelay(this, seconds);
    Refresh();
}

void PfLiveMonitor::Refresh() {
    engine::Renderer* renderer = meshRenderer.Get();
    const PixelCamera* camera = pixelCamera.Get();
    if (!renderer || !camera)
        return;
    renderer->material()->SetTexture(MAIN_TEX, camera->renTex);
}

void PfLiveMonitor::OnDestroy() {
    if (engine::Renderer* renderer = meshRenderer.Get())
        renderer->material()->SetTexture(MAIN_TEX, nullptr);
}
