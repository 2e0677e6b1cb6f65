/*
 * Static operations act on the one live cursor and change its target state (position, size,
 * colour) at once. LateUpdate then compares that state with the previous frame's copy and, when
 * the jump is long enough, fills a cache of fading samples between the two. The render callback
 * draws the current rectangle, the live samples and the triangles from this state. The triangles
 * are plain transforms under a node scaled to the cursor's size, moved by tweens and read back
 * when drawing. Start has to size the sample cache before a trail can appear.
 */
#include "Vesk.LD.Runtime/model/LdCursor.h"

#include "Vesk.LD.Runtime/model/WorldGrid.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/RenderSystem.h"
#include "tween/TweenExt.h"

#include <algorithm>
#include <cmath>
#include <limits>

engine::Ref<LdCursor> LdCursor::instance;

namespace {

// Registered during static initialisation. When the resets run, the class-wide reference is
// dropped, so the static operations do nothing until another cursor wakes.
const bool kReset = engine::StaticReset::Register([] { LdCursor::instance = nullptr; });

// Leaves out the square root, so callers compare with a squared limit: 1e-10 here stands for a
// distance of 0.00001. UpdateMotion takes the root itself because its limit is a plain distance.
float SquaredDistance(engine::Vector3 a, engine::Vector3 b) {
    const engine::Vector3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

} // namespace

void LdCursor::Awake() {
    // The newest cursor wins.
    if (LdCursor* older = instance.Get(); older && older != this)
        engine::Destroy(older);
    // Set before the older cursor's OnDestroy can matter: that method clears the reference only if
    // it still names the cursor being destroyed, so the replacement stays registered.
    instance = this;
    // The callback holds a bare pointer to this cursor, so OnDestroy must remove it by this id, or
    // a later render would call into a destroyed object.
    callbackId_ = engine::RenderSystem::Get().AddCallback(
        engine::RenderStage::BeforePostProcessing, [this](engine::Camera& camera) { RenderCamera(camera); });
    // The watch is not removed in OnDestroy, so it captures a reference instead of the bare
    // pointer and reports nothing once the cursor is gone or inactive.
    engine::PlayTrace::AddWatch("editor cursor", engine::Ref<engine::Object>(this),
                                [self = engine::Ref<LdCursor>(this)]() -> std::optional<std::string> {
                                    const LdCursor* cursor = self.Get();
                                    if (!cursor || !cursor->gameObject()->activeInHierarchy())
                                        return std::nullopt;
                                    return cursor->TraceText();
                                });
}

void LdCursor::Start() {
    // Makes the last-frame copies equal to the current state, so a position or size set before
    // Start does not leave a trail from the defaults.
    InitMotionData();
    // MoveTo replaces the z of each point it gets with this depth.
    transformZ = transform()->position().z;
    // The placement triangles' own nodes, when the scene gave none: one node takes the cursor's
    // place and size, its four children sit on its edges.
    if (!triangleNode) {
        engine::GameObject* node = engine::GameObject::Create("Placement Triangles", transform());
        triangleNode = node->transform();
        static constexpr const char* kNames[] = {"Up", "Down", "Left", "Right"};
        for (size_t i = 0; i < trianglePS.size(); ++i) {
            engine::Transform* triangle =
                engine::GameObject::Create(kNames[i], node->transform())->transform();
            // Scale zero keeps a new triangle undrawn, since RenderCamera skips scales up to 0.01,
            // until a placement call grows it.
            triangle->SetLocalScale({0, 0, 0});
            trianglePS[i] = triangle;
        }
        // SetSize and MoveTo had no node to update before this point, so the new node catches up
        // with whatever they have stored.
        node->transform()->SetPosition(posThisFrame);
        node->transform()->SetLocalScale({sizeThisFrame.x, sizeThisFrame.y, 1});
    }
}

void LdCursor::OnDestroy() {
    // TryGet allows for the render system having gone first, as can happen at shutdown; there is
    // then no callback left to remove.
    if (auto* system = engine::RenderSystem::TryGet())
        system->RemoveCallback(callbackId_);
    if (instance.Get() == this)
        instance = nullptr;
}

// Empties the trail and allocates its cache. UpdateMotion takes its limit from the list's size, so
// a change to motionCacheMax has no effect until this runs again. With the defaults a sample loses
// 0.8 / 3, about 0.27, of alpha per frame; the lower bound of 1 avoids dividing by zero, and a
// negative cache size gives an empty list and no trail.
void LdCursor::InitMotionData() {
    colorLastFrame = colorThisFrame;
    posLastFrame = posThisFrame;
    sizeLastFrame = sizeThisFrame;
    motionDrawCount = 0;
    motionAlphaDelta = motionStartAlpha / static_cast<float>(std::max(motionDelayFrame, 1));
    motionDataList.assign(static_cast<size_t>(std::max(motionCacheMax, 0)), CursorMotionData{});
}

// ---- Class-wide operations -----------------------------------------------------------------------

void LdCursor::Select(const GridRect& rect) {
    // Size and position change together before the next UpdateMotion, which measures the larger of
    // the two jumps, so one selection leaves a single trail.
    if (LdCursor* cursor = instance.Get()) {
        cursor->SetSize(rect.size());
        cursor->MoveTo(rect.GetWorldPos());
    }
}

void LdCursor::MoveUpdate() {
    if (LdCursor* cursor = instance.Get())
        cursor->MoveTo(WorldGrid::CursorWorldPos);
}

void LdCursor::ResetSize() {
    if (LdCursor* cursor = instance.Get())
        cursor->SetSize({1, 1});
}

void LdCursor::ResetBorderColor() {
    if (LdCursor* cursor = instance.Get())
        cursor->TweenBorderColor(cursor->borderNormalColor);
}

// The report is stamped with the frame number and so expires by itself: isBorderValidThisFrame
// turns false on the next frame unless a tool reports again. The colour has no such limit and
// stays until another call changes it.
void LdCursor::SetBorderValid(bool valid) {
    if (LdCursor* cursor = instance.Get()) {
        cursor->TweenBorderColor(valid ? cursor->borderValidColor : cursor->borderAlertColor);
        cursor->borderValid = valid;
        cursor->borderValidFrame = engine::Time::frameCount();
    }
}

void LdCursor::SetPickModeBorderColor() {
    if (LdCursor* cursor = instance.Get())
        cursor->TweenBorderColor(cursor->borderPickModeColor);
}

void LdCursor::Hide() {
    if (LdCursor* cursor = instance.Get()) {
        // Zero alpha stops both the rectangle and the triangles from drawing. Trail samples hold
        // their own colours, so those already made still fade out.
        cursor->TweenBorderColor(engine::Color(0, 0, 0, 0));
        cursor->hiddenFrame = engine::Time::frameCount();
        SetPlacementVisible(false);
    }
}

void LdCursor::SetDash(bool on) {
    if (LdCursor* cursor = instance.Get())
        cursor->dashed = on;
}

void LdCursor::SetPlacementVisible(bool visible) {
    LdCursor* cursor = instance.Get();
    if (!cursor)
        return;
    cursor->isPlacementVisible = visible;
    // Offsets are in the node's local space, which is scaled to the cursor. At 0.5 a triangle sits
    // on its edge: for a cursor 4 wide, 0.5 * 4 = 2 from the centre. Hiding sends it to the
    // opposite side while it shrinks to nothing.
    const float offset = visible ? 0.5f : -1.0f, scale = visible ? 1.0f : 0.0f;
    cursor->TweenTriangleOffsetV(offset);
    cursor->TweenTriangleOffsetH(offset);
    cursor->TweenTriangleScaleV(scale);
    cursor->TweenTriangleScaleH(scale);
}

void LdCursor::SetPlacement(Alignment alignment) {
    LdCursor* cursor = instance.Get();
    if (!cursor)
        return;
    // Each axis is ruled out only by the opposite alignment, so any value other than Horizon and
    // Vertical shows all four triangles.
    const bool vertical = alignment != Alignment::Horizon;
    const bool horizontal = alignment != Alignment::Vertical;
    cursor->TweenTriangleOffsetV(vertical ? 0.5f : -1.0f);
    cursor->TweenTriangleScaleV(vertical ? 1.0f : 0.0f);
    cursor->TweenTriangleOffsetH(horizontal ? 0.5f : -1.0f);
    cursor->TweenTriangleScaleH(horizontal ? 1.0f : 0.0f);
}

// ---- Size, position and triangles -------------------------------------------------------------------

void LdCursor::SetSize(engine::Vector2Int size) {
    const engine::Vector3 target(static_cast<float>(size.x), static_cast<float>(size.y), 0);
    if (SquaredDistance(target, sizeThisFrame) < 1e-10f)
        return;
    sizeThisFrame = target;
    sizeInCells = size;
    // The drawn rectangle takes the new size at once; only the node carrying the triangles eases
    // to it. Its z scale stays 1 although the cursor's size has z 0.
    if (engine::Transform* node = triangleNode.Get())
        TweenExt::setTweenId(TweenExt::TweenScale(node, {target.x, target.y, 1}, 0.032f), triangleTween);
}

void LdCursor::MoveTo(engine::Vector3 point) {
    const engine::Vector3 target(point.x, point.y, transformZ);
    if (SquaredDistance(target, posThisFrame) < 1e-10f)
        return;
    posThisFrame = target;
    worldCentre = target;
    if (engine::Transform* node = triangleNode.Get())
        node->SetPosition(target);
}

void LdCursor::TweenTriangle(int index, float offset, float scale) {
    // The goals are stored even when the triangle has no transform. The offset and scale helpers
    // rely on them: each changes one goal and passes the other back unchanged, so calling both in
    // turn ends with both new values.
    triangleOffset[static_cast<size_t>(index)] = offset;
    triangleScale[static_cast<size_t>(index)] = scale;
    engine::Transform* triangle = trianglePS[static_cast<size_t>(index)].Get();
    if (!triangle)
        return;
    // The order must match trianglePS and the angles in RenderCamera: up, down, left, right.
    static constexpr std::array<engine::Vector3, 4> kDirections{
        engine::Vector3(0, 1, 0), engine::Vector3(0, -1, 0), engine::Vector3(-1, 0, 0),
        engine::Vector3(1, 0, 0)};
    engine::Tween& move =
        TweenExt::TweenLocalPos(triangle, kDirections[static_cast<size_t>(index)] * offset, tweenTime);
    move.SetEase(engine::Easing::OutSine).SetOvershoot(4);
    TweenExt::setTweenId(move, triangleOffsetTween[static_cast<size_t>(index)]);
    engine::Tween& grow = TweenExt::TweenScale(triangle, {scale, scale, scale}, tweenTime);
    grow.SetEase(engine::Easing::OutSine);
    TweenExt::setTweenId(grow, triangleScaleTween[static_cast<size_t>(index)]);
}

void LdCursor::TweenTriangleOffsetV(float offset) {
    TweenTriangle(0, offset, triangleScale[0]);
    TweenTriangle(1, offset, triangleScale[1]);
}

void LdCursor::TweenTriangleOffsetH(float offset) {
    TweenTriangle(2, offset, triangleScale[2]);
    TweenTriangle(3, offset, triangleScale[3]);
}

void LdCursor::TweenTriangleScaleV(float scale) {
    TweenTriangle(0, triangleOffset[0], scale);
    TweenTriangle(1, triangleOffset[1], scale);
}

void LdCursor::TweenTriangleScaleH(float scale) {
    TweenTriangle(2, triangleOffset[2], scale);
    TweenTriangle(3, triangleOffset[3], scale);
}

// ---- The trail ----------------------------------------------------------------------------------------

void LdCursor::SaveLastFrameData() {
    colorLastFrame = colorThisFrame;
    posLastFrame = posThisFrame;
    sizeLastFrame = sizeThisFrame;
}

// Existing samples age before new ones are added, so a fresh sample keeps its full life for its
// first draw.
void LdCursor::UpdateMotion() {
    for (int i = motionDrawCount - 1; i >= 0; --i) {
        CursorMotionData& sample = motionDataList[static_cast<size_t>(i)];
        sample.ElapseOneFrame(motionAlphaDelta);
        // Newer samples lie at the front and share one countdown per jump, so cutting the count at
        // an expired index drops it and the older ones behind it. Walking down lets the lowest
        // expired index win.
        if (sample.frameCD <= 0)
            motionDrawCount = i;
    }
    const engine::Vector3 sizeStep = sizeThisFrame - sizeLastFrame;
    const float sizeJump = std::sqrt(sizeStep.x * sizeStep.x + sizeStep.y * sizeStep.y);
    // The trail depends on one frame's step. Slow movement never builds one up, because the
    // last-frame copies are renewed at the end whether or not samples were made.
    const float d = std::max(sizeJump, std::sqrt(SquaredDistance(posThisFrame, posLastFrame)));
    const int cacheMax = static_cast<int>(motionDataList.size());
    if (d > motionMinDist && cacheMax > 0) {
        const float quotient = std::ceil(d / motionSampleDist);
        // The quotient is compared as a float before the cast, since converting a float too large
        // for int is undefined. A long jump is capped at the cache size; an infinite or NaN
        // quotient, as from a sample distance of 0, becomes a negative count and adds nothing.
        const int n = std::isfinite(quotient) && quotient < static_cast<float>(cacheMax)
                          ? static_cast<int>(quotient)
                          : (std::isfinite(quotient) ? cacheMax : std::numeric_limits<int>::min());
        if (n > 0) {
            // Every live sample moves up, so that two jumps within a sample's life keep both.
            for (int k = std::min(motionDrawCount, cacheMax) - 1; k >= 0; --k)
                if (k + n < cacheMax)
                    motionDataList[static_cast<size_t>(k + n)] = motionDataList[static_cast<size_t>(k)];
            for (int i = 0; i < n && i < cacheMax; ++i) {
                // A jump of 3 with a spacing of 0.2 gives 15 samples. Sample 0 lies on the new
                // position with alpha 0.8; sample 5 is a third of the way back, with 0.8 *
                // (2/3)^3, about 0.24. As i stays below n, the old position itself gets no sample.
                const float t = std::clamp(static_cast<float>(i) / static_cast<float>(n), 0.0f, 1.0f);
                CursorMotionData& sample = motionDataList[static_cast<size_t>(i)];
                sample.pos = posThisFrame + (posLastFrame - posThisFrame) * t;
                sample.size = sizeThisFrame + (sizeLastFrame - sizeThisFrame) * t;
                sample.size.z = 0;
                sample.color = colorThisFrame;
                const float fade = 1.0f - t;
                sample.SetAlpha(motionStartAlpha * fade * fade * fade);
                sample.frameCD = motionDelayFrame;
            }
            motionDrawCount = std::min(motionDrawCount + n, cacheMax);
        }
    }
    SaveLastFrameData();
}

// ---- Drawing --------------------------------------------------------------------------------------

void LdCursor::RenderCamera(engine::Camera& camera) {
    // The callback stays registered while the object is inactive, so activity has to be tested on
    // each render.
    if (&camera != engine::Camera::main() || !gameObject()->activeInHierarchy())
        return;
    engine::DrawCommand command(&camera);
    command.thicknessSpace = engine::ThicknessSpace::Meters;
    command.thickness = borderThickness;
    command.dash.enabled = dashed;
    auto draw = [&](engine::Vector3 centre, engine::Vector3 size, engine::Color color) {
        if (color.a <= 0)
            return;
        command.color = color;
        command.RectangleBorder(centre, size.x, size.y);
    };
    draw(posThisFrame, sizeThisFrame, colorThisFrame);
    for (int i = 0; i < motionDrawCount; ++i) {
        const CursorMotionData& sample = motionDataList[static_cast<size_t>(i)];
        draw(sample.pos, sample.size, sample.color);
    }
    // Each triangle points away from the rectangle, its tip on the triangle's node.
    static constexpr std::array<float, 4> kOutward{1.5707964f, -1.5707964f, 3.1415927f, 0.0f};
    // The draws above leave the last sample's faded colour in the command, so the cursor's own
    // colour is set again for the triangles.
    command.color = colorThisFrame;
    for (size_t i = 0; i < trianglePS.size(); ++i) {
        const engine::Transform* triangle = trianglePS[i].Get();
        // The local scale is used because the parent node is stretched to the cursor's size; the
        // triangles keep their size on a large rectangle.
        const float scale = triangle ? triangle->localScale().x : 0.0f;
        if (scale <= 0.01f || colorThisFrame.a <= 0)
            continue;
        const float radius = 0.45f * scale, spread = 0.5f;
        const engine::Vector3 out(std::cos(kOutward[i]), std::sin(kOutward[i]), 0);
        // At scale 1 the wedge's point lies 0.55 beyond the node and its arc, 0.45 back, ends 0.1
        // outside the node. The half angle of 0.5 radians opens it about 57 degrees.
        const engine::Vector3 tip = triangle->position() + out * (radius + 0.1f);
        const float back = kOutward[i] + 3.1415927f;
        command.Pie(tip, radius, back - spread, back + spread);
    }
}

std::string LdCursor::TraceText() const {
    // Steps from the cursor's centre to the centre of its first cell, not to the outer corner,
    // which would fall on a cell boundary. With a cell size of 1, a 3x2 cursor centred on (5.5, 3)
    // gives (4.5, 2.5).
    const engine::Vector3 corner =
        worldCentre -
        engine::Vector3(float(sizeInCells.x - 1), float(sizeInCells.y - 1), 0) * (WorldGrid::CellSize * 0.5f);
    const engine::Vector2Int start = WorldGrid::GetGridPosByWorldPos(corner);
    // The word is worked out from the current colour, which works because TweenBorderColor assigns
    // it without blending. If two configured colours are equal, the earlier test decides.
    const char* word = "normal";
    if (colorThisFrame.a <= 0)
        word = "hidden";
    else if (colorThisFrame == borderAlertColor)
        word = "invalid";
    else if (colorThisFrame == borderValidColor)
        word = "valid";
    else if (colorThisFrame == borderPickModeColor)
        word = "pick";
    return "(" + std::to_string(start.x) + "," + std::to_string(start.y) + ") " +
           std::to_string(sizeInCells.x) + "x" + std::to_string(sizeInCells.y) + " " + word;
}

bool LdCursor::isBorderValidThisFrame() const {
    // False means either an alert or no report this frame. The initial frame of -1 makes it false
    // before the first report.
    return borderValidFrame == engine::Time::frameCount() && borderValid;
}

bool LdCursor::isHiddenThisFrame() const {
    return hiddenFrame == engine::Time::frameCount();
}
