/*
 * Moves the snake cell by cell and draws it as a tube that slides smoothly between those steps.
 * Update takes the steering and, when the time has come, Move changes coordinates;
 * UpdateSplineCpuPoints then lays the spline through the new cells, starts a tween of the slide
 * offset and sends SnakeCatStartMovement. Tweens only store values and mark the mesh dirty, and
 * LateUpdate turns them into one clip range, bulge and pair of end positions. Init must run before
 * Begin, because the moves and the drawing both rest on the cells it lays out.
 */
#include "game/hub/minigames/snake/SnakeCat.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SplineMeshRenderer.h"
#include "engine/spline/SplineMesh.h"
#include "engine/spline/SplinePositioner.h"
#include "game/characters/ZuriInputManager.h"
#include "game/characters/presentation/KittySkinChanger.h"
#include "game/hub/minigames/frame/MiniGameEvent.h"
#include "game/hub/minigames/snake/MiniGameFlowSnakeCat.h"
#include "tween/TweenExt.h"

#include <algorithm>
#include <cmath>

namespace {

// Length 1 whatever the distance, and zero for two equal cells, which would otherwise divide by
// zero.
engine::Vector2 UnitStep(engine::Vector2Int from, engine::Vector2Int to) {
    const engine::Vector2 step(static_cast<float>(to.x - from.x), static_cast<float>(to.y - from.y));
    const float length = step.magnitude();
    return length > 0 ? step / length : engine::Vector2();
}

// Takes fractional cells, since the spline also has points halfway between two cells.
engine::Vector3 AtCell(engine::Vector2 cell, float gridWidth) {
    return {cell.x * gridWidth, cell.y * gridWidth, 0};
}

} // namespace

const engine::ListenerTable& SnakeCat::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&SnakeCat::OnPlayerSkinChangedEnd>("OnPlayerSkinChangedEnd",
                                                      {GameEvent::PlayerSkinChangedEnd}),
    };
    return table;
}

float SnakeCat::GridWidth() const {
    const MiniGameFlowSnakeCat* flow = brain.Get();
    return flow ? flow->gridWidth : 2.55f;
}

std::vector<engine::SplinePoint> SnakeCat::SplinePointsFor(const std::vector<Cell>& cells, float gridWidth) {
    std::vector<engine::SplinePoint> points;
    SplinePointsFor(cells, gridWidth, points);
    return points;
}

// For (2, 0), (1, 0), (0, 0) the points lie at x = 3, 2, 1.5, 1, 0.5, 0 and -1, in cells: seven
// points over four cells of length. The extra cell beyond the head gives an elastic slide room to
// overshoot. A single cell has no direction, so its three points coincide.
void SnakeCat::SplinePointsFor(const std::vector<Cell>& cells, float gridWidth,
                               std::vector<engine::SplinePoint>& points) {
    points.clear();
    if (cells.empty())
        return;
    points.reserve(2 * cells.size() + 1);
    const auto add = [&](engine::Vector2 cell) {
        const engine::Vector3 at = AtCell(cell, gridWidth);
        points.push_back(
            {at, at + engine::Vector3::forward(), engine::Vector3::forward(), 1, engine::Color::white()});
    };
    const engine::Vector2 head = cells.front();
    add(head + (cells.size() > 1 ? UnitStep(cells[1], cells[0]) : engine::Vector2()));
    for (size_t k = 0; k < cells.size(); ++k) {
        add(cells[k]);
        if (k + 1 < cells.size())
            add((engine::Vector2(cells[k]) + engine::Vector2(cells[k + 1])) * 0.5f);
    }
    const size_t n = cells.size();
    const engine::Vector2 tail = n > 1 ? UnitStep(cells[n - 2], cells[n - 1]) : engine::Vector2();
    add(engine::Vector2(cells.back()) + tail);
}

// At length 3 the spline is 5 cells long. A plain move slides from 2/5 to 1/5 at the head and from
// 4/5 to 3/5 at the tail; a growing one moves the head alike but holds the tail at 3/5. Both forms
// meet at offset 1, so the resting body looks the same after either. An offset above 1 takes the
// head into the spare cell in front.
SnakeCat::Clip SnakeCat::ClipFor(MeshForm form, float o, float length) {
    const double total = static_cast<double>(length) + 2;
    if (total <= 0)
        return {};
    const double from = (2 - static_cast<double>(o)) / total;
    const double to = form == MeshForm::Move ? (static_cast<double>(length) + 1 - o) / total : length / total;
    return {from, to};
}

// With segments of 4, length 6 gives 1.5 and so 2, length 10 gives 2.5 and also 2, and length 1
// gives 0. The negated test turns away NaN as well as zero and negative lengths.
int SnakeCat::SegmentCount(float length, float segmentLength) {
    if (!(segmentLength > 0))
        return 0;
    return static_cast<int>(std::nearbyint(length / segmentLength));
}

