/*
 * Drives the editor's virtual camera by writing its lens size, tracked-object offset and screen
 * position. Panning moves the camera agent that the virtual camera follows, while zooming goes
 * through `zoomLerp` to the lens. Changes to the framing point go into `framing_` first and reach
 * the camera through ApplyFraming, so the two stay in step. BuildLdCamera makes the rig and fills
 * the manager's references before Awake runs, since Awake reads the home offset from the camera.
 */
#include "Vesk.LD.Runtime/editor/LdCameraManager.h"

#include "Drumel.Common/CameraManager.h"
#include "Drumel.Common/GameEvent.h"
#include "Drumel.Common/GameLauncher.h"
#include "Vesk.LD.Runtime/model/GameStats.h"
#include "Vesk.LD.Runtime/model/PixelCamera.h"
#include "Vesk.LD.Runtime/model/WorldGrid.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Outline.h"
#include "engine/render/VirtualCamera.h"
#include "game/services/VeInputManager.h"

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;

const engine::ListenerTable& LdCameraManager::Listeners() const {
    using M = LdCameraManager;
    // Built on the first call and shared by all managers, as it names methods and events and holds
    // no instance.
    static const engine::ListenerTable table{
        engine::On<&M::OnSetGameMirror>("OnSetGameMirror", {GameEvent::SetGameMirror}),
    };
    return table;
}

void LdCameraManager::Awake() {
    if (!mainCam)
        mainCam = engine::Camera::main();
    if (!pixelCam)
        pixelCam = engine::GameObject::FindObjectOfType<PixelCamera>(true);
    // Must be read before anything moves the offset, because ResetLdCamOffset returns to this
    // value.
    if (engine::VirtualCamera* camera = ldCam.Get())
        ldCamTrackOffset = camera->body.trackedObjectOffset;
    ApplyFraming();
    // The watch captures a Ref, not `this`, so once the manager is gone it yields no text.
    const engine::Ref<LdCameraManager> self(this);
    engine::PlayTrace::AddWatch("editor camera", engine::Ref<engine::Object>(self),
                                [self]() -> std::optional<std::string> {
                                    const LdCameraManager* manager = self.Get();
                                    return manager ? manager->TraceText() : std::nullopt;
                                });
}

void LdCameraManager::SetZoomByLerp(float lerp) {
    zoomLerp = Mathf::Clamp01(lerp);
    // With the default range, a lerp of 0.5 gives 5 + 35 × 0.5 = 22.5. The lerp is clamped first,
    // so the size cannot leave the range by this path.
    SetLdCamOrthSize(ldOrthZoomRange.x + (ldOrthZoomRange.y - ldOrthZoomRange.x) * zoomLerp);
}

void LdCameraManager::SetLdCamOrthSize(float size) {
    if (engine::VirtualCamera* camera = ldCam.Get())
        camera->lens.orthographicSize = size;
}

float LdCameraManager::GetLdCamOrthSize() const {
    const engine::VirtualCamera* camera = ldCam.Get();
    return camera ? camera->lens.orthographicSize : 0.0f;
}

Vector3 LdCameraManager::TrackOffset() const {
    const engine::VirtualCamera* camera = ldCam.Get();
    return camera ? camera->body.trackedObjectOffset : Vector3::zero();
}

void LdCameraManager::ApplyFraming() {
    if (engine::VirtualCamera* camera = ldCam.Get()) {
        camera->body.screenX = framing_.x;
        camera->body.screenY = 1.0f - framing_.y;
    }
}

void LdCameraManager::SetLdCamScreenOffsetBy(Vector3 screenPoint) {
    const engine::Vector2Int screen = WorldGrid::ScreenPixelSize();
    // A screen without size would divide by zero below; the framing then stays as it was.
    if (screen.x <= 0 || screen.y <= 0)
        return;
    // On a 1920 × 1080 screen the point (480, 810) gives X 0.25 and Y 1 − 0.75 = 0.25, a quarter
    // of the way down from the top. ApplyFraming turns that Y back into 0.75 for the body.
    framing_ = {screenPoint.x / float(screen.x), 1.0f - screenPoint.y / float(screen.y)};
    ApplyFraming();
}

void LdCameraManager::SetLdCamOffsetBy(Vector3 screenPoint) {
    engine::VirtualCamera* camera = ldCam.Get();
    if (!camera)
        return;
    // The offset is relative to the followed target, or to the world origin when nothing is
    // followed. With the target at (10, 4) and the world point at (13, 2), the offset becomes (3,
    // −2).
    const Vector3 world = WorldGrid::ScreenPointToWorldPos(screenPoint);
    const engine::Transform* target = camera->follow.Get();
    const Vector3 followed = target ? target->position() : Vector3::zero();
    // The depth stays: only the framed point in the plane moves.
    Vector3& offset = camera->body.trackedObjectOffset;
    offset.x = world.x - followed.x;
    offset.y = world.y - followed.y;
    SetLdCamScreenOffsetBy(screenPoint);
}

void LdCameraManager::ResetLdCamOffsetToCenter() {
    const engine::Vector2Int screen = WorldGrid::ScreenPixelSize();
    // Takes the world point now at the middle of the screen as the framed one. The halves are
    // whole pixels: a height of 1081 gives 540.
    SetLdCamOffsetBy({float(screen.x / 2), float(screen.y / 2), 0.0f});
}

