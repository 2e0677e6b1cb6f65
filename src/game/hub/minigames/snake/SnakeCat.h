#pragma once
// The snake of the snake game: its cells (head first, plus the one the tail has just left), the
// steering against the last move's direction, a move every interval, and the body drawn as a tube
// along a spline through the cell centres that slides between moves. The spline is rebuilt only
// after a move; the mesh and its head and tail positioners at most once per frame, after the frame's
// tweens, whatever asked for it.

#include "engine/events/EventListener.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/VectorInt.h"
#include "engine/spline/Spline.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Easing.h"
#include "tween/TweenID.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KittySkinChanger;
class MiniGameFlowSnakeCat;
namespace engine {
class Material;
class Renderer;
class SplineMesh;
class SplineMeshRenderer;
class SplinePositioner;
class Transform;
} // namespace engine

class SnakeCat : public engine::EventListener {
public:
    using Cell = engine::Vector2Int;

    // The move presses of one frame.
    struct Presses {
        bool up = false;
        bool down = false;
        bool left = false;
        bool right = false;
    };

    // How the body's clip follows a slide: a plain move drags the tail along, a growing one keeps it.
    enum class MeshForm { Move, Growth };

    engine::Ref<MiniGameFlowSnakeCat> brain;
    engine::Ref<engine::Spline> splineComputer;
    engine::Ref<engine::SplineMesh> bodyMesh;
    engine::Ref<engine::SplinePositioner> headPositioner;
    engine::Ref<engine::SplinePositioner> buttPositioner;

    Cell headStartPos{1, 0};
    Cell buttStartPos{0, 0};
    std::vector<Cell> coordinates;
    float moveInterval = 0.5f;

    engine::Ref<engine::Transform> headTF;
    engine::Vector3 headScaleL{-1, 1, 1};
    engine::Vector3 headScaleR{1, 1, 1};
    // Bounds the moves; the flow's own grid size bounds the toasts.
    int gridSize = 10;

    engine::Ref<engine::SplineMeshRenderer> meshRenderer;
    std::array<engine::Ref<engine::Renderer>, 2> headRenderers;
    std::string matTweakKey = "_Shadow";
    std::shared_ptr<engine::Material> flashMat;

    float meshMoveTime = 0.4f;
    engine::Easing meshMoveEase = engine::Easing::OutElastic;
    engine::AnimationCurve failMoveCurve{{0, 0, 0, 0}, {1, 1, 0, 0}};
    float meshSegmentLength = 4;
    engine::AnimationCurve sizeBlendCurve{{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}};
    float maxSwallowLength = 6;
    float swallowTime = 0.6f;

    std::vector<engine::SplinePoint> splinePoints;
    // The points in world space, handed to the spline on every move.
    std::vector<engine::SplinePoint> worldPoints_;
    int snakeLength = 0;
    float tweenSnakeLength = 0;
    engine::Vector3 inputDirection{1, 0, 0};
    engine::Vector3 moveDirection{1, 0, 0};
    engine::Vector2 tailDirection;
    float nextMoveTime = -1;
    bool addLength = false;
    int64_t rebuildMeshFrame = -1;
    std::shared_ptr<engine::Material> orgMeshMat;
    std::shared_ptr<engine::Material> orgHeadMat;
    TweenID meshTween, swallowTween, skinBlinkTween;

    void Init();
    // The first move comes at the next frame.
    void Begin() { nextMoveTime = 1; }
    void AddLength() { addLength = true; }
    void PlaySwallow();
    // The round's last move: one cell on in the move direction, into whatever lies there.
    void PlayGameOver();
    engine::Vector3 MoveDirection() const { return moveDirection; }
    Cell Head() const { return coordinates.empty() ? Cell{} : coordinates.front(); }

    // Takes the frame's presses: the first that does not reverse the last move wins.
    void Steer(const Presses& presses);
    // False when the head would leave the grid or run into the body. A growing move keeps the tail,
    // so only the cell the tail has already left is free then.
    bool CanMoveTo(Cell next) const;
    void UpdateMeshCount();
    void BlinkSkin();

    // The spline points of the cells: one beyond the head, each cell and the midpoints between
    // them, one beyond the tail; 2 × cells + 1 points in the grid's space.
    static std::vector<engine::SplinePoint> SplinePointsFor(const std::vector<Cell>& cells, float gridWidth);
    // The same into `points`, which keeps its storage.
    static void SplinePointsFor(const std::vector<Cell>& cells, float gridWidth,
                                std::vector<engine::SplinePoint>& points);
    // The body's clip fractions at slide offset o for the drawn length L (the spline is L + 2 cells).
    struct Clip {
        double from = 0;
        double to = 0;
    };
    static Clip ClipFor(MeshForm form, float o, float length);
    // The body's segment count: length over segment length, rounded half to even.
    static int SegmentCount(float length, float segmentLength);

    void Update() override;
    void LateUpdate() override;

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    void OnPlayerSkinChangedEnd(KittySkinChanger* changer);
    void Move();
    void UpdateSplineCpuPoints(MeshForm form, bool failing);
    void SetMeshOffset(MeshForm form, float offset);
    // Asks for the frame's one rebuild, done after the tweens.
    void RebuildMesh() { meshDirty_ = true; }
    void RebuildNow();
    void SetBulge(float value);
    float GridWidth() const;
    void FaceHead();
    void ApplySpline();

    MeshForm meshForm_ = MeshForm::Growth;
    float meshOffset_ = 1;
    // The swallow's progress, below 0 with no bulge.
    float swallowValue_ = -1;
    bool meshDirty_ = false;
};