void SnakeCat::Init() {
    // The length counts steps, not cells: from (3, 0) to (0, 0) it is 3, and the loop below lays
    // four entries, the last being the cell counted as just left by the tail. Later moves keep
    // coordinates one entry longer than snakeLength.
    snakeLength = static_cast<int>(std::nearbyint(engine::Vector2(headStartPos - buttStartPos).magnitude()));
    coordinates.clear();
    // Room for a snake that fills its grid (and the cell its tail left), so that no move or growth
    // of a round allocates.
    const size_t cells = size_t(std::max(gridSize, 1)) * size_t(std::max(gridSize, 1)) + 1;
    coordinates.reserve(std::max(cells, size_t(snakeLength) + 1));
    splinePoints.reserve(2 * coordinates.capacity() + 1);
    worldPoints_.reserve(splinePoints.capacity());
    for (int i = 0; i <= snakeLength; ++i) {
        const float t = snakeLength > 0 ? std::clamp(static_cast<float>(i) / snakeLength, 0.0f, 1.0f) : 0.0f;
        const engine::Vector2 at =
            engine::Vector2(headStartPos) + (engine::Vector2(buttStartPos - headStartPos)) * t;
        coordinates.push_back(
            {static_cast<int>(std::nearbyint(at.x)), static_cast<int>(std::nearbyint(at.y))});
    }
    // The materials must be taken before UpdateMeshCount below, because its BlinkSkin puts the
    // flash material on the same renderers. A second Init keeps the first ones, as the flash might
    // be showing then.
    if (meshRenderer && !orgMeshMat)
        orgMeshMat = meshRenderer->sharedMaterial();
    if (headRenderers[0] && !orgHeadMat)
        orgHeadMat = headRenderers[0]->sharedMaterial();
    const size_t n = coordinates.size();
    tailDirection = n > 1 ? UnitStep(coordinates[n - 2], coordinates[n - 1]) : engine::Vector2();
    SplinePointsFor(coordinates, GridWidth(), splinePoints);
    // The body runs straight between most of its points: sampled once there, the mesh it is rebuilt
    // into every frame of a slide stays light.
    if (engine::Spline* spline = splineComputer.Get())
        spline->SetSampleMode(engine::Spline::SampleMode::Optimized);
    ApplySpline();
    FaceHead();
    tweenSnakeLength = static_cast<float>(snakeLength);
    // Offset 1 is the resting pose, the same one a finished slide leaves.
    SetMeshOffset(MeshForm::Growth, 1);
    UpdateMeshCount();
    // No move is due until Begin sets a positive time.
    nextMoveTime = -1;
}

void SnakeCat::ApplySpline() {
    engine::Spline* spline = splineComputer.Get();
    if (!spline)
        return;
    // The points are in the grid's space; the spline keeps world positions.
    worldPoints_.assign(splinePoints.begin(), splinePoints.end());
    const engine::Transform* space = spline->transform();
    for (engine::SplinePoint& point : worldPoints_) {
        point.position = space->TransformPoint(point.position);
        // The tangent is stored as a position next to the point, so it is transformed as a point;
        // the normal is a pure direction and takes no translation.
        point.tangent = space->TransformPoint(point.tangent);
        point.normal = space->TransformDirection(point.normal);
    }
    spline->AssignPoints(worldPoints_);
}

// Moves straight up or down have x = 0 and leave the head facing the side it last faced.
void SnakeCat::FaceHead() {
    engine::Transform* head = headTF.Get();
    if (!head)
        return;
    if (moveDirection.x < 0)
        head->SetLocalScale(headScaleL);
    else if (moveDirection.x > 0)
        head->SetLocalScale(headScaleR);
}

// Compared with the last move made, not the last press: while moving right, up followed by left
// within one interval still refuses left, which would turn the head into its own neck. A refused
// press falls through to the next test, so up and left together while moving down give left.
void SnakeCat::Steer(const Presses& presses) {
    if (presses.up && moveDirection != engine::Vector3::down())
        inputDirection = engine::Vector3::up();
    else if (presses.down && moveDirection != engine::Vector3::up())
        inputDirection = engine::Vector3::down();
    else if (presses.left && moveDirection != engine::Vector3::right())
        inputDirection = engine::Vector3::left();
    else if (presses.right && moveDirection != engine::Vector3::left())
        inputDirection = engine::Vector3::right();
}

