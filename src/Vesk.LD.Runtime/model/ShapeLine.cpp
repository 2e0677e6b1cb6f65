/*
 * Keeps a dictionary of lines in a single drawer and draws them from a render callback. The static
 * calls find the drawer through the shared instance, change or remove a record by key, and give
 * back null where there is no record to return. A colour tween writes into the record's shown
 * colour, which the next render of the main camera picks up. Awake must have run before a line can
 * be drawn.
 */
#include "Vesk.LD.Runtime/model/ShapeLine.h"

#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/TweenEngine.h"
#include "tween/TweenExt.h"

engine::Ref<ShapeLine> ShapeLine::instance;

namespace {
// Clears the static reference on a static reset, so no drawer from before it is still reachable.
const bool kReset = engine::StaticReset::Register([] { ShapeLine::instance = nullptr; });
} // namespace

ShapeLineDesc& ShapeLineDesc::Reset(engine::Vector3 newStart, engine::Vector3 newEnd,
                                    engine::Vector3 newOffset) {
    start = newStart;
    end = newEnd;
    offset = newOffset;
    // Both colours become fully transparent, so the line is invisible until a colour is set.
    color = showColor = {0, 0, 0, 0};
    return *this;
}

ShapeLineDesc& ShapeLineDesc::SetColor(engine::Color c) {
    color = showColor = c;
    return *this;
}

ShapeLineDesc& ShapeLineDesc::TweenColor(engine::Color c) {
    // The target is stored even without a drawer; only the gradual change of showColor needs one,
    // as the tween runs on its game object.
    color = c;
    ShapeLine* drawer = ShapeLine::instance.Get();
    if (!drawer)
        return *this;
    // The map keeps its records in place, and a record's tween is cancelled before the record goes.
    engine::Ref<ShapeLine> owner(drawer);
    ShapeLineDesc* self = this;
    engine::Tween& tween =
        engine::TweenEngine::Get().Value(drawer->gameObject(), showColor, c, ShapeLine::kColorTweenTime);
    // The update holds a plain pointer to the record, so it checks first that the drawer which
    // owns the record is still there.
    tween.SetOnUpdateColor([owner, self](engine::Color value) {
        if (owner)
            self->showColor = value;
    });
    TweenExt::setTweenId(tween, colorTween);
    return *this;
}

ShapeLineDesc& ShapeLine::_Draw(ShapeLineKey id, engine::Vector3 start, engine::Vector3 end,
                                engine::Vector3 offset) {
    // An unknown key gets a new record and a known one is reused. Either way the colour goes back
    // to the default, so a caller with its own colour must set it after each draw.
    ShapeLineDesc& line = lineDict[id];
    line.start = start;
    line.end = end;
    line.offset = offset;
    line.color = line.showColor = defaultLineColor;
    return line;
}

ShapeLineDesc* ShapeLine::Draw(ShapeLineKey id, engine::Vector3 start, engine::Vector3 end) {
    return Draw(id, start, end, engine::Vector3{});
}

ShapeLineDesc* ShapeLine::Draw(ShapeLineKey id, engine::Vector3 start, engine::Vector3 end, float zOffset) {
    return Draw(id, start, end, engine::Vector3{0, 0, zOffset});
}

ShapeLineDesc* ShapeLine::Draw(ShapeLineKey id, engine::Vector3 start, engine::Vector3 end,
                               engine::Vector3 offset) {
    ShapeLine* drawer = instance.Get();
    return drawer ? &drawer->_Draw(id, start, end, offset) : nullptr;
}

void ShapeLine::Remove(ShapeLineKey id) {
    if (ShapeLine* drawer = instance.Get()) {
        auto it = drawer->lineDict.find(id);
        if (it != drawer->lineDict.end()) {
            // The tween writes through a pointer into this record, so it has to stop before the
            // record is erased.
            it->second.colorTween.Cancel();
            drawer->lineDict.erase(it);
        }
    }
}

void ShapeLine::RemoveAll() {
    if (ShapeLine* drawer = instance.Get()) {
        for (auto& [id, line] : drawer->lineDict)
            line.colorTween.Cancel();
        drawer->lineDict.clear();
    }
}

ShapeLineDesc* ShapeLine::TweenColor(ShapeLineKey id, engine::Color colour) {
    ShapeLine* drawer = instance.Get();
    if (!drawer)
        return nullptr;
    auto it = drawer->lineDict.find(id);
    return it == drawer->lineDict.end() ? nullptr : &it->second.TweenColor(colour);
}

void ShapeLine::Awake() {
    // The newest drawer wins. The earlier one is destroyed with its game object, and its lines are
    // not carried over.
    if (ShapeLine* earlier = instance.Get(); earlier && earlier != this)
        engine::Destroy(earlier->gameObject());
    instance = this;
    callbackId_ = engine::RenderSystem::Get().AddCallback(
        engine::RenderStage::BeforePostProcessing, [this](engine::Camera& camera) { RenderCamera(camera); });
}

void ShapeLine::OnDestroy() {
    // The callback captured this object, so it must be taken off before the object goes. TryGet
    // allows for a render system that is already gone.
    if (auto* system = engine::RenderSystem::TryGet())
        system->RemoveCallback(callbackId_);
    // When a newer drawer has taken over, the old one must not clear the reference to it.
    if (instance.Get() == this)
        instance = nullptr;
}

void ShapeLine::RenderCamera(engine::Camera& camera) {
    if (&camera != engine::Camera::main())
        return;
    engine::DrawCommand command(&camera);
    command.lineGeometry = engine::LineGeometry::Billboard;
    command.thicknessSpace = engine::ThicknessSpace::Meters;
    command.thickness = defaultLineThick;
    // Line points are in the drawer's local space, so moving its transform moves all the lines.
    command.matrix = transform()->localToWorldMatrix();
    for (const auto& [id, line] : lineDict) {
        command.color = line.showColor;
        command.Line(line.start + line.offset, line.end + line.offset);
    }
}
