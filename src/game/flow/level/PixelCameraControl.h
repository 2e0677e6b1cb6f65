#pragma once
// Chooses the pixel camera's height for the screen (a table for screens narrower than 16:9, the
// small-screen formula upright), keeps the outlines at that resolution and switched by the settings,
// toggles the zoom on the player's button, and blurs the picture out to 10 rows and back for the
// respawn. A source camera without pixels keeps the last height with one warning.

#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "engine/events/EventListener.h"
#include "engine/math/Vector3.h"
#include "tween/TweenID.h"

#include <array>

namespace engine {
class Camera;
class GameObject;
class Outline;
class Tween;
} // namespace engine
class PixelCamera;
class VirtualHandheldScreen;
class ZuriInputManager;

class PixelCameraControl : public engine::EventListener {
public:
    static constexpr float FIX_RATIO = 1.7777778f;
    static constexpr int referencePixelHeight = 324;
    static constexpr int kBlurPixelHeight = 10;
    static constexpr float kBlurTime = 0.3f;
    static constexpr float kResolutionChangeDelay = 0.4f;
    static constexpr std::array<int, 33> referencePixelHeightArray{
        456, 452, 448, 444, 442, 438, 424, 420, 416, 412, 410, 406, 402, 398, 394, 392, 388,
        384, 380, 374, 370, 366, 362, 360, 356, 352, 348, 342, 338, 334, 330, 328, 324};

    engine::Ref<engine::GameObject> outlinerGO;
    engine::Ref<VirtualHandheldScreen> virtualHandheldScreen;
    // The pixel camera on this object, found at wake when not set.
    engine::Ref<PixelCamera> pixelCamera;
    bool inDebugMode = false;
    int debugPixelHeight = 324;
    int currentPixelHeight = referencePixelHeight;
    engine::Ref<engine::Camera> mainCamera;
    std::vector<engine::Ref<engine::Outline>> outliners;
    engine::Ref<ZuriInputManager> zuriInputManager;
    TweenID blurTween;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    void CalculatePixelHeight();
    // The pixel height for a source of that size (the table, the upright formula); the last height
    // when the size has no pixels.
    int PixelHeightFor(int width, int height) const;
    static int FindClosestNumber(int target);
    void SetPixelHeight(int height);
    void UpdatePixelCam();
    void UpdateOutlineEnable();
    void CheckUpdateViewport();

    engine::Tween& BlurOut();
    engine::Tween& BlurIn();
    void OnLevelNext() { BlurOut(); }
    void PixelCameraLookAt(engine::Vector3 lookOffset, float zoomScale);
    void OnGameResolutionChanged();

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    engine::Tween& Blur(float from, float to, bool easeIn);
    engine::Task<void> ApplyResolutionLater();
    bool SourceSize(int& width, int& height) const;
};
