#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

float Canvas::scaleFactor() const {
    if (const uint64_t version = GameObject::structureVersion(); scalerVersion_ != version) {
        scaler_ = GetComponent<CanvasScaler>();
        scalerVersion_ = version;
    }
    CanvasScaler* scaler = scaler_;
    if (!scaler || !scaler->enabled())
        return 1.0f;
    auto& render = RenderSystem::Get();
    return scaler->ComputeScale({float(render.screenWidth()), float(render.screenHeight())});
}

Vector2 Canvas::canvasSize() const {
    auto& render = RenderSystem::Get();
    float scale = scaleFactor();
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