bool SnakeCat::CanMoveTo(Cell next) const {
    if (next.x < 0 || next.y >= gridSize || next.y < 0 || next.x >= gridSize)
        return false;
    // The search finds the entry nearest the head. After a growing move into the cell the tail had
    // left, that cell is listed twice, and it then counts as body.
    const auto found = std::find(coordinates.begin(), coordinates.end(), next);
    if (found == coordinates.end())
        return true;
    const auto index = static_cast<size_t>(found - coordinates.begin());
    const size_t n = coordinates.size();
    // The last cell is always free: the tail has left it. The one before it is the tail itself,
    // which only a plain move takes along.
    if (index + 1 == n)
        return std::find(found + 1, coordinates.end(), next) == coordinates.end();
    // With cells (0, 0), (1, 0), (1, 1), (0, 1) and (0, 2) as the one left behind, the head may
    // follow its tail into (0, 1) on a plain move, but not on a growing one.
    if (index + 2 == n && !addLength)
        return true;
    return false;
}

void SnakeCat::Update() {
    const MiniGameFlowSnakeCat* flow = brain.Get();
    // Needed besides nextMoveTime: Move sets the next time after sending its event, so a round
    // that ends while the event is being handled is stopped by this test.
    if (flow && flow->IsGameOver())
        return;
    // Steering comes before the move, so a press in the very frame of a move still counts. It also
    // runs before the round begins, which lets the first press choose the first direction.
    if (const ZuriInputManager* input = ZuriInputManager::GetInstance())
        Steer({input->IsMoveUp(), input->IsMoveDown(), input->IsMoveLeft(), input->IsMoveRight()});
    if (nextMoveTime > 0 && engine::Time::time() > nextMoveTime)
        Move();
}

void SnakeCat::Move() {
    // Taken over even if the move is then refused, so PlayGameOver pushes the head towards what
    // blocked it.
    moveDirection = inputDirection;
    const Cell next = Head() + Cell{static_cast<int>(moveDirection.x), static_cast<int>(moveDirection.y)};
    if (!CanMoveTo(next)) {
        // Stopped here, so the end is sent once even where no flow answers it.
        nextMoveTime = -1;
        GameUtil::Dispatch(this, GameEvent::MiniGameGameOver);
        return;
    }
    coordinates.insert(coordinates.begin(), next);
    if (addLength) {
        snakeLength += 1;
        // Cleared before UpdateSplineCpuPoints sends the event: if a toast is eaten on this very
        // move, its handler sets the flag again, and a later reset would lose that growth.
        addLength = false;
        UpdateSplineCpuPoints(MeshForm::Growth, false);
    } else {
        coordinates.pop_back();
        UpdateSplineCpuPoints(MeshForm::Move, false);
    }
    // Counted from now, so a late frame delays the following moves instead of making several at
    // once.
    nextMoveTime = engine::Time::time() + moveInterval;
}

void SnakeCat::PlayGameOver() {
    if (coordinates.empty())
        return;
    // CanMoveTo is not asked here, so the head's entry may lie outside the grid or on the body
    // from now on.
    const Cell next = Head() + Cell{static_cast<int>(moveDirection.x), static_cast<int>(moveDirection.y)};
    coordinates.insert(coordinates.begin(), next);
    coordinates.pop_back();
    UpdateSplineCpuPoints(MeshForm::Move, true);
    nextMoveTime = -1;
}

void SnakeCat::UpdateSplineCpuPoints(MeshForm form, bool failing) {
    const size_t n = coordinates.size();
    tailDirection = n > 1 ? UnitStep(coordinates[n - 2], coordinates[n - 1]) : engine::Vector2();
    SplinePointsFor(coordinates, GridWidth(), splinePoints);
    ApplySpline();
    FaceHead();
    tweenSnakeLength = static_cast<float>(snakeLength);
    SetMeshOffset(form, 0);
    engine::Tween& slide = TweenExt::Tween(this, 0.0f, 1.0f);
    slide.SetTime(meshMoveTime);
    // The fail curve may end short of 1: the scene's ends at 0.6, so the head stops 0.6 of a cell
    // into the obstacle.
    if (failing)
        slide.SetEase(failMoveCurve);
    else
        slide.SetEase(meshMoveEase);
    slide.SetOnUpdate([this, form](float value) { SetMeshOffset(form, value); });
    TweenExt::setTweenId(slide, meshTween);
    GameUtil::Dispatch(this, MiniGameEvent::SnakeCatStartMovement);
}

void SnakeCat::SetMeshOffset(MeshForm form, float offset) {
    meshForm_ = form;
    meshOffset_ = offset;
    RebuildMesh();
}

// Runs at Init and at a swallow, not at a move, so length gained by growing enters the count with
// the next toast. Three segments give a texture scale of 2; none or one gives 1.
void SnakeCat::UpdateMeshCount() {
    const int count = SegmentCount(tweenSnakeLength, meshSegmentLength);
    if (engine::SplineMesh* mesh = bodyMesh.Get()) {
        mesh->SetRepeatCount(count);
        mesh->SetTextureScale({static_cast<float>(std::max(1, count - 1)), 1});
    }
    RebuildMesh();
    BlinkSkin();
}