void LdCameraManager::ResetLdCamOffset() {
    if (engine::VirtualCamera* camera = ldCam.Get())
        camera->body.trackedObjectOffset = ldCamTrackOffset;
    framing_ = {0.5f, 0.5f};
    ApplyFraming();
    // SetLdCamOrthSize can change the size without `zoomLerp`, so the lerp is worked out again
    // here for the next zoom step to start from the real size. A size of 22.5 in the range 5 to 40
    // gives 0.5.
    zoomLerp = Mathf::InverseLerp(ldOrthZoomRange.x, ldOrthZoomRange.y, GetLdCamOrthSize());
}

void LdCameraManager::SaveLastCamParmas(LdCameraParameter* record) {
    // `CamPos` is not written here, so a caller's value in the record survives.
    LdCameraParameter& into = record ? *record : camParams;
    into.ScreenX = framing_.x;
    into.ScreenY = framing_.y;
    into.OrthSize = GetLdCamOrthSize();
    into.TrackOffset = TrackOffset();
}

void LdCameraManager::RestoreLastCamParmas(const LdCameraParameter* record) {
    const LdCameraParameter& from = record ? *record : camParams;
    framing_ = {from.ScreenX, from.ScreenY};
    ApplyFraming();
    // Sets the size alone; `zoomLerp` keeps its value until ResetLdCamOffset or SetZoomByLerp
    // changes it.
    SetLdCamOrthSize(from.OrthSize);
    if (engine::VirtualCamera* camera = ldCam.Get())
        camera->body.trackedObjectOffset = from.TrackOffset;
}

void LdCameraManager::PanAndZoom(float horizontal, float vertical, float zoom, engine::Vector2Int cellStep,
                                 float frameTime) {
    // The axes move the view the way they point on screen: this camera looks along +z, so screen
    // right is +x.
    Vector3 offset = (Vector3::up() * vertical + Vector3::right() * horizontal) * WorldGrid::CellSize;
    // The pan grows with the zoom so that a wide view does not crawl. At `zoomLerp` 0.2 and a
    // frame of 0.02, a full axis moves (0.2 × 5 + 1) × 0.02 × 18 = 0.72 cells.
    offset = offset * ((zoomLerp * zoomToMoveSpeedModMax + 1.0f) * (frameTime * canvasMoveSpeed));
    // Added after the scaling, so a cursor key moves whole cells whatever the zoom or frame time.
    offset = offset + Vector3(float(cellStep.x), float(cellStep.y), 0.0f) * WorldGrid::CellSize;
    if (offset.sqrMagnitude() >= MinPanSqr)
        CameraManager::SafeHardLookAt(CameraManager::CamAgentPos() + offset);
    if (zoom != 0.0f) {
        // Must precede the size change: the lens grows or shrinks around the framed point, which
        // may have been pinned elsewhere on the screen.
        ResetLdCamOffsetToCenter();
        SetZoomByOffset(zoom * frameTime * zoomSpeed);
    }
}

void LdCameraManager::SetMirror(bool on) {
    // Touches the pixel camera only; the game's mirror flag and the movement input change in
    // OnSetGameMirror.
    if (PixelCamera* pixel = pixelCam.Get())
        pixel->SetMirror(on);
}

void LdCameraManager::SetOutlineEnable(bool on) {
    if (const engine::Camera* camera = mainCam.Get())
        for (engine::Outline* outline : camera->GetComponents<engine::Outline>())
            outline->SetEnabled(on);
}

void LdCameraManager::OnSetGameMirror(bool mirror) {
    // The flag in GameStats decides whether there is work: an event that repeats the current state
    // leaves camera and input alone.
    if (mirror == GameStats::IsMirrorX)
        return;
    GameStats::IsMirrorX = mirror;
    if (PixelCamera* pixel = pixelCam.Get()) {
        pixel->SetMirror(mirror);
        pixel->SetUp();
    }
    VeInputManager::SetMovementXFlipped(mirror);
}

std::optional<std::string> LdCameraManager::TraceText() const {
    const engine::VirtualCamera* camera = ldCam.Get();
    const engine::Camera* eye = mainCam.Get();
    // A play-test moves the agent with the rooms every frame: that is the game's camera, not a
    // navigation of the editor's.
    if (!camera || !eye || engine::VirtualCamera::Live() != camera || GameLauncher::inVeskPlayMode())
        return std::nullopt;
    const Vector3 centre = eye->transform()->position();
    return engine::PlayTrace::Vector(Vector2(centre.x, centre.y)) + " " +
           engine::PlayTrace::Number(camera->lens.orthographicSize);
}

LdCameraManager* BuildLdCamera(engine::Transform* parent, CameraManager* agents, PixelCamera* pixel) {
    engine::GameObject* rig = engine::GameObject::Create("Ld Camera", parent);
    auto* camera = rig->AddComponent<engine::VirtualCamera>();
    const engine::VirtualCamera* normal = agents ? agents->normalCam.Get() : nullptr;
    // Ten above the normal camera, or 20 when there is none to measure from.
    camera->priority = (normal ? normal->priority : 10) + 10;
    if (agents)
        camera->follow = agents->cameraAgent;
    engine::GameObject* holder = engine::GameObject::Create("Ld Camera Manager", parent);
    // Its wake takes the home offset and the main camera, so the references come first.
    holder->SetActive(false);
    auto* manager = holder->AddComponent<LdCameraManager>();
    manager->ldCam = camera;
    manager->normalCam = agents ? agents->normalCam : engine::Ref<engine::VirtualCamera>();
    manager->pixelCam = pixel;
    holder->SetActive(true);
    // Writes the starting zoom into the lens, so size and `zoomLerp` agree from the outset: lerp 0
    // gives the size 5.
    manager->SetZoomByLerp(manager->zoomLerp);
    return manager;
}
