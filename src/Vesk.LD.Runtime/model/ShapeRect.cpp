/*
 * Ages, fades and draws overlay rectangles held in one drawer. A static draw call takes the
 * current shared colour and offset, makes or revives a record, and returns it for further settings
 * such as a lifetime or fading. Removal only shortens the record's life; the render callback of
 * the main camera counts it down and erases it once its time is below zero. Choose the shared
 * colour and layer before drawing, since they are copied into the record at that moment.
 */
#include "Vesk.LD.Runtime/model/ShapeRect.h"

#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/RenderSystem.h"

#include <optional>
#include <vector>

engine::Ref<ShapeRect> ShapeRect::instance;
engine::Color ShapeRect::_useColor;
engine::Vector3 ShapeRect::_useOffset;
engine::Vector3 ShapeRect::globalOffset;

namespace {
const bool kReset = engine::StaticReset::Register([] {
    ShapeRect::instance = nullptr;
    ShapeRect::_useColor = {};
    ShapeRect::_useOffset = {};
    ShapeRect::globalOffset = {};
});
} // namespace

// ---- One rectangle ------------------------------------------------------------------------------

ShapeRectDesc& ShapeRectDesc::SetGridRect(const GridRect& rect) {
    position = rect.GetWorldPos();
    size = rect.worldSize();
    return *this;
}

ShapeRectDesc& ShapeRectDesc::SetColor(engine::Color c) {
    color = showColor = c;
    return *this;
}

// Time counts down, so the fade-in covers the high end and the fade-out the low end. For t = 1 the
// fade lasts 0.2: in while time is at least 0.8, out from 0.2 down. For t = 0.3 it is 0.12, with
// stamps at 0.18 and 0.12, so short lives still have room for both.
ShapeRectDesc& ShapeRectDesc::SetTime(float t) {
    persistenTime = time = t;
    fadeTime = t > 0.4f ? fadeTimeConst : 0.4f * t;
    fadeInTimeStamp = t - fadeTime;
    fadeOutTimeStamp = fadeTime;
    return *this;
}

ShapeRectDesc& ShapeRectDesc::SetFadeInOut(bool on) {
    shouldFade = on;
    return *this;
}

// Restarts the life and ends a pending removal. The fade progress, shown colour and fade switch
// are left alone on purpose of the caller, which reuses a record that may be half faded.
ShapeRectDesc& ShapeRectDesc::Copy(const ShapeRectDesc& input) {
    SetTime(input.persistenTime);
    dying = false;
    offset = input.offset;
    color = input.color;
    position = input.position;
    size = input.size;
    return *this;
}

ShapeRectDesc& ShapeRectDesc::PlanDeath() {
    dying = true;
    if (shouldFade) {
        // Exactly one fade length remains, and time equals the fade-out stamp, so the next update
        // already fades. Moving the fade-in stamp out of reach keeps UpdateFade from taking its
        // first branch.
        persistenTime = fadeTime = fadeOutTimeStamp = time = fadeTimeConst;
        fadeInTimeStamp = kUnlimited;
    } else {
        // Any positive frame time now takes it below zero, so it goes at the next main camera
        // render.
        time = 0.0f;
    }
    return *this;
}

void ShapeRectDesc::UpdateFade(float dt) {
    if (!shouldFade)
        return;
    if (!hasFadeInit) {
        // The transparent end has the same red, green and blue as the colour, so a fade changes
        // only the opacity.
        clearColor = {color.r, color.g, color.b, 0.0f};
        showColor = clearColor;
        hasFadeInit = true;
    }
    // With a fade time of 0.2 and a frame of 0.05, lerp moves by 0.25, so a full fade takes four
    // frames. An unlimited life stays in this branch: subtracting 0.2 from kUnlimited rounds back
    // to the same float, which makes the stamp equal to time.
    if (time >= fadeInTimeStamp)
        lerp = engine::Mathf::Clamp(lerp + dt / fadeTime, 0.0f, 1.0f);
    else if (time <= fadeOutTimeStamp)
        lerp = engine::Mathf::Clamp(lerp - dt / fadeTime, 0.0f, 1.0f);
    else
        return;
    showColor = clearColor + (color - clearColor) * lerp;
}

// ---- The drawer ---------------------------------------------------------------------------------

ShapeRectDesc* ShapeRect::NewShapeRectDesc(int32_t id) {
    ShapeRect* drawer = instance.Get();
    if (!drawer)
        return nullptr;
    ShapeRectDesc fresh;
    fresh.offset = _useOffset;
    fresh.color = fresh.showColor = _useColor;
    // The returned pointer stays good while other ids are added, as unordered_map does not move
    // its elements, but not after this record is erased.
    auto [it, added] = drawer->gridDict.try_emplace(id, fresh);
    if (!added)
        // A rectangle that is fading keeps its look, so it fades back from where it stands.
        it->second.Copy(fresh);
    return &it->second;
}

