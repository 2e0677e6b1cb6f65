#include "engine/ui/Text.h"

#include "engine/core/Transform.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextDrawing.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

const FontMetrics& Text::Metrics() const {
    return metrics ? *metrics : FontLibrary::Metrics(bold);
}

TextLayout Text::Layout() {
    Rect r = rectTransform()->rect();
    TextLayoutSettings settings;
    settings.fontSize = fontSize;
    settings.wrap = enableWordWrapping;
    settings.width = r.width;
    settings.height = r.height;
    settings.alignment = alignment;
    settings.margins = margins;
    return RichText::Layout(text, richText, Metrics(), settings, spriteSheet.get());
}

float Text::preferredWidth() {
    // The natural width: one line per explicit break.
    TextLayoutSettings settings;
    settings.fontSize = fontSize;
    settings.wrap = false;
    settings.margins = margins;
    return RichText::Layout(text, richText, Metrics(), settings, spriteSheet.get()).preferredWidth;
}

float Text::preferredHeight() {
    return Layout().preferredHeight;
}

int Text::characterCount() {
    return int(RichText::Parse(text, richText).size());
}

void Text::OnEnable() {
    RenderSystem::Get().AddDrawable(this);
}

void Text::OnDisable() {
    if (auto* system = RenderSystem::TryGet())
        system->RemoveDrawable(this);
}

void Text::DrawGraphic(RenderContext& context, const glm::mat4& localToWorld, const Rect& rect) {
    context.list->Record("Text", GetInstanceID());
    TextLayout layout = Layout();
    TextDrawing::Draw(context, localToWorld, {rect.xMin(), rect.yMax()}, layout, fontSize, bold, color,
                      spriteSheet.get(), revealedElements);
}

Vector3 Text::drawPosition() const {
    return transform()->position();
}

bool Text::drawVisible() const {
    return isActiveAndEnabled() && !const_cast<Text*>(this)->rectTransform()->canvas();
}

void Text::DrawWorld(RenderContext& context) {
    RectTransform* rt = rectTransform();
    float alpha = context.alpha;
    context.alpha = alpha * CanvasGroup::EffectiveAlpha(*gameObject());
    DrawGraphic(context, rt->localToWorld(), rt->rect());
    context.alpha = alpha;
}

} // namespace engine::ui
