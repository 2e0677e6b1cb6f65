#pragma once
// The editor's overlay rectangles, kept by integer id with their own life and fade in and out, drawn
// in immediate mode at every render of the main camera. The class-wide operations reach the one
// drawer and do nothing (or give none) while there is none.

#include "Vesk.LD.Runtime/model/GridRect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {
class Camera;
}

struct ShapeRectDesc {
    // A life this long outlasts any frame decrement in single precision: it stays until removed.
    static constexpr float kUnlimited = 2147483648.0f;
    static constexpr float fadeTimeConst = 0.2f;

    engine::Vector3 offset;
    float persistenTime = kUnlimited;
    engine::Color color;
    bool shouldFade = false;
    engine::Color showColor;
    engine::Vector3 position;
    // Kept in single precision on purpose: see kUnlimited.
    float time = kUnlimited;
    engine::Vector2 size;
    float fadeTime = fadeTimeConst;
    float fadeInTimeStamp = kUnlimited;
    float fadeOutTimeStamp = fadeTimeConst;
    bool hasFadeInit = false;
    float lerp = 0.0f;
    engine::Color clearColor;
    // Fading out after a removal; drawing it again brings it back.
    bool dying = false;

    ShapeRectDesc& SetGridRect(const GridRect& rect);
    ShapeRectDesc& SetColor(engine::Color c);
    ShapeRectDesc& SetTime(float t);
    ShapeRectDesc& SetFadeInOut(bool on);
    ShapeRectDesc& Copy(const ShapeRectDesc& input);
    ShapeRectDesc& PlanDeath();
    void TimeElapse(float dt) { time -= dt; }
    void UpdateFade(float dt);
    bool shouldRemove() const { return time < 0.0f; }
};

class ShapeRect : public engine::Behaviour {
public:
    static constexpr engine::Vector3 _onTopOffset{0, 0, -15};

    engine::Color defaultColor{1, 1, 1, 0.35f};
    engine::Color validColor{0.2f, 1, 0.3f, 0.45f};
    engine::Color invalidColor{1, 0.2f, 0.2f, 0.45f};
    float defaultLineThick = 0.3f;
    // Hashed: a release of a placement clears thousands of lit walls one lookup each.
    std::unordered_map<int32_t, ShapeRectDesc> gridDict;
    std::vector<int32_t> awaitRemoveKeys;

    static engine::Ref<ShapeRect> instance;
    static engine::Color _useColor;
    static engine::Vector3 _useOffset;
    static engine::Vector3 globalOffset;

    static ShapeRectDesc* Draw(int32_t id, const GridRect& rect);
    static ShapeRectDesc* Draw(int32_t id, engine::Vector2Int cell);
    static ShapeRectDesc* Draw(const GridRect& rect);
    static ShapeRectDesc* Draw(engine::Vector2Int cell);
    static ShapeRectDesc* NewShapeRectDesc(int32_t id);
    static void Remove(int32_t id);
    // Drawn and not on its way out.
    static bool IsShown(int32_t id);
    static void RemoveAll();
    static void UseOriginLayer() { _useOffset = {}; }
    static void UseTopLayer() { _useOffset = _onTopOffset; }
    static void UseDefaultColor();
    static void UseValidColor();
    static void UseInvalidColor();
    static void ResetGlobalOffset() { globalOffset = {}; }

    void Awake() override;
    void OnDestroy() override;
    // One render of a camera: only the main camera's renders age and draw the rectangles.
    void RenderCamera(engine::Camera& camera);

private:
    int callbackId_ = 0;
};
