/*
 * Turns the source camera's pixel size into a number of pixel rows and gives that number to the
 * pixel camera and the outlines. The work has two steps joined by `currentPixelHeight`:
 * CalculatePixelHeight stores the value and UpdatePixelCam passes it on, so a new size needs both,
 * in that order. The blur tweens write to the pixel camera directly and leave `currentPixelHeight`
 * alone, which is how BlurIn knows the height to return to.
 */
#include "game/flow/level/PixelCameraControl.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/PixelCamera.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Outline.h"
#include "engine/tween/TweenEngine.h"
#include "game/characters/ZuriInputManager.h"
#include "game/flow/level/VirtualHandheldScreen.h"
#include "game/services/GameSettings.h"
#include "tween/GameEventBasic.h"

#include <cmath>
#include <cstdlib>

const engine::ListenerTable& PixelCameraControl::Listeners() const {
    // One table serves all instances. The entry "BlurOut" calls OnLevelNext, a wrapper that drops
    // the tween BlurOut returns.
    static const engine::ListenerTable table{
        engine::On<&PixelCameraControl::OnLevelNext>("BlurOut", {GameEventBasic::LevelNext}),
        engine::On<&PixelCameraControl::PixelCameraLookAt>("PixelCameraLookAt",
                                                           {GameEvent::PixelCameraLookAt}),
        engine::On<&PixelCameraControl::OnGameResolutionChanged>("OnGameResolutionChanged",
                                                                 {GameEvent::OnGameResolutionChanged}),
    };
    return table;
}

void PixelCameraControl::Awake() {
    if (!pixelCamera)
        pixelCamera = GetComponent<PixelCamera>();
    // Emptied first, so a second run does not list an outline twice.
    outliners.clear();
    if (engine::GameObject* holder = outlinerGO.Get())
        for (engine::Outline* outline : holder->GetComponentsInChildren<engine::Outline>(true))
            outliners.emplace_back(outline);
    mainCamera = engine::Camera::main();
    CheckUpdateViewport();
    CalculatePixelHeight();
    UpdateOutlineEnable();
}

void PixelCameraControl::OnEnable() {
    // Also restores the full height after a blur that OnDisable cut short.
    UpdatePixelCam();
}

void PixelCameraControl::OnDisable() {
    blurTween.Cancel();
}

void PixelCameraControl::Start() {
    zuriInputManager = ZuriInputManager::GetInstance();
}

void PixelCameraControl::Update() {
    const ZuriInputManager* input = zuriInputManager.Get();
    if (input && input->ButtonZoomToggleDown())
        if (PixelCamera* camera = pixelCamera.Get())
            camera->ToggleZoom();
}

// On false the two outputs are left untouched. The size is that of the pixel camera's own source
// camera, not of `mainCamera`.
bool PixelCameraControl::SourceSize(int& width, int& height) const {
    const PixelCamera* camera = pixelCamera.Get();
    const engine::Camera* source = camera ? camera->sourceCamera.Get() : nullptr;
    if (!source)
        return false;
    width = source->pixelWidth();
    height = source->pixelHeight();
    return true;
}

int PixelCameraControl::FindClosestNumber(int target) {
    // A target of 440 is 2 away from both 442 and 438 and gives 442. Targets outside the table end
    // at its limits, 456 and 324.
    int best = referencePixelHeightArray.front();
    int bestDistance = std::abs(best - target);
    // Strictly closer only: a tie keeps the earlier, larger entry.
    for (int entry : referencePixelHeightArray)
        if (std::abs(entry - target) < bestDistance) {
            best = entry;
            bestDistance = std::abs(entry - target);
        }
    return best;
}

int PixelCameraControl::PixelHeightFor(int width, int height) const {
    if (width <= 0 || height <= 0) {
        // A minimised window or an empty resolution: the ratio would be infinite.
        engine::Log::Warning("Pixel camera: the source camera has no pixels ({}x{}); keeping {} rows", width,
                             height, currentPixelHeight);
        return currentPixelHeight;
    }
    // Upright, the small screen decides the rows. Without one the last height stays.
    if (width < height) {
        if (const VirtualHandheldScreen* screen = virtualHandheldScreen.Get())
            return screen->GetPixelizeHeight(width, height);
        return currentPixelHeight;
    }
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    if (w / h >= FIX_RATIO)
        return referencePixelHeight;
    // The narrower the screen, the more rows. For 1024x768, 16:9 would be 576 high; 768 / 576 x
    // 324 is 432, and the nearest entry is 438. A square screen gives 576, which the table holds
    // to 456.
    const float t = h / (w / FIX_RATIO) * static_cast<float>(referencePixelHeight);
    return FindClosestNumber(static_cast<int>(std::nearbyint(t)));
}

