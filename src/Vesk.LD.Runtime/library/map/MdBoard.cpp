/*
 * Hooks a board into the render system and, before post-processing, outlines the map area for the
 * main camera. Awake registers the callback and OnDestroy takes it back by its id, so the
 * callback, which holds this, cannot outlast the board. RenderCamera draws the frame each time,
 * and the focus rectangles only while the shared ShowFocus flag is on.
 */
#include "Vesk.LD.Runtime/library/map/MdBoard.h"

#include "Vesk.LD.Runtime/model/WorldGrid.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/RenderSystem.h"

#include <algorithm>

bool MdBoard::ShowFocus = false;

namespace {
[[maybe_unused]] const bool kReset = engine::StaticReset::Register([] { MdBoard::ShowFocus = false; });
}

void MdBoard::Awake() {
    callbackId_ = engine::RenderSystem::Get().AddCallback(
        engine::RenderStage::BeforePostProcessing, [this](engine::Camera& camera) { RenderCamera(camera); });
}

void MdBoard::OnDestroy() {
    if (auto* system = engine::RenderSystem::TryGet())
        system->RemoveCallback(callbackId_);
}

// Keeps a screen-high frame inside the area. With size.y 18 and 4 screens, the centre stays
// between -63 and -9, so the frame reaches from 0 at the top to -72 at the bottom.
// scrollScreenCount must be at least 1, as std::clamp needs low not above high.
engine::Vector2 MdBoard::FocusCenter(float screenY) const {
    const float low = size.y / 2 - scrollScreenCount * size.y;
    const float high = -size.y / 2;
    return {size.x / 2, std::clamp(screenY, low, high)};
}

void MdBoard::RenderCamera(engine::Camera& camera) {
    if (&camera != engine::Camera::main() || !gameObject()->activeInHierarchy())
        return;
    engine::DrawCommand command(&camera);
    command.lineGeometry = engine::LineGeometry::Billboard;
    command.thicknessSpace = engine::ThicknessSpace::Meters;
    command.matrix = transform()->localToWorldMatrix();
    command.thickness = 0.5f;
    command.color = frameColor;
    const engine::Vector2 frame = FrameDrawOffset();
    command.RectangleBorder({frame.x, frame.y, 0}, FrameSize().x, FrameSize().y);
    if (!ShowFocus)
        return;
    const engine::Vector2 focus = FocusCenter(WorldGrid::ScreenMidPointToWorldPos().y);
    command.color = focusColor;
    command.RectangleBorder({focus.x, focus.y, 0}, size.x, size.y);
    command.RectangleBorder({focus.x, focus.y, 0}, extraSize.x, extraSize.y);
}
