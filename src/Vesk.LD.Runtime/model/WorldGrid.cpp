/*
 * Converts between cells, points on the plane z = 0 and screen pixels, and keeps the cell under
 * the cursor in class-level state. The main camera is looked up on demand and held; when it draws
 * into a texture, screen points and sizes go through the pixel camera that shows it. ManualUpdate
 * reads the mouse, finds the world point, snaps it to a cell and flags a change of cell. The level
 * bounds belong to the component instead: they grow with each rect given and drive its box
 * collider.
 */
#include "Vesk.LD.Runtime/model/WorldGrid.h"

#include "Vesk.LD.Runtime/model/PixelCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/render/Camera.h"

#include <cmath>
#include <limits>

using engine::Mathf;
using engine::Vector2Int;
using engine::Vector3;

engine::Vector2Int WorldGrid::CurrentPos;
bool WorldGrid::CursorMoved = false;
Vector3 WorldGrid::CursorScreenPos;
Vector3 WorldGrid::CursorWorldPos;
Vector3 WorldGrid::CursorWorldPosRaw;
// The cell of the last reported move. ResetCursorMoved shifts it by one cell both ways, so a
// cursor at rest counts as moved on the next ManualUpdate.
engine::Vector2Int WorldGrid::LastCursorPos;
float WorldGrid::CellSize = 1.0f;
float WorldGrid::ScreenToWorldRatio = 1.0f;
engine::Ref<engine::Camera> WorldGrid::mainCamera;

namespace {

// The pixel camera that shows the main camera's texture over the screen, found again when the main
// camera changes.
engine::Ref<PixelCamera> showingPixelCamera;

// These values repeat the initialisers above, so a changed default or a new class-level field has
// to be entered in both places.
const bool kResetRegistered = engine::StaticReset::Register([] {
    showingPixelCamera = nullptr;
    WorldGrid::CurrentPos = {};
    WorldGrid::CursorMoved = false;
    WorldGrid::CursorScreenPos = {};
    WorldGrid::CursorWorldPos = {};
    WorldGrid::CursorWorldPosRaw = {};
    WorldGrid::LastCursorPos = {};
    WorldGrid::CellSize = 1.0f;
    WorldGrid::ScreenToWorldRatio = 1.0f;
    WorldGrid::mainCamera = nullptr;
});

} // namespace

Vector2Int WorldGrid::GetGridPosByWorldPos(const Vector3& p) {
    const float half = CellSize / 2.0f;
    return {Mathf::RoundToInt((p.x - half) / CellSize), Mathf::RoundToInt((p.y - half) / CellSize)};
}

Vector3 WorldGrid::GetWorldPosByGridPos(Vector2Int cell) {
    const float half = CellSize / 2.0f;
    return {CellSize * float(cell.x) + half, CellSize * float(cell.y) + half, 0.0f};
}

// Turns a displacement into cells, so no half cell comes off: with cell size 1, 0.6 is one cell
// here, while the position 0.6 lies in cell 0.
Vector2Int WorldGrid::GetGridVector(const engine::Vector2& v) {
    return {Mathf::RoundToInt(v.x / CellSize), Mathf::RoundToInt(v.y / CellSize)};
}

Vector3 WorldGrid::GetGridPlaneInsertion(const engine::Ray& ray) {
    // The plane z = 0 with normal (0, 0, 1).
    const float along = ray.direction.z;
    // The tolerance grows with the direction's length, so an unnormalised ray is judged by its
    // angle to the plane. The tiny floor keeps it above zero for a zero direction, which would
    // otherwise pass the test and divide by zero.
    const float tolerance =
        Mathf::Max(1e-6f * ray.direction.magnitude(), 8.0f * std::numeric_limits<float>::denorm_min());
    if (Mathf::Abs(along) < tolerance)
        return Vector3::zero();
    const float distance = -ray.origin.z / along;
    // Written as a negation so that a NaN distance is turned away too.
    if (!(distance > 0.0f))
        return Vector3::zero();
    return ray.GetPoint(distance);
}

engine::Camera* WorldGrid::EnsureCamera() {
    if (!mainCamera)
        mainCamera = engine::Camera::main();
    return mainCamera.Get();
}

PixelCamera* WorldGrid::ShowingPixelCamera() {
    const engine::Camera* camera = EnsureCamera();
    if (!camera || !camera->targetTexture)
        return nullptr;
    PixelCamera* pixel = showingPixelCamera.Get();
    // The held pixel camera counts only while its source is the current main camera; otherwise the
    // scene is searched again. A search that finds none stores null, so the next call searches
    // once more.
    if (!pixel || pixel->sourceCamera.Get() != camera) {
        pixel = nullptr;
        for (PixelCamera* candidate : engine::GameObject::FindObjectsOfType<PixelCamera>())
            if (candidate->sourceCamera.Get() == camera && candidate->pixelCamera) {
                pixel = candidate;
                break;
            }
        showingPixelCamera = pixel;
    }
    // A held pixel camera may have lost its own camera since it was found, so this is tested on
    // each call and callers can use pixelCamera without a check.
    return pixel && pixel->pixelCamera ? pixel : nullptr;
}

