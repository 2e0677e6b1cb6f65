#pragma once
// The editor's overlay lines, kept by key with a colour that can be tweened, drawn in immediate mode
// at every render of the main camera. The class-wide operations do nothing without a drawer.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "tween/TweenID.h"

#include <compare>
#include <cstdint>
#include <map>

namespace engine {
class Camera;
}

// Which owner's numbers a line key counts in: a link node keys its line by its object's id, a parent
// node by its unit's uid, and the same number in two spaces names two lines. A plain integer is a key
// of the general space.
enum class ShapeLineSpace : uint8_t { General = 0, MenuRefNode = 1, ParentRefNode = 2 };

struct ShapeLineKey {
    ShapeLineSpace space = ShapeLineSpace::General;
    int64_t id = 0;

    constexpr ShapeLineKey() = default;
    constexpr ShapeLineKey(int32_t plain) : id(plain) {}
    constexpr ShapeLineKey(ShapeLineSpace inSpace, int64_t inId) : space(inSpace), id(inId) {}
    friend constexpr auto operator<=>(const ShapeLineKey&, const ShapeLineKey&) = default;
};

struct ShapeLineDesc {
    engine::Vector3 start;
    engine::Vector3 end;
    engine::Vector3 offset;
    engine::Color color{0, 0, 0, 0};
    engine::Color showColor{0, 0, 0, 0};
    TweenID colorTween;

    ShapeLineDesc() = default;
    ShapeLineDesc(engine::Vector3 start, engine::Vector3 end, engine::Vector3 offset)
        : start(start), end(end), offset(offset) {}
    ShapeLineDesc& Reset(engine::Vector3 newStart, engine::Vector3 newEnd, engine::Vector3 newOffset);
    ShapeLineDesc& SetColor(engine::Color c);
    // Tweens `showColor` to c over 0.3 s, replacing a running colour tween.
    ShapeLineDesc& TweenColor(engine::Color c);
};

class ShapeLine : public engine::Behaviour {
public:
    static constexpr float kColorTweenTime = 0.3f;

    engine::Color defaultLineColor{1, 1, 1, 0.8f};
    float defaultLineThick = 0.3f;
    std::map<ShapeLineKey, ShapeLineDesc> lineDict;

    static engine::Ref<ShapeLine> instance;

    static ShapeLineDesc* Draw(ShapeLineKey id, engine::Vector3 start, engine::Vector3 end);
    static ShapeLineDesc* Draw(ShapeLineKey id, engine::Vector3 start, engine::Vector3 end, float zOffset);
    static ShapeLineDesc* Draw(ShapeLineKey id, engine::Vector3 start, engine::Vector3 end,
                               engine::Vector3 offset);
    ShapeLineDesc& _Draw(ShapeLineKey id, engine::Vector3 start, engine::Vector3 end, engine::Vector3 offset);
    static void Remove(ShapeLineKey id);
    static void RemoveAll();
    static ShapeLineDesc* TweenColor(ShapeLineKey id, engine::Color colour);

    void Awake() override;
    void OnDestroy() override;
    void RenderCamera(engine::Camera& camera);

private:
    int callbackId_ = 0;
};