// The progress stays at 1 once the tween is done; the default blend curve is back at 0 there, so
// no bulge is left standing.
void SnakeCat::PlaySwallow() {
    UpdateMeshCount();
    SetBulge(0);
    engine::Tween& swallow = TweenExt::Tween(this, 0.0f, 1.0f);
    swallow.SetTime(swallowTime);
    swallow.SetOnUpdate([this](float value) { SetBulge(value); });
    TweenExt::setTweenId(swallow, swallowTween);
}

void SnakeCat::SetBulge(float value) {
    swallowValue_ = std::clamp(value, 0.0f, 1.0f);
    RebuildMesh();
}

void SnakeCat::LateUpdate() {
    if (meshDirty_)
        RebuildNow();
}

void SnakeCat::RebuildNow() {
    const int64_t frame = engine::Time::frameCount();
    // Leaves meshDirty_ set, so a request that comes too late in a frame is met in the next one.
    if (rebuildMeshFrame == frame)
        return;
    rebuildMeshFrame = frame;
    meshDirty_ = false;
    const Clip clip = ClipFor(meshForm_, meshOffset_, tweenSnakeLength);
    if (engine::SplineMeshRenderer* renderer = meshRenderer.Get())
        renderer->SetClipRange(clip.from, clip.to);
    engine::SplineMesh* mesh = bodyMesh.Get();
    if (mesh && swallowValue_ >= 0 && tweenSnakeLength > 0) {
        // The bulge's range is a share of the drawn body: one cell wide, travelling down it.
        const float length = tweenSnakeLength, v = swallowValue_;
        // At length 4 the bulge starts at 0 and ends at 0.75, covering the last quarter. At length
        // 12 with a limit of 6 it ends between 5/12 and 6/12, halfway down the body. The clip's
        // span then turns these shares of the body into fractions of the whole spline.
        const double start = v * (std::min(length, maxSwallowLength) / length - 1 / length);
        const double span = clip.to - clip.from;
        mesh->sizeKey.start = clip.from + start * span;
        mesh->sizeKey.end = clip.from + (start + 1 / length) * span;
        mesh->sizeKey.blend = sizeBlendCurve.Evaluate(v);
    }
    if (mesh)
        mesh->Rebuild();
    // The models are drawn flat in the grid's plane: they take the path's place, not its turn.
    for (auto [positioner, at] :
         {std::pair{headPositioner.Get(), clip.from}, {buttPositioner.Get(), clip.to}})
        if (positioner) {
            positioner->percent = at;
            positioner->Rebuild();
            positioner->transform()->SetRotation(engine::Quaternion::identity());
        }
}

void SnakeCat::BlinkSkin() {
    const auto put = [this](const std::shared_ptr<engine::Material>& body,
                            const std::shared_ptr<engine::Material>& head, bool both) {
        if (body)
            if (engine::SplineMeshRenderer* renderer = meshRenderer.Get())
                renderer->SetSharedMaterial(body);
        if (head)
            for (size_t i = 0; i < headRenderers.size(); ++i)
                if (engine::Renderer* renderer = headRenderers[i].Get(); renderer && (both || i == 0))
                    renderer->SetSharedMaterial(head);
    };
    if (!flashMat)
        return;
    put(flashMat, flashMat, true);
    // The original materials are read when the delay ends, not when it starts, so a skin changed
    // during the flash is the one put back.
    engine::Tween& back = TweenExt::After(this, 0.1f, [this, put] { put(orgMeshMat, orgHeadMat, true); });
    TweenExt::setTweenId(back, skinBlinkTween);
}

// Makes the new skin the one that BlinkSkin restores; without this the next flash would end in the
// old skin.
void SnakeCat::OnPlayerSkinChangedEnd(KittySkinChanger* changer) {
    if (!changer)
        return;
    if (changer->skinType == KittySkinType::TubeHead) {
        if (engine::Renderer* head = headRenderers[0].Get())
            orgHeadMat = head->sharedMaterial();
    } else if (changer->skinType == KittySkinType::Tube) {
        engine::SplineMeshRenderer* renderer = meshRenderer.Get();
        if (!renderer)
            return;
        if (std::shared_ptr<engine::Material> body = renderer->material()) {
            float h = 0, s = 0, v = 0;
            // Keeps hue and saturation and raises the value to 1: (0.6, 0.35, 0.15) becomes about
            // (1, 0.58, 0.25).
            engine::Color::RGBToHSV(body->GetColor(matTweakKey), h, s, v);
            body->SetColor(matTweakKey, engine::Color::HSVToRGB(h, s, 1));
            orgMeshMat = body;
        }
    }
}
