/*
 * Draws a border around each listed renderer, using that renderer's own transform. While enabled,
 * the outline is registered with the render system as one drawable, so its single sorting layer,
 * order and position are derived from the whole list. References that give null are skipped
 * throughout.
 */
#include "engine/render/Outline.h"
#include "engine/render/OutlineRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Tessellator.h"

#include <algorithm>

namespace engine {

void Outline::AddRenderer(Renderer* renderer) {
    if (!renderer)
        return;
    for (const auto& r : renderers)
        if (r.Get() == renderer)
            return;
    renderers.emplace_back(renderer);
}

// Safe to repeat after children are added, as AddRenderer ignores those already listed.
void Outline::AddRenderersBelow() {
    for (auto* mesh : gameObject()->GetComponentsInChildren<MeshRenderer>(true))
        AddRenderer(mesh);
    for (auto* mesh : gameObject()->GetComponentsInChildren<SkinnedMeshRenderer>(true))
        AddRenderer(mesh);
}

void Outline::OnEnable() {
    RenderSystem::Get().AddDrawable(this);
}

void Outline::OnDisable() {
    if (auto* system = RenderSystem::TryGet())
        system->RemoveDrawable(this);
}

// Takes the highest layer in the list, with 0 as the floor.
int Outline::drawSortingLayer() const {
    int layer = 0;
    for (const auto& r : renderers)
        if (const Renderer* renderer = r.Get())
            layer = std::max(layer, renderer->sortingLayer);
    return layer;
}

int Outline::drawSortingOrder() const {
    if (behindGeometry)
        return INT_MAX;
    // INT_MIN stands for no renderer found and gives 0. Orders 3 and 7 give 8, while INT_MAX stays
    // as it is because adding 1 would overflow.
    int order = INT_MIN;
    for (const auto& r : renderers)
        if (const Renderer* renderer = r.Get())
            order = std::max(order, renderer->sortingOrder);
    // Just after the renderers it surrounds.
    return order == INT_MIN ? 0 : (order == INT_MAX ? order : order + 1);
}

// The first live renderer in the list decides, so list order matters here.
Vector3 Outline::drawPosition() const {
    for (const auto& r : renderers)
        if (const Renderer* renderer = r.Get())
            return renderer->drawPosition();
    return transform()->position();
}

void Outline::DrawWorld(RenderContext& context) {
    // One disabled switch is enough to skip the outline, and this happens before anything is
    // recorded.
    if (context.camera)
        for (const OutlineRenderer* switcher : context.camera->GetComponents<OutlineRenderer>())
            if (!switcher->enabled())
                return;
    context.list->Record("Outline", GetInstanceID());
    for (const auto& r : renderers) {
        Renderer* renderer = r.Get();
        if (!renderer || !renderer->isActiveAndEnabled())
            continue;
        Tessellator shapes(context, renderer->transform()->localToWorldMatrix());
        Vector2 size{1, 1};
        if (auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(renderer))
            size = skinned->SliceSize();
        // The rectangle grows by the border on both sides: size 1 with a border of 0.1 gives 1.2.
        const float border = shapes.UnitsPerPixel() * width;
        shapes.RoundedRect({0, 0}, size.x + 2 * border, size.y + 2 * border, 0, border, frontColor,
                           frontColor);
    }
}

} // namespace engine
