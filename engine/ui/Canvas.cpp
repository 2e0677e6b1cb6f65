/*
 * Answers a canvas's rect, scale and size from cached links and a cached scale, and registers the
 * canvas with the UI system while it is enabled. Queries first compare the structure version
 * through RefreshLinks; a change looks the components up again and drops the scale.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <cstring>

namespace engine::ui {

void Canvas::Relink() const {
    scaler_ = GetComponent<CanvasScaler>();
    rect_ = GetComponent<RectTransform>();
    // Zero marks the scale as not computed, so the next query cannot reuse one from another
    // scaler.
    scale_ = 0;
    linksVersion_ = GameObject::structureVersion();
}

RectTransform* Canvas::rectTransform() const {
    RefreshLinks();
    return rect_;
}

float Canvas::scaleFactor() const {
    RefreshLinks();
    CanvasScaler* scaler = scaler_;
    // A missing or disabled scaler leaves the cached scale as it was.
    if (!scaler || !scaler->enabled())
        return 1.0f;
    auto& render = RenderSystem::Get();
    const float inputs[7] = {float(render.screenWidth()),     float(render.screenHeight()),
                             float(int(scaler->uiScaleMode)), scaler->scaleFactor,
                             scaler->referenceResolution.x,   scaler->referenceResolution.y,
                             scaler->matchWidthOrHeight};
    if (scale_ == 0 || std::memcmp(inputs, scaleInputs_, sizeof(inputs)) != 0) {
        scale_ = scaler->ComputeScale({inputs[0], inputs[1]});
        std::memcpy(scaleInputs_, inputs, sizeof(inputs));
    }
    return scale_;
}

Vector2 Canvas::canvasSize() const {
    auto& render = RenderSystem::Get();
    float scale = scaleFactor();
    // A 1920×1080 screen at scale 1.5 gives a 1280×720 canvas.
    return {float(render.screenWidth()) / scale, float(render.screenHeight()) / scale};
}

void Canvas::Awake() {
    if (!GetComponent<RectTransform>())
        gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    UiSystem::Get().AddCanvas(this);
}

void Canvas::OnDisable() {
    if (auto* ui = UiSystem::TryGet())
        ui->RemoveCanvas(this);
}

} // namespace engine::ui
