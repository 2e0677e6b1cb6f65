/*
 * Draws the fade bars from the material's current value and keeps a snapshot of what each draw
 * used, which DrawsAsLastDrawn compares with the present state.
 */
#include "game/services/ZuriFadeImage.h"

#include "engine/render/Tessellator.h"
#include "engine/ui/SameBits.h"
#include "game/services/ZuriLoadingManager.h"

ZuriFadeImage::DrawnLooks ZuriFadeImage::Looks() const {
    DrawnLooks looks;
    looks.material = material.get();
    looks.fade = material ? material->GetFloat(ZuriLoadingManager::FADE_CONTROL) : 0.0f;
    looks.color[0] = color.r, looks.color[1] = color.g, looks.color[2] = color.b, looks.color[3] = color.a;
    return looks;
}

bool ZuriFadeImage::DrawsAsLastDrawn() const {
    const DrawnLooks now = Looks();
    // The comparison is bytewise; with 8-byte pointers the spare field fills the struct to 32
    // bytes, so no undefined padding takes part.
    return hasDrawn_ && engine::ui::SameBits(&now, &drawn_, sizeof(DrawnLooks));
}

void ZuriFadeImage::DrawGraphic(engine::RenderContext& context, const glm::mat4& localToWorld,
                                const engine::Rect& rect) {
    // Recorded before the early returns, so a draw that shows nothing counts too.
    drawn_ = Looks();
    hasDrawn_ = true;
    if (!material)
        return;
    const float coverage =
        ZuriLoadingManager::FadeCoverage(material->GetFloat(ZuriLoadingManager::FADE_CONTROL));
    if (coverage <= 0.0f)
        return;
    context.list->Record("ZuriFadeImage", GetInstanceID());
    engine::Tessellator shapes(context, localToWorld);
    shapes.SetColor(color);
    // Each bar takes half the covered height: at height 1000 and coverage 0.5 it is 250 tall,
    // centred 125 inside its edge.
    const float bar = rect.height * coverage * 0.5f;
    const float top = rect.yMax() - bar * 0.5f;
    const float bottom = rect.yMin() + bar * 0.5f;
    shapes.RoundedRect({rect.center().x, top}, rect.width, bar, 0, 0, color, color);
    shapes.RoundedRect({rect.center().x, bottom}, rect.width, bar, 0, 0, color, color);
}
