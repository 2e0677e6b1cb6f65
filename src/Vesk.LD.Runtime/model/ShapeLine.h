#pragma once
// The editor's overlay lines, kept by integer id with a colour that can be tweened, drawn in immediate
// mode at every render of the main camera. The class-wide operations do nothing without a drawer.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "tween/TweenID.h"

#include <cstdint>
#include <map>

namespace engine {
class Camera;
}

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
    std::map<int32_t, ShapeLineDesc> lineDict;

    static engine::Ref<ShapeLine> instance;

    static ShapeLineDesc* Draw(int32_t id, engine::Vector3 start, engine::Vector3 end);
    static ShapeLineDesc* Draw(int32_t id, engine::Vector3 start, engine::Vector3 end, float zOffset);
    static ShapeLineDesc* Draw(int32_t id, engine::Vector3 start, engine::Vector3 end,
                               engine::Vector3 offset);
    ShapeLineDesc& _Draw(int32_t id, engine::Vector3 start, engine::Vector3 end, engine::Vector3 offset);
    static void Remove(int32_t id);
    static void RemoveAll();
    static ShapeLineDesc* TweenColor(int32_t id, engine::Color colour);

    void Awake() override;
    void OnDestroy() override;
    void RenderCamera(engine::Camera& camera);

private:
    int callbackId_ = 0;
};
