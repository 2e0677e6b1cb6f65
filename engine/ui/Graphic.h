#pragma once
// Base of everything a canvas draws and hit-tests: a colour and whether it takes raycasts; it draws
// into its object's rect.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

#include <glm/mat4x4.hpp>

namespace engine {
struct RenderContext;
}

namespace engine::ui {

class RectTransform;

class Graphic : public Behaviour {
public:
    Color color = Color::white();
    bool raycastTarget = true;
    // The multiplier a control's state transition fades (kept apart from `color`, which the
    // control's owner sets).
    Color tintColor = Color::white();

    // What draws: `color` under the transition's tint.
    Color drawColor() const { return color * tintColor; }

    // The object's RectTransform, added when missing.
    RectTransform* rectTransform();
    void Awake() override;

    // Draws into `rect` of the local space that `localToWorld` maps to the target.
    virtual void DrawGraphic(RenderContext& context, const glm::mat4& localToWorld, const Rect& rect) = 0;
    // Whether drawing now into the same rect, matrix and context (the canvas walk compares those)
    // would give what the last DrawGraphic gave: the graphic's own inputs against those it last drew
    // from. The canvas keeps a still subtree's draws only while every graphic in it says so; a kind
    // that cannot tell answers false and is drawn afresh every frame.
    virtual bool DrawsAsLastDrawn() const { return false; }

private:
    // Asked for several times per graphic per frame; a search of the components each time costs more
    // than the drawing of a still label.
    Ref<RectTransform> rect_;
    // The same pointer, trusted while the hierarchy's structure holds (a Ref's check costs atomics).
    RectTransform* rectRaw_ = nullptr;
    uint64_t rectVersion_ = 0;
};

} // namespace engine::ui
