/*
 * Draws a double-headed arrow for the main camera through a render callback. The transform holds
 * the state of the picture: its position, its z angle and its x scale, which also sets the line
 * thickness and decides whether anything is drawn. SetVisible and the move methods tween that
 * transform, SetCursor turns it at once, and RenderCamera reads whatever values it has in that
 * frame.
 */
#include "Vesk.LD.Runtime/editor/tools/LdResizeCursor.h"

#include "Vesk.LD.Runtime/model/WorldGrid.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/RenderSystem.h"
#include "tween/TweenExt.h"

#include <cmath>

// Opposite edges share an angle because the arrow looks the same after half a turn.
float LdResizeCursor::AngleOf(GridRectEdge edge) {
    switch (edge) {
    case GridRectEdge::LEFT:
    case GridRectEdge::RIGHT:
        return 90;
    case GridRectEdge::TOP_LEFT:
    case GridRectEdge::BOTTOM_RIGHT:
        return 45;
    case GridRectEdge::TOP_RIGHT:
    case GridRectEdge::BOTTOM_LEFT:
        return 135;
    default:
        return 0;
    }
}

void LdResizeCursor::Awake() {
    // At zero scale nothing is drawn until SetVisible(true) has grown the arrow past the cut-off
    // in RenderCamera.
    transform()->SetLocalScale({0, 0, 0});
    callbackId_ = engine::RenderSystem::Get().AddCallback(
        engine::RenderStage::BeforePostProcessing, [this](engine::Camera& camera) { RenderCamera(camera); });
}

void LdResizeCursor::OnDestroy() {
    // The callback captures this, so it must not outlive the object.
    if (auto* system = engine::RenderSystem::TryGet())
        system->RemoveCallback(callbackId_);
}

void LdResizeCursor::SetVisible(bool visible) {
    visibleState = visible;
    const float scale = visible ? 1.0f : 0.0f;
    TweenExt::setTweenId(TweenExt::TweenScale(transform(), {scale, scale, scale}, tweenTime), scaleTween);
}

void LdResizeCursor::SetCursor(GridRectEdge edge) {
    const engine::Vector3 euler = transform()->eulerAngles();
    transform()->SetEulerAngles({euler.x, euler.y, AngleOf(edge)});
}

void LdResizeCursor::Select(engine::Vector3 point) {
    const engine::Vector3 to(point.x, point.y, transform()->position().z);
    engine::Tween& move = TweenExt::TweenPos(transform(), to, tweenTime);
    move.SetEase(engine::Easing::OutCubic);
    TweenExt::setTweenId(move, posTween);
}

void LdResizeCursor::MoveUpdate() {
    Select(WorldGrid::CursorWorldPos);
}

void LdResizeCursor::MoveUpdateRaw() {
    Select(WorldGrid::CursorWorldPosRaw);
}

void LdResizeCursor::RenderCamera(engine::Camera& camera) {
    const float scale = transform()->localScale().x;
    if (&camera != engine::Camera::main() || !gameObject()->activeInHierarchy() || scale <= 0.01f)
        return;
    engine::DrawCommand command(&camera);
    command.thickness = 0.12f * scale;
    command.color = color;
    // A turn of 90 gives along = (-1, 0), a level arrow, and 45 gives about (-0.71, 0.71), which
    // runs between top left and bottom right.
    const float turn = transform()->eulerAngles().z * 3.14159265f / 180.0f;
    // At 0 degrees the arrow points up and down.
    const engine::Vector3 along(-std::sin(turn), std::cos(turn), 0);
    const engine::Vector3 across(along.y, -along.x, 0);
    const engine::Vector3 centre = transform()->position();
    const float half = kHalfLength * scale, head = 0.18f * scale;
    command.Line(centre - along * half, centre + along * half);
    // At full size and no turn the upper tip is 0.6 above the centre, and its two barbs end 0.18
    // to either side and 0.18 below it.
    for (const float side : {1.0f, -1.0f}) {
        const engine::Vector3 tip = centre + along * (half * side);
        command.Line(tip, tip - along * (head * side) + across * head);
        command.Line(tip, tip - along * (head * side) - across * head);
    }
}