ShapeRectDesc* ShapeRect::Draw(int32_t id, const GridRect& rect) {
    ShapeRectDesc* desc = NewShapeRectDesc(id);
    return desc ? &desc->SetGridRect(rect) : nullptr;
}

ShapeRectDesc* ShapeRect::Draw(int32_t id, engine::Vector2Int cell) {
    return Draw(id, GridRect{cell, cell});
}

ShapeRectDesc* ShapeRect::Draw(const GridRect& rect) {
    // The caller does not learn the generated id, so it should limit the life through the returned
    // record. Testing the instance first avoids using up an id for nothing.
    return instance ? Draw(GameUtil::GenerateUID(), rect) : nullptr;
}

ShapeRectDesc* ShapeRect::Draw(engine::Vector2Int cell) {
    return instance ? Draw(GameUtil::GenerateUID(), cell) : nullptr;
}

void ShapeRect::Remove(int32_t id) {
    ShapeRect* drawer = instance.Get();
    if (!drawer)
        return;
    auto it = drawer->gridDict.find(id);
    if (it != drawer->gridDict.end())
        it->second.PlanDeath();
}

bool ShapeRect::IsShown(int32_t id) {
    const ShapeRect* drawer = instance.Get();
    if (!drawer)
        return false;
    auto it = drawer->gridDict.find(id);
    return it != drawer->gridDict.end() && !it->second.dying && !it->second.shouldRemove();
}

void ShapeRect::RemoveAll() {
    // Unlike Remove, this drops the records at once, without a fade, and makes pointers to them
    // invalid.
    if (ShapeRect* drawer = instance.Get())
        drawer->gridDict.clear();
}

void ShapeRect::UseDefaultColor() {
    if (ShapeRect* drawer = instance.Get())
        _useColor = drawer->defaultColor;
}

void ShapeRect::UseValidColor() {
    if (ShapeRect* drawer = instance.Get())
        _useColor = drawer->validColor;
}

void ShapeRect::UseInvalidColor() {
    if (ShapeRect* drawer = instance.Get())
        _useColor = drawer->invalidColor;
}

void ShapeRect::Awake() {
    // The previous drawer goes with its game object, and the shared colour and offset start again
    // from this one's defaults.
    if (ShapeRect* earlier = instance.Get(); earlier && earlier != this)
        engine::Destroy(earlier->gameObject());
    instance = this;
    _useColor = defaultColor;
    _useOffset = _onTopOffset;
    callbackId_ = engine::RenderSystem::Get().AddCallback(
        engine::RenderStage::BeforePostProcessing, [this](engine::Camera& camera) { RenderCamera(camera); });
}

void ShapeRect::OnDestroy() {
    if (auto* system = engine::RenderSystem::TryGet())
        system->RemoveCallback(callbackId_);
    // A drawer that was replaced must leave the newer one's reference in place.
    if (instance.Get() == this)
        instance = nullptr;
}

void ShapeRect::RenderCamera(engine::Camera& camera) {
    if (&camera != engine::Camera::main())
        return;
    // A frame whose drawing is dropped (headless, its picture not asked for) still ages and fades
    // the rectangles, so that the next picture shows them as a window would; recording thousands of
    // them there would only be thrown away.
    std::optional<engine::DrawCommand> command;
    if (engine::RenderSystem::Get().recording()) {
        command.emplace(&camera);
        command->lineGeometry = engine::LineGeometry::Billboard;
        command->thicknessSpace = engine::ThicknessSpace::Meters;
        command->thickness = defaultLineThick;
        command->matrix = transform()->localToWorldMatrix();
    }
    const float dt = engine::Time::deltaTime();
    for (auto& [id, desc] : gridDict) {
        // Ageing comes before fading, so the fade uses this render's time. A record whose life
        // ends here is still drawn once more before it is erased.
        desc.TimeElapse(dt);
        desc.UpdateFade(dt);
        if (command) {
            command->color = desc.showColor;
            command->Rectangle(desc.position + desc.offset + globalOffset, desc.size.x, desc.size.y);
        }
        if (desc.time < 0.0f)
            awaitRemoveKeys.push_back(id);
    }
    // Erasing inside the loop above would invalidate its iterator, so the ids are collected first.
    // The list is a member that is cleared, which keeps its memory for the next render.
    for (int32_t id : awaitRemoveKeys)
        gridDict.erase(id);
    awaitRemoveKeys.clear();
}
