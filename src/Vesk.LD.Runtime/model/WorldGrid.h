#pragma once
// Ties the level's cells to the world plane z = 0 and the screen: conversions, the cell under the
// cursor for the editor's tool loops, and the level bounds with the box collider around them. The
// conversions and cursor state are class-level so units and tools need no reference.

#include "Vesk.LD.Runtime/model/GridRect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/VectorInt.h"
#include "engine/render/Ray.h"

class PixelCamera;

namespace engine {
class Camera;
}

class WorldGrid : public engine::Behaviour {
public:
    // Class-level cursor state.
    static engine::Vector2Int CurrentPos;
    static bool CursorMoved;
    static engine::Vector3 CursorScreenPos;
    static engine::Vector3 CursorWorldPos;
    static engine::Vector3 CursorWorldPosRaw;
    static engine::Vector2Int LastCursorPos;
    // World units per cell; 1 until a component wakes.
    static float CellSize;
    // World units per screen pixel along x; 1 until measured.
    static float ScreenToWorldRatio;
    static engine::Ref<engine::Camera> mainCamera;

    float _cellSize = 1.0f;
    // Margin in cells around the level bounds.
    engine::Vector2Int boundColliderExtent{50, 50};
    GridRect levelBounds;
    bool isLevelBoundsInited = false;
    // The level-bounds box: its size (the depth is kept) and world centre, and whether it is on.
    engine::Vector3 boundsColliderSize{1, 1, 1};
    engine::Vector3 boundsColliderCenter;
    bool boundsColliderEnabled = false;

    // Halves go to the even cell: with cell size 1, x = 1.0 is cell 0 and x = 2.0 cell 2.
    static engine::Vector2Int GetGridPosByWorldPos(const engine::Vector3& p);
    static engine::Vector3 GetWorldPosByGridPos(engine::Vector2Int cell);
    static engine::Vector2Int GetGridVector(const engine::Vector2& v);
    static engine::Vector2 GetWorldVector(const engine::Vector2& v) { return v * CellSize; }
    // The zero vector when the ray runs along the plane or meets it at a distance <= 0.
    static engine::Vector3 GetGridPlaneInsertion(const engine::Ray& ray);
    // Screen points are the screen's pixels from the bottom left. A main camera that draws into the
    // pixel camera's texture is reached through the pixel camera, which shows that texture over the
    // whole screen.
    static engine::Vector3 ScreenPointToWorldPos(const engine::Vector3& screenPos);
    static engine::Vector3 ScreenMidPointToWorldPos();
    // The screen's size in pixels as the main camera's picture is shown; zero without a camera.
    static engine::Vector2Int ScreenPixelSize();
    static void UpdateScreenToWorldRatio();
    static void ResetCursorMoved() { LastCursorPos = LastCursorPos - engine::Vector2Int(1, 1); }

    // Once per frame from the tool loops.
    void ManualUpdate();
    void UpdateLevelBounds(const GridRect& rect);
    void DisableLevelBounds();
    void ResetLevelBounds() { isLevelBoundsInited = false; }

    void Awake() override;
    void Start() override { ResetCursorMoved(); }
    void OnDestroy() override;

private:
    // Takes the scene's main camera when none is held; none without a camera.
    static engine::Camera* EnsureCamera();
    // The pixel camera showing the main camera's texture, when it draws into one.
    static PixelCamera* ShowingPixelCamera();
    // Sizes the 3D box collider on this object (made on first use) that bounds the level.
    void ApplyBoundsCollider(const engine::Vector3& size, const engine::Vector3& center);
};
