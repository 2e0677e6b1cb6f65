#include "engine/ui/UiSystem.h"

#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectMask2D.h"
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

void UiSystem::RunLayout() {
    SortedCanvases(sorted_);
    for (Canvas* canvas : sorted_)
        LayoutUtility::LayoutTree(*canvas->gameObject());
}

void UiSystem::LayoutPass() {
    RunLayout();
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

namespace {

// The screen rect a mask clips to: its world corners' bounds.
Rect ScreenRect(const RectTransform& rect) {
    Vector2 corners[4];
    rect.GetWorldCorners(corners);
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Vector2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

// Whether the point lies inside every enabled mask at or above the object.
bool InsideMasks(const GameObject& object, Vector2 screenPoint) {
    if (!RectMask2D::any())
        return true;
    for (const GameObject* o = &object; o; o = o->parentObject()) {
        auto* mask = o->GetComponent<RectMask2D>();
        if (!mask || !mask->isActiveAndEnabled())
            continue;
        auto* rt = o->GetComponent<RectTransform>();
        if (rt && !UiSystem::RectangleContainsScreenPoint(*rt, screenPoint))
            return false;
    }
    return true;
}

} // namespace

void UiSystem::DrawTree(const GameObject& object, RenderContext& context, const Rect* clip) {
    Rect ownClip;
    if (auto* mask = RectMask2D::any() ? object.GetComponent<RectMask2D>() : nullptr;
        mask && mask->isActiveAndEnabled())
        if (auto* rt = object.GetComponent<RectTransform>()) {
            ownClip = clip ? Intersect(*clip, ScreenRect(*rt)) : ScreenRect(*rt);
            clip = &ownClip;
        }
    float alpha = CanvasGroup::EffectiveAlpha(object);
    // By index, without a list of the graphics: a frame of still menus allocates nothing.
    const auto& components = object.components();
    for (size_t i = 0; i < components.size(); ++i) {
        auto* graphic = dynamic_cast<Graphic*>(components[i].get());
        if (!graphic || graphic->removed() || !graphic->isActiveAndEnabled())
            continue;
        RectTransform* rt = graphic->rectTransform();
        context.alpha = alpha;
        const DrawList::Mark mark = context.list->Here();
        graphic->DrawGraphic(context, rt->localToWorld(), rt->rect());
        if (clip)
            context.list->ClipSince(mark, *clip);
    }
    for (const auto& child : object.children())
        if (child->activeInHierarchy())
            DrawTree(*child, context, clip);
}

void UiSystem::DrawCanvases(RenderContext& context) {
    SortedCanvases(sorted_);
    for (Canvas* canvas : sorted_)
        DrawTree(*canvas->gameObject(), context, nullptr);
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
    std::vector<Canvas*>& canvases = self->raycastCanvases_;
    self->SortedCanvases(canvases);
    // Top-most canvas first: the reverse of the draw order, which the sort leaves in ascending order.
    std::reverse(canvases.begin(), canvases.end());
    for (Canvas* canvas : canvases) {
        std::vector<RaycastResult>& hits = self->raycastHits_;
        hits.clear();
        int depth = 0;
        canvas->gameObject()->VisitPreOrder(false, [&](const GameObject& object) {
            for (const auto& component : object.components()) {
                auto* graphic = dynamic_cast<Graphic*>(component.get());
                if (!graphic || component->removed())
                    continue;
                int d = depth++;
                if (!graphic->isActiveAndEnabled() || !graphic->raycastTarget)
                    continue;
                if (!CanvasGroup::BlocksRaycasts(object))
                    continue;
                if (!RectangleContainsScreenPoint(*graphic->rectTransform(), screenPoint))
                    continue;
                if (!InsideMasks(object, screenPoint))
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
