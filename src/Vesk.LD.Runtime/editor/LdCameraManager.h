#pragma once
// The editor's view of the level: an orthographic virtual camera that follows the camera agent, a
// zoom between two orthographic sizes, a framing point that pins a world point under a screen point,
// and the pixel camera's mirror. The tool loop navigates with it each frame; the session frames the
// level with it and saves and restores the view around pictures and play-tests.
//
// The framing point counts X from the left and Y from the top of the screen (0 to 1), while screen
// points count from the bottom-left; the virtual camera's body counts its Y from the bottom, so the
// manager keeps the framing point itself and writes 1 − Y into the body.

#include "engine/core/Object.h"
#include "engine/events/EventListener.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/VectorInt.h"

#include <optional>
#include <string>

class CameraManager;
class PixelCamera;

namespace engine {
class Camera;
class Transform;
class VirtualCamera;
} // namespace engine

// A saved editor view. `CamPos` is filled by callers that move the agent themselves.
struct LdCameraParameter {
    float ScreenX = 0.5f;
    float ScreenY = 0.5f;
    float OrthSize = 0.0f;
    engine::Vector3 TrackOffset;
    engine::Vector3 CamPos;

    bool operator==(const LdCameraParameter&) const = default;
};

class LdCameraManager : public engine::EventListener {
public:
    static constexpr const char* FullName = "LdCameraManager";
    // Below this squared length a pan offset moves nothing.
    static constexpr float MinPanSqr = 1e-10f;

    // Set in the scene.
    engine::Ref<engine::VirtualCamera> ldCam;
    engine::Ref<engine::VirtualCamera> normalCam;
    // Looked up in the scene when not set.
    engine::Ref<PixelCamera> pixelCam;
    // The orthographic size at zoom 0 and at zoom 1.
    engine::Vector2 ldOrthZoomRange{5.0f, 40.0f};

    // Taken when the component wakes.
    engine::Ref<engine::Camera> mainCam;
    // The body's tracked-object offset at wake: the home offset.
    engine::Vector3 ldCamTrackOffset;

    float zoomLerp = 0.0f;
    LdCameraParameter camParams;

    void Awake() override;

    void SetZoomByLerp(float lerp);
    void SetZoomByOffset(float delta) { SetZoomByLerp(zoomLerp + delta); }
    // The size directly: `zoomLerp` stays.
    void SetLdCamOrthSize(float size);
    float GetLdCamOrthSize() const;

    // The framing point (X from the left, Y from the top), as the camera frames its target.
    engine::Vector2 FramingPoint() const { return framing_; }
    engine::Vector3 TrackOffset() const;
    // Frames the followed point at the screen point (the screen's pixels from the bottom left, as
    // the world grid measures them).
    void SetLdCamScreenOffsetBy(engine::Vector3 screenPoint);
    // Pins the world point under the screen point there: that point becomes the framed one.
    void SetLdCamOffsetBy(engine::Vector3 screenPoint);
    void ResetLdCamOffsetToCenter();
    // The home offset, the framing point at the centre and `zoomLerp` read back from the size.
    void ResetLdCamOffset();

    // Framing point, size and tracked-object offset; without a record, `camParams`.
    void SaveLastCamParmas(LdCameraParameter* record = nullptr);
    void RestoreLastCamParmas(const LdCameraParameter* record = nullptr);

    // One navigation step by the editor's axes and cursor keys: the pan is `cellStep` cells plus the
    // axes' cells scaled by (zoom × 5 + 1) × frameTime × 18, where a positive axis moves the view right
    // or up on screen; a zoom axis re-centres the framing first, so the zoom keeps the screen centre.
    void PanAndZoom(float horizontal, float vertical, float zoom, engine::Vector2Int cellStep,
                    float frameTime);

    void SetMirror(bool on);
    void SetOutlineEnable(bool on);
    // Mirrors the pixel camera and the players' horizontal input to match the game's mirror flag.
    void OnSetGameMirror(bool mirror);

    // "editor camera (X,Y) SIZE": the view's centre and size at the end of each frame it changed,
    // while the editor camera is the live one and no play-test runs.
    std::optional<std::string> TraceText() const;

    // Navigation speeds of the tool loop.
    static constexpr float canvasMoveSpeed = 18.0f;
    static constexpr float zoomToMoveSpeedModMax = 5.0f;
    static constexpr float zoomSpeed = 1.0f;

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    void ApplyFraming();
    engine::Vector2 framing_{0.5f, 0.5f};
};

// The editor camera over the scene's camera agent: a virtual camera "Ld Camera" under `parent` that
// follows the agent of `agents` at a priority above its normal camera, without damping, and its
// manager. The main camera must exist; `pixel` may be none.
LdCameraManager* BuildLdCamera(engine::Transform* parent, CameraManager* agents, PixelCamera* pixel);