void PixelCameraControl::CalculatePixelHeight() {
    int width = 0;
    int height = 0;
    if (!SourceSize(width, height))
        return;
    currentPixelHeight = PixelHeightFor(width, height);
}

// The given height lasts until the next CalculatePixelHeight, for example after a resolution
// change.
void PixelCameraControl::SetPixelHeight(int height) {
    currentPixelHeight = height;
    UpdatePixelCam();
}

void PixelCameraControl::UpdatePixelCam() {
    if (PixelCamera* camera = pixelCamera.Get())
        camera->SetPixelRes(currentPixelHeight);
    for (const auto& outline : outliners)
        if (engine::Outline* renderer = outline.Get())
            renderer->primarySizeReference = currentPixelHeight;
}

void PixelCameraControl::UpdateOutlineEnable() {
    // The setting is read at the call, so a later change shows only when this runs again.
    const bool on = GameSettings::instance()->Outline == 1;
    for (const auto& outline : outliners)
        if (engine::Outline* renderer = outline.Get())
            renderer->SetEnabled(on);
}

void PixelCameraControl::CheckUpdateViewport() {
    VirtualHandheldScreen* screen = virtualHandheldScreen.Get();
    if (!screen || !(engine::Application::isPhone() || inDebugMode))
        return;
    int width = 0;
    int height = 0;
    // SourceSize has to run first, as it fills in the sizes compared after it. A square screen
    // does not count as upright, as in PixelHeightFor.
    if (!SourceSize(width, height) || width >= height)
        return;
    screen->SetEnable(true);
    screen->UpdateViewport();
}

engine::Tween& PixelCameraControl::Blur(float from, float to, bool easeIn) {
    // Two running blurs would both set the resolution, so the earlier one ends here.
    blurTween.Cancel();
    // The callback holds this reference instead of the component and looks the camera up at each
    // step, so a camera that is gone is skipped.
    engine::Ref<PixelCamera> camera = pixelCamera;
    engine::Tween& tween = engine::TweenEngine::Get().Value(gameObject(), from, to, kBlurTime);
    tween.SetEase(easeIn ? engine::Easing::InQuad : engine::Easing::OutQuad);
    tween.SetOnUpdate([camera](float value) {
        if (PixelCamera* target = camera.Get())
            target->SetPixelRes(value);
    });
    // Kept so that the next blur or OnDisable can cancel this one.
    blurTween = tween.id();
    return tween;
}

engine::Tween& PixelCameraControl::BlurOut() {
    return Blur(static_cast<float>(currentPixelHeight), static_cast<float>(kBlurPixelHeight), false);
}

engine::Tween& PixelCameraControl::BlurIn() {
    engine::Tween& tween =
        Blur(static_cast<float>(kBlurPixelHeight), static_cast<float>(currentPixelHeight), true);
    // Sets the 10 rows at once, so the picture does not stay sharp until the tween's first step.
    if (PixelCamera* camera = pixelCamera.Get())
        camera->SetPixelRes(static_cast<float>(kBlurPixelHeight));
    return tween;
}

void PixelCameraControl::PixelCameraLookAt(engine::Vector3 lookOffset, float zoomScale) {
    if (PixelCamera* camera = pixelCamera.Get())
        camera->TweenLook(lookOffset, zoomScale);
}

void PixelCameraControl::OnGameResolutionChanged() {
    GameUtil::Run(ApplyResolutionLater());
}

engine::Task<void> PixelCameraControl::ApplyResolutionLater() {
    // The size is read after the wait, so it is the one in force then, not at the event.
    co_await GameUtil::TaskDelay(kResolutionChangeDelay, true, engine::Timing::Update, destroyToken());
    engine::Log::Info("Resolution Changed apply");
    CalculatePixelHeight();
    UpdatePixelCam();
}
