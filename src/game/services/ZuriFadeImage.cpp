#include "game/services/ZuriFadeImage.h"

#include "engine/render/Tessellator.h"
#include "game/services/ZuriLoadingManager.h"

void ZuriFadeImage::DrawGraphic(engine::RenderContext& context, const glm::mat4& localToWorld,
                                const engine::Rect& rect) {
    if (!material)
        return;
    const float coverage =
        ZuriLoadingManager::FadeCoverage(material->GetFloat(ZuriLoadingManager::FADE_CONTROL));
    if (coverage <= 0.0f)
        return;
    context.list->Record("ZuriFadeImage", GetInstanceID());
    engine::Tessellator shapes(context, localToWorld);
    shapes.SetColor(color);
    const float bar = rect.height * coverage * 0.5f;
    const float top = rect.yMax() - bar * 0.5f;
    const float bottom = rect.yMin() + bar * 0.5f;
    shapes.RoundedRect({rect.center().x, top}, rect.width, bar, 0, 0, color, color);
    shapes.RoundedRect({rect.center().x, bottom}, rect.width, bar, 0, 0, color, color);
}
