#include "engine/ui/UiSystem.h"

#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <glm/gtc/matrix_inverse.hpp>

#include <algorithm>

namespace engine::ui {

UiSystem::UiSystem() {
    RenderSystem::Get().SetCanvasPasses([this] { LayoutPass(); },
                                        [this](RenderContext& c) { DrawCanvases(c); });
}

void UiSystem::Shutdown() {
    if (auto* render = RenderSystem::TryGet())
        render->SetCanvasPasses(nullptr, nullptr);
    canvases_.clear();
}

void UiSystem::AddCanvas(Canvas* canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end())
        canvases_.push_back(canvas);
}

void UiSystem::RemoveCanvas(Canvas* canvas) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), canvas), canvases_.end());
}

void UiSystem::SortedCanvases(std::vector<Canvas*>& out) const {
    out.clear();
    for (Canvas* canvas : canvases_)
        if (canvas->isActiveAndEnabled())
            out.push_back(canvas);
    std::sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
        if (a->sortingOrder != b->sortingOrder)
            return a->sortingOrder < b->sortingOrder;
        return a->GetInstanceID() < b->GetInstanceID();
    });
}

void UiSystem::LayoutPass() {
    SortedCanvases(sorted_);
    for (Canvas* canvas : sorted_) {
        canvas->gameObject()->VisitPreOrder(false, [](const GameObject& object) {
            auto* rt = object.GetComponent<RectTransform>();
            if (!rt)
                return true;
            Vector2 size = rt->size();
            bool changed = rt->hasRecordedSize && !Vector2::ExactlyEquals(size, rt->recordedSize);
            rt->recordedSize = size;
            rt->hasRecordedSize = true;
            if (changed)
                for (auto& component : object.components())
                    if (auto* listener = dynamic_cast<RectSizeListener*>(component.get());
                        listener && !component->removed())
                        listener->OnRectSizeChanged();
            return true;
        });
    }
}

void UiSystem::DrawCanvases(RenderContext& context) {
    SortedCanvases(sorted_);
    for (Canvas* canvas : sorted_) {
        canvas->gameObject()->VisitPreOrder(false, [&](const GameObject& object) {
            float alpha = CanvasGroup::EffectiveAlpha(object);
            // By index, without a list of the graphics: a frame of still menus allocates nothing.
            const auto& components = object.components();
            for (size_t i = 0; i < components.size(); ++i) {
                auto* graphic = dynamic_cast<Graphic*>(components[i].get());
                if (!graphic || graphic->removed() || !graphic->isActiveAndEnabled())
                    continue;
                RectTransform* rt = graphic->rectTransform();
                context.alpha = alpha;
                graphic->DrawGraphic(context, rt->localToWorld(), rt->rect());
            }
            return true;
        });
    }
    context.alpha = 1.0f;
}

bool UiSystem::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint) {
    glm::mat4 inverse = glm::inverse(rect.localToWorld());
    glm::vec4 local = inverse * glm::vec4(screenPoint.x, screenPoint.y, 0, 1);
    Rect r = rect.rect();
    return r.Contains({local.x, local.y});
}

void UiSystem::RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out) {
    out.clear();
    UiSystem* self = TryGet();
    if (!self)
        return;
    std::vector<Canvas*> canvases;
    self->SortedCanvases(canvases);
    std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) {
        if (a->sortingOrder != b->sortingOrder)
            return a->sortingOrder > b->sortingOrder;
        return a->GetInstanceID() > b->GetInstanceID();
    });
    for (Canvas* canvas : canvases) {
        std::vector<RaycastResult> hits;
        int depth = 0;
        canvas->gameObject()->VisitPreOrder(false, [&](const GameObject& object) {
            for (Graphic* graphic : object.GetComponents<Graphic>()) {
                int d = depth++;
                if (!graphic->isActiveAndEnabled() || !graphic->raycastTarget)
                    continue;
                if (!CanvasGroup::BlocksRaycasts(object))
                    continue;
                if (!RectangleContainsScreenPoint(*graphic->rectTransform(), screenPoint))
                    continue;
                RaycastResult hit;
                hit.gameObject = const_cast<GameObject*>(&object);
                hit.graphic = graphic;
                hit.sortingOrder = canvas->sortingOrder;
                hit.depth = d;
                hit.screenPosition = screenPoint;
                hits.push_back(std::move(hit));
            }
            return true;
        });
        for (auto it = hits.rbegin(); it != hits.rend(); ++it)
            out.push_back(std::move(*it));
    }
}

} // namespace engine::ui
