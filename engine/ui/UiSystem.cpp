/*
 * Keeps the registered canvases and runs their layout, size callbacks, drawing and hit tests. The
 * render system reaches LayoutPass and DrawCanvases through the two callbacks set in the
 * constructor. Drawing walks a canvas twice: CheckTree notes in each rect's KeptDraw whether its
 * subtree is unchanged, then DrawTree appends the kept draws of still subtrees and draws the
 * others, so the check has to come first and under the same checkPass_. Hit tests walk the tree in
 * draw order, after a fresh layout if the structure version has moved since the last one.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/text/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SameBits.h"

#include <algorithm>
#include <cstring>

namespace engine::ui {

UiSystem::UiSystem() : engine_(&Engine::Current()) {
    RenderSystem::Get().SetCanvasPasses([this] { LayoutPass(); },
                                        [this](RenderContext& c) { DrawCanvases(c); });
}

UiSystem::~UiSystem() {
    // Only this system's own entry is cleared, so that Get cannot hand out a destroyed system and
    // a newer one stays cached.
    if (current_ == this)
        current_ = nullptr;
}

void UiSystem::Shutdown() {
    // The callbacks capture `this`, so they are taken back before the system goes; TryGet is used
    // because the render system may already be gone.
    if (auto* render = RenderSystem::TryGet())
        render->SetCanvasPasses(nullptr, nullptr);
    canvases_.clear();
}

void UiSystem::AddCanvas(Canvas* canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end())
        canvases_.push_back(canvas);
    // FindParts trusts its answer for as long as the structure version stands, so a change to the
    // canvas list has to reset it by hand.
    partsFoundAt_ = 0;
}

void UiSystem::RemoveCanvas(Canvas* canvas) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), canvas), canvases_.end());
    partsFoundAt_ = 0;
}

void UiSystem::FindParts() {
    const uint64_t version = GameObject::structureVersion();
    if (partsFoundAt_ == version)
        return;
    partsFoundAt_ = version;
    anyLayout_ = anySizeListener_ = false;
    // Inactive objects and disabled components count: turning them on changes no structure.
    for (Canvas* canvas : canvases_) {
        if (canvas->removed())
            continue;
        canvas->gameObject()->VisitPreOrder(true, [&](const GameObject& object) {
            if (const auto* rect = object.GetComponent<RectTransform>()) {
                const RectTransform::Parts& parts = rect->parts();
                anyLayout_ |= parts.layoutGroup || parts.fitter;
                anySizeListener_ |= parts.hasSizeListener;
            } else {
                // Without a rect there is no size to record, so only the layout parts are looked
                // for here.
                anyLayout_ |= object.GetComponent<LayoutGroup>() || object.GetComponent<ContentSizeFitter>();
            }
            // Both flags only ever turn on during the search, so once both are set there is
            // nothing left to learn.
            return !(anyLayout_ && anySizeListener_);
        });
    }
}

void UiSystem::SortedCanvases(std::vector<Canvas*>& out) const {
    out.clear();
    for (Canvas* canvas : canvases_)
        if (canvas->isActiveAndEnabled())
            out.push_back(canvas);
    // std::sort does not keep equal elements in order, so the instance id settles ties; without it
    // two canvases of one sorting order could swap places between frames.
    std::sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
        if (a->sortingOrder != b->sortingOrder)
            return a->sortingOrder < b->sortingOrder;
        return a->GetInstanceID() < b->GetInstanceID();
    });
}

void UiSystem::RunLayout() {
    SortedCanvases(sorted_);
    FindParts();
    if (anyLayout_)
        for (Canvas* canvas : sorted_)
            LayoutUtility::LayoutChangedTrees(*canvas->gameObject(), canvas->rectTransform());
    // Read after the layout ran, so that structure changes made by the layout itself do not make
    // the next raycast lay out again.
    laidOutAt_ = GameObject::structureVersion();
}

void UiSystem::RecordSizes(const GameObject& object, const RectTransform* rect) {
    // Only a rect with a listener needs its size: the others would be resolved for nothing.
    if (rect && rect->parts().hasSizeListener) {
        RectTransform& rt = *const_cast<RectTransform*>(rect);
        Vector2 size = rt.size();
        // The first size seen is recorded silently. A rect first seen at 100 by 20 calls nobody;
        // if the next pass finds 120 by 20, its listeners are called once.
        bool changed = rt.hasRecordedSize && !Vector2::ExactlyEquals(size, rt.recordedSize);
        // Stored before the callbacks run: if a listener resizes its own rect, the next pass
        // compares against the size measured here and reports that change too.
        rt.recordedSize = size;
        rt.hasRecordedSize = true;
        if (changed)
            for (auto& component : object.components())
                if (auto* listener = dynamic_cast<RectSizeListener*>(component.get());
                    listener && !component->removed())
                    listener->OnRectSizeChanged();
    }
    // Children come after their parent's callbacks, so they are measured with whatever those
    // callbacks changed.
    const auto& children = object.children();
    for (size_t i = 0; i < children.size(); ++i) {
        const GameObject& child = *children[i];
        if (!child.activeInHierarchy())
            continue;
        RecordSizes(child, rect ? rect->ChildRect(i, child) : child.GetComponent<RectTransform>());
    }
}

void UiSystem::LayoutPass() {
    RunLayout();
    // RunLayout has just refreshed both this flag and sorted_, which the loop below walks.
    if (!anySizeListener_)
        return;
    for (Canvas* canvas : sorted_) {
        const GameObject& root = *canvas->gameObject();
        // The list held only enabled canvases when it was built, but a size callback of an earlier
        // canvas may have switched this one off since.
        if (root.activeInHierarchy())
            RecordSizes(root, canvas->rectTransform());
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
    // Rects that do not meet give an empty rect, not a negative one: spans 0 to 10 and 20 to 30
    // give x0 = 20, x1 = 10 and a width of 0.
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

// Whether the point lies inside every enabled mask at or above the object (a mask counts only on an
// object with a rect).
bool InsideMasks(const GameObject& object, const RectTransform* rect, Vector2 screenPoint) {
    if (!RectMask2D::any())
        return true;
    // An object without a rect starts from the nearest ancestor that has one, so the masks above
    // it still count.
    if (!rect)
        for (const GameObject* o = object.parentObject(); o && !rect; o = o->parentObject())
            rect = o->GetComponent<RectTransform>();
    for (const RectTransform* r = rect; r; r = r->parentRect()) {
        RectMask2D* mask = r->parts().mask;
        if (!mask || !mask->isActiveAndEnabled())
            continue;
        if (!r->ContainsScreenPoint(screenPoint))
            return false;
    }
    return true;
}

} // namespace

bool UiSystem::CheckTree(const GameObject& object, const RectTransform* rect, const Rect* clip,
                         const RectTransform* readParent) {
    // Every comparison below also stores the new value, so the walk does not stop at the first
    // difference: a value left unstored would be compared with an outdated one at the next check.
    const auto& children = object.children();
    if (!rect) {
        // Nothing to remember this object by: it draws afresh, its children may still be kept.
        for (size_t i = 0; i < children.size(); ++i) {
            const GameObject& child = *children[i];
            if (child.activeInHierarchy())
                CheckTree(child, child.GetComponent<RectTransform>(), clip, readParent);
        }
        return false;
    }
    RectTransform::KeptDraw& kept = rect->kept;
    // Passes are numbered from 1, so 0 marks a rect that was never checked and has nothing to be
    // compared with.
    bool still = kept.checkPass != 0;
    const auto see = [&still](uint64_t& seen, uint64_t now) {
        still = still && seen == now;
        seen = now;
    };
    see(kept.rectRevision,
        readParent && rect->parentRect() == readParent ? rect->RevisionUnderReadParent() : rect->revision());
    see(kept.contextEpoch, contextEpoch_);
    // Kept draws may include glyphs, so a change counted by the font atlases makes every rect draw
    // afresh.
    see(kept.atlasChanges, Font::atlasChanges());
    const float alpha = CanvasGroup::any() ? CanvasGroup::EffectiveAlpha(object, rect) : 1.0f;
    still = still && SameBits(&alpha, &kept.alpha, sizeof(float));
    kept.alpha = alpha;
    // The stored clip is compared only when there is a clip both then and now; the flag alone
    // catches one appearing or vanishing.
    still = still && kept.clipped == (clip != nullptr) && (!clip || SameBits(clip, &kept.clip, sizeof(Rect)));
    kept.clipped = clip != nullptr;
    if (clip)
        kept.clip = *clip;
    const RectTransform::Parts& parts = rect->parts();
    Rect ownClip;
    bool masked = false;
    if (RectMask2D::any())
        if (RectMask2D* mask = parts.mask; mask && mask->isActiveAndEnabled()) {
            ownClip = clip ? Intersect(*clip, ScreenRect(*rect)) : ScreenRect(*rect);
            clip = &ownClip;
            masked = true;
        }
    // The stored clip is the one from above. The clip narrowed by this object's own mask is not
    // stored here: the children receive it as theirs and compare it there.
    still = still && kept.masked == masked;
    kept.masked = masked;
    const std::vector<Graphic*>& graphics = parts.graphics;
    // Which children and graphics there are, in which order: compared again only after the
    // hierarchy's structure changed.
    if (kept.structure != GameObject::structureVersion()) {
        // The structure version is shared by all objects, so a change elsewhere leads here as
        // well; comparing the lists keeps this subtree still when its own are the same.
        bool same = kept.children.size() == children.size() && kept.graphics.size() == graphics.size();
        for (size_t i = 0; same && i < children.size(); ++i)
            same = kept.children[i] == &*children[i];
        for (size_t i = 0; same && i < graphics.size(); ++i)
            same = kept.graphics[i] == graphics[i];
        if (!same) {
            still = false;
            kept.children.resize(children.size());
            for (size_t i = 0; i < children.size(); ++i)
                kept.children[i] = &*children[i];
            kept.graphics.assign(graphics.begin(), graphics.end());
        }
        kept.structure = GameObject::structureVersion();
    }
    uint64_t on = 0;
    // The mask below has one bit per graphic. With graphics 0 and 2 on it reads 5, but graphic 64
    // would share bit 0 with the first, so an object with more than 64 never counts as still.
    still = still && graphics.size() <= 64;
    for (size_t i = 0; i < graphics.size(); ++i) {
        const Graphic* graphic = graphics[i];
        if (graphic->removed() || !graphic->isActiveAndEnabled())
            continue;
        on |= uint64_t(1) << (i & 63);
        still = still && graphic->DrawsAsLastDrawn();
    }
    see(kept.graphicsOn, on);
    for (size_t i = 0; i < children.size(); ++i) {
        const GameObject& child = *children[i];
        const bool active = child.activeInHierarchy();
        RectTransform* childRect = rect->ChildRect(i, child);
        if (!childRect) {
            // Its activity is remembered nowhere.
            still = false;
            if (active)
                CheckTree(child, nullptr, clip, rect);
            continue;
        }
        // Recorded for inactive children too, so that switching one on or off makes the parent
        // draw afresh. The child's own answer does not depend on it.
        still = still && childRect->kept.drawn == active;
        childRect->kept.drawn = active;
        if (active) {
            // Called on its own line because `still && CheckTree(...)` would skip the child once
            // `still` is false, leaving its subtree without an answer for this pass.
            const bool childStill = CheckTree(child, childRect, clip, rect);
            still = still && childStill;
        }
    }
    kept.still = still;
    kept.checkPass = checkPass_;
    return still;
}

void UiSystem::DrawTree(const GameObject& object, const RectTransform* rect, RenderContext& context,
                        const Rect* clip, const RectTransform* readParent) {
    // A subtree that stands still draws what it drew: its kept draws go in whole.
    RectTransform::KeptDraw* kept = rect ? &rect->kept : nullptr;
    // The answer counts only if it was given in this canvas's current pass; one left from an
    // earlier pass says nothing about the present state.
    const bool still = kept && keepRuns_ && kept->checkPass == checkPass_ && kept->still;
    // A subtree that changes in frame 1 and then rests is drawn in frame 1, drawn again and kept
    // in frame 2, and appended from frame 3 on.
    if (still && kept->hasRun) {
        context.list->Append(kept->run);
        return;
    }
    // Taken before the object's own graphics, so that the run kept at the end covers them and the
    // whole subtree below.
    const DrawList::Mark start = context.list->Here();
    // Read once here for the object's graphics and, as their read parent, for its children.
    Rect ownArea;
    glm::mat4 ownToWorld;
    if (rect) {
        if (readParent && rect->parentRect() == readParent)
            rect->GetRectAndMatrixUnderReadParent(ownArea, ownToWorld);
        else
            rect->GetRectAndMatrix(ownArea, ownToWorld);
    }
    Rect ownClip;
    if (RectMask2D::any() && rect)
        if (RectMask2D* mask = rect->parts().mask; mask && mask->isActiveAndEnabled()) {
            ownClip = clip ? Intersect(*clip, ScreenRect(*rect)) : ScreenRect(*rect);
            clip = &ownClip;
        }
    const float alpha = CanvasGroup::any() ? CanvasGroup::EffectiveAlpha(object, rect) : 1.0f;
    // `ownRect` is the graphic's rect when the walk knows it to be the object's own.
    auto draw = [&](Graphic* graphic, bool ownRect) {
        if (graphic->removed() || !graphic->isActiveAndEnabled())
            return;
        // The context is shared by the whole walk, so the alpha is set again for each graphic.
        context.alpha = alpha;
        // Marked per graphic, so that the clip touches only what this one adds; children apply
        // their own narrowed clip to their draws.
        const DrawList::Mark mark = context.list->Here();
        if (RectTransform* rt = ownRect ? nullptr : graphic->rectTransform(); !rt || rt == rect) {
            graphic->DrawGraphic(context, ownToWorld, ownArea);
        } else {
            Rect area;
            glm::mat4 toWorld;
            rt->GetRectAndMatrix(area, toWorld);
            graphic->DrawGraphic(context, toWorld, area);
        }
        if (clip)
            context.list->ClipSince(mark, *clip);
    };
    if (rect) {
        // By index, re-read each time: a graphic that adds a component refreshes the list. The rect
        // keeps its own object's graphics, which draw into it.
        for (size_t i = 0; i < rect->parts().graphics.size(); ++i)
            draw(rect->parts().graphics[i], true);
    } else {
        // By index, without a list of the graphics: a frame of still menus allocates nothing.
        const auto& components = object.components();
        for (size_t i = 0; i < components.size(); ++i)
            if (auto* graphic = dynamic_cast<Graphic*>(components[i].get()))
                draw(graphic, false);
    }
    const auto& children = object.children();
    for (size_t i = 0; i < children.size(); ++i) {
        const GameObject& child = *children[i];
        // An object without a rect passes on the rect last read above it, so a rect further down
        // can still tell whether its parent was already read.
        if (child.activeInHierarchy())
            DrawTree(child, rect ? rect->ChildRect(i, child) : child.GetComponent<RectTransform>(), context,
                     clip, rect ? rect : readParent);
    }
    // Kept from the first frame it stands still, not while it changes: a subtree that moves every
    // frame would copy its draws for nothing. A draw without kept runs leaves them as they are: they
    // still stand for what the last check saw.
    if (kept && keepRuns_)
        kept->hasRun = still && context.list->KeepSince(start, kept->run);
}

void UiSystem::DrawCanvases(RenderContext& context) {
    SortedCanvases(sorted_);
    ContextLooks looks;
    std::memcpy(looks.worldToScreen, &context.worldToScreen[0][0], sizeof(looks.worldToScreen));
    std::memcpy(looks.worldToCamera, &context.worldToCamera[0][0], sizeof(looks.worldToCamera));
    looks.unitsPerPixel = context.unitsPerPixel;
    looks.nearClip = context.nearClip;
    looks.alpha = context.alpha;
    looks.perspective = context.perspective ? 1 : 0;
    looks.camera = context.camera;
    // Any difference in the projection, scale, alpha or camera moves the epoch on, and since each
    // rect compares it in CheckTree, no run kept under the old context is reused.
    if (!SameBits(&looks, &context_, sizeof(ContextLooks))) {
        context_ = looks;
        ++contextEpoch_;
    }
    for (Canvas* canvas : sorted_) {
        const GameObject& root = *canvas->gameObject();
        RectTransform* rect = canvas->rectTransform();
        // Each canvas gets its own number: two canvases use passes 1 and 2 in the first frame, 3
        // and 4 in the next.
        ++checkPass_;
        if (keepRuns_)
            CheckTree(root, rect, nullptr, nullptr);
        DrawTree(root, rect, context, nullptr, nullptr);
    }
    // The walk can leave the last graphic's group alpha behind, which must not fade whatever is
    // drawn next with this context.
    context.alpha = 1.0f;
}

bool UiSystem::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint) {
    return rect.ContainsScreenPoint(screenPoint);
}

void UiSystem::RaycastTree(const GameObject& object, const RectTransform* rect, Vector2 screenPoint,
                           int sortingOrder, int& depth, std::vector<RaycastResult>& hits) {
    auto test = [&](Graphic* graphic) {
        if (graphic->removed())
            return;
        // Counted before the tests, so that graphics which are off or not raycast targets still
        // take a number and depth stays a position in the tree: with the second of three disabled,
        // the others get 0 and 2.
        int d = depth++;
        if (!graphic->isActiveAndEnabled() || !graphic->raycastTarget)
            return;
        if (!CanvasGroup::BlocksRaycasts(object, rect))
            return;
        if (!graphic->rectTransform()->ContainsScreenPoint(screenPoint))
            return;
        if (!InsideMasks(object, rect, screenPoint))
            return;
        RaycastResult hit;
        hit.gameObject = const_cast<GameObject*>(&object);
        hit.graphic = graphic;
        hit.sortingOrder = sortingOrder;
        hit.depth = d;
        hit.screenPosition = screenPoint;
        hits.push_back(std::move(hit));
    };
    // Same order as DrawTree, the object's graphics first and then its children, so a later hit
    // lies on top of an earlier one.
    if (rect) {
        for (size_t i = 0; i < rect->parts().graphics.size(); ++i)
            test(rect->parts().graphics[i]);
    } else {
        for (const auto& component : object.components())
            if (auto* graphic = dynamic_cast<Graphic*>(component.get()))
                test(graphic);
    }
    const auto& children = object.children();
    for (size_t i = 0; i < children.size(); ++i) {
        const GameObject& child = *children[i];
        if (child.activeInHierarchy())
            RaycastTree(child, rect ? rect->ChildRect(i, child) : child.GetComponent<RectTransform>(),
                        screenPoint, sortingOrder, depth, hits);
    }
}

void UiSystem::RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out) {
    out.clear();
    // With no engine or no UI system the result is simply empty; a raycast does not create the
    // module.
    UiSystem* self = TryGet();
    if (!self)
        return;
    // Objects added, removed or moved since the last layout (a row added by code between frames) are
    // placed before anything is looked for among them.
    if (self->laidOutAt_ != GameObject::structureVersion())
        self->RunLayout();
    // The canvas and hit lists are members whose storage is reused, so repeated raycasts need not
    // allocate them anew.
    std::vector<Canvas*>& canvases = self->raycastCanvases_;
    self->SortedCanvases(canvases);
    // Top-most canvas first: the reverse of the draw order, which the sort leaves in ascending order.
    std::reverse(canvases.begin(), canvases.end());
    for (Canvas* canvas : canvases) {
        std::vector<RaycastResult>& hits = self->raycastHits_;
        hits.clear();
        int depth = 0;
        const GameObject& root = *canvas->gameObject();
        if (root.activeInHierarchy())
            self->RaycastTree(root, canvas->rectTransform(), screenPoint, canvas->sortingOrder, depth, hits);
        // Hits were gathered in draw order and are handed out backwards. If canvas order 5 has a
        // hit at depth 1 and canvas order 0 has hits at depths 0 and 3, the result is (5, 1), (0,
        // 3), (0, 0).
        for (auto it = hits.rbegin(); it != hits.rend(); ++it)
            out.push_back(std::move(*it));
    }
}

} // namespace engine::ui