engine::Vector2Int WorldGrid::ScreenPixelSize() {
    const engine::Camera* camera = EnsureCamera();
    if (const PixelCamera* pixel = ShowingPixelCamera())
        camera = pixel->pixelCamera.Get();
    return camera ? engine::Vector2Int(camera->pixelWidth(), camera->pixelHeight()) : engine::Vector2Int();
}

Vector3 WorldGrid::ScreenPointToWorldPos(const Vector3& screenPos) {
    engine::Camera* camera = EnsureCamera();
    if (!camera)
        return Vector3::zero();
    if (const PixelCamera* pixel = ShowingPixelCamera())
        return pixel->GetScreenClickPosition(screenPos);
    return GetGridPlaneInsertion(camera->ScreenPointToRay(screenPos));
}

Vector3 WorldGrid::ScreenMidPointToWorldPos() {
    const engine::Vector2Int size = ScreenPixelSize();
    if (size.x <= 0 || size.y <= 0)
        return Vector3::zero();
    // Whole-number halves: a screen 1921 pixels wide gives x = 960.
    return ScreenPointToWorldPos({static_cast<float>(size.x / 2), static_cast<float>(size.y / 2), 0.0f});
}

void WorldGrid::UpdateScreenToWorldRatio() {
    engine::Camera* camera = EnsureCamera();
    if (!camera)
        return;
    // Two neighbouring cell centres lie one CellSize apart, so their distance on the screen
    // measures the scale. If they are 16 pixels apart in a texture 480 wide, shown on a screen
    // 1920 wide, that makes 64 screen pixels and a ratio of 1/64 for cell size 1.
    const Vector3 a = GetWorldPosByGridPos({0, 0});
    const Vector3 b = GetWorldPosByGridPos({1, 0});
    float screen = camera->WorldToScreenPoint(b).x - camera->WorldToScreenPoint(a).x;
    // Pixels of the texture the pixel camera stretches over the screen count as screen pixels.
    if (ShowingPixelCamera() && camera->pixelWidth() > 0)
        screen *= float(ScreenPixelSize().x) / float(camera->pixelWidth());
    // A camera that shows no width gives no ratio; the last one stays.
    if (screen != 0.0f && std::isfinite(screen))
        ScreenToWorldRatio = (b.x - a.x) / screen;
}

void WorldGrid::ManualUpdate() {
    CursorScreenPos = engine::Input::mousePosition();
    // Each step feeds the next: the raw point gives the cell, and the cell gives the snapped
    // CursorWorldPos at its centre.
    CursorWorldPosRaw = ScreenPointToWorldPos(CursorScreenPos);
    CurrentPos = GetGridPosByWorldPos(CursorWorldPosRaw);
    CursorWorldPos = GetWorldPosByGridPos(CurrentPos);
    if (CurrentPos == LastCursorPos) {
        CursorMoved = false;
    } else {
        CursorMoved = true;
        LastCursorPos = CurrentPos;
    }
}

void WorldGrid::UpdateLevelBounds(const GridRect& rect) {
    // The first rect after ResetLevelBounds replaces the old bounds; later ones can only widen
    // them.
    if (!isLevelBoundsInited) {
        levelBounds = rect;
        isLevelBoundsInited = true;
    } else {
        levelBounds.Encapsulate(rect);
    }
    boundsColliderEnabled = true;
    // The margin counts on both sides: bounds 20 cells wide with an extent of 50 make a box 120
    // cells wide.
    boundsColliderSize = {CellSize * float(levelBounds.width() + 2 * boundColliderExtent.x),
                          CellSize * float(levelBounds.height() + 2 * boundColliderExtent.y),
                          boundsColliderSize.z};
    const Vector3 centre = levelBounds.GetWorldPos();
    engine::Transform* own = transform();
    // Only x and y follow the bounds; the object keeps its depth.
    own->SetPosition({centre.x, centre.y, own->position().z});
    boundsColliderCenter = own->position();
    ApplyBoundsCollider(boundsColliderSize, boundsColliderCenter);
}

// The bounds themselves stay, so the next UpdateLevelBounds goes on widening them and switches the
// box on again.
void WorldGrid::DisableLevelBounds() {
    boundsColliderEnabled = false;
    if (auto* collider = GetComponent<engine::phys3d::BoxCollider>())
        collider->SetEnabled(false);
}

void WorldGrid::Awake() {
    mainCamera = engine::Camera::main();
    // The cell size is shared by the whole class, so the component that woke last sets it.
    CellSize = _cellSize;
}

void WorldGrid::OnDestroy() {
    mainCamera = nullptr;
}

// The object already sits at the bounds' centre, so the box is centred on it.
void WorldGrid::ApplyBoundsCollider(const Vector3& size, const Vector3& /*center*/) {
    auto* collider = GetComponent<engine::phys3d::BoxCollider>();
    if (!collider)
        collider = gameObject()->AddComponent<engine::phys3d::BoxCollider>();
    collider->size = size;
    collider->center = Vector3::zero();
    collider->SetEnabled(true);
}
