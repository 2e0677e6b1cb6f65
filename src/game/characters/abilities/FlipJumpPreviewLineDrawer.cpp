/*
 * Draws a preview line as dots that march along segments, one dot to a segment. SetPoint fills the
 * segments, a looping tween runs sampleOffset from 0 to 1 while the component is enabled, and
 * RenderCamera combines the two into discs for the main camera. The render callback stays
 * registered from Awake to OnDestroy, even while the component is disabled, which is why
 * RenderCamera checks the enabled state itself.
 */
#include "game/characters/abilities/FlipJumpPreviewLineDrawer.h"

#include "engine/core/Transform.h"
#include "engine/platformer/CharacterSettings.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawCommand.h"
#include "engine/tween/TweenEngine.h"

#include <algorithm>

using engine::Vector3;

void FlipJumpPreviewLineDrawer::Configure(engine::platformer::CharacterSettings& settings) {
    settings.Read("defaultLineColor", defaultLineColor);
    settings.Read("chargeLineColor", chargeLineColor);
    settings.Read("forbitLineColor", forbitLineColor);
    settings.Read("defaultLineThick", defaultLineThick);
    settings.Read("chargeLineThick", chargeLineThick);
    settings.Read("chargeLineOutlineThick", chargeLineOutlineThick);
    for (const float thick : {defaultLineThick, chargeLineThick, chargeLineOutlineThick})
        settings.Require("thickness", thick >= 0, "must not be negative");
}

void FlipJumpPreviewLineDrawer::Awake() {
    if (lineDatas.empty())
        lineDatas.resize(kInitialSegments);
    callbackId_ = engine::RenderSystem::Get().AddCallback(
        engine::RenderStage::BeforePostProcessing, [this](engine::Camera& camera) { RenderCamera(camera); });
}

void FlipJumpPreviewLineDrawer::OnEnable() {
    // Cancelling first keeps a single tween writing sampleOffset.
    sampleTween.Cancel();
    sampleTween = engine::TweenEngine::Get()
                      .Value(gameObject(), 0.0f, 1.0f, kMarchTime)
                      .SetRepeat(-1)
                      .SetOnUpdate([this](float value) { sampleOffset = value; })
                      .id();
}

void FlipJumpPreviewLineDrawer::OnDisable() {
    sampleTween.Cancel();
}

void FlipJumpPreviewLineDrawer::OnDestroy() {
    // TryGet allows for a render system that is already gone when this object is destroyed.
    if (auto* system = engine::RenderSystem::TryGet())
        system->RemoveCallback(callbackId_);
}

void FlipJumpPreviewLineDrawer::CheckLineDataSize(int index) {
    if (index < static_cast<int>(lineDatas.size()))
        return;
    // Starting from at least 1 matters because doubling 0 would loop forever. With 8 slots, index
    // 20 grows the list through 16 to 32, and the existing segments are kept.
    size_t size = std::max<size_t>(lineDatas.size(), 1);
    while (static_cast<size_t>(index) >= size)
        size *= 2;
    lineDatas.resize(size);
}

void FlipJumpPreviewLineDrawer::SetPoint(int index, Vector3 start, Vector3 end, Vector3 offset) {
    if (index < 0)
        return;
    CheckLineDataSize(index);
    lineDatas[static_cast<size_t>(index)].Reset(start, end, offset);
}

void FlipJumpPreviewLineDrawer::SetPoint(const ShapeLineDesc& data, int index) {
    if (index < 0)
        return;
    CheckLineDataSize(index);
    ShapeLineDesc& slot = lineDatas[static_cast<size_t>(index)];
    slot.Reset(data.start, data.end, data.offset);
    slot.color = data.color;
    slot.showColor = data.showColor;
}

void FlipJumpPreviewLineDrawer::RenderCamera(engine::Camera& camera) {
    if (&camera != engine::Camera::main() || !isActiveAndEnabled())
        return;
    const int reach = std::min(drawCount1, static_cast<int>(lineDatas.size()));
    const int blocked = std::min(drawCount2, static_cast<int>(lineDatas.size()));
    if (reach <= 0 && blocked <= reach)
        return;
    const float p = std::clamp(sampleOffset, 0.0f, 1.0f);
    const float k = lineThickMultiplier0 * lineThickMultiplier1;
    if (k <= 0)
        return;
    engine::DrawCommand command(&camera);
    command.matrix = transform()->localToWorldMatrix();
    // All dots share the fraction p of their own segment: from x 0 to 2 with p 0.25, the dot sits
    // at 0.5. Where a segment starts at the end of the one before, the tween's jump from 1 to 0
    // looks like continuous movement.
    auto at = [&](const ShapeLineDesc& line) {
        return line.offset + line.start + (line.end - line.start) * p;
    };
    for (int i = 0; i < reach; ++i) {
        const Vector3 dot = at(lineDatas[static_cast<size_t>(i)]);
        // The charge fills dots from the start of the line: with reach 10 and chargeLerp 0.35, 3.5
        // exceeds indices 0 to 3, so four dots are charged. Their outline disc is drawn first so
        // that the charge disc lies on top of it.
        if (chargeLerp * static_cast<float>(reach) > static_cast<float>(i)) {
            command.color = defaultLineColor;
            command.Disc(dot, k * chargeLineOutlineThick);
            command.color = chargeLineColor;
            command.Disc(dot, k * chargeLineThick);
        } else {
            command.color = defaultLineColor;
            command.Disc(dot, k * defaultLineThick);
        }
    }
    // drawCount2 is an end index and not a length: with reach 4 and blocked 6, dots 4 and 5 get
    // this color.
    command.color = forbitLineColor;
    for (int i = std::max(reach, 0); i < blocked; ++i)
        command.Disc(at(lineDatas[static_cast<size_t>(i)]), k * defaultLineThick);
}
