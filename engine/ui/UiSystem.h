#pragma once
// The UI's part of the render step: the canvas pass (rect sizes, size-changed callbacks, parents
// first), drawing the screen-space canvases, and hit testing them. A subtree in which nothing that
// draws has changed since the frame before appends the draws it kept instead of drawing again.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

#include <vector>

namespace engine {
class GameObject;
struct RenderContext;
} // namespace engine

namespace engine::ui {

class Canvas;
class Graphic;
class RectTransform;

struct RaycastResult {
    Ref<GameObject> gameObject;
    // The nearest T on the hit object or above it, or null.
    template <class T>
    T* Find() const {
        GameObject* object = gameObject.Get();
        return object ? object->template GetComponentInParent<T>() : nullptr;
    }
    Ref<Graphic> graphic;
    int sortingOrder = 0;
    // Position in the canvas's draw order (higher is drawn later).
    int depth = 0;
    Vector2 screenPosition;
};

class UiSystem final : public EngineModule {
public:
    UiSystem();
    void Shutdown() override;
    ~UiSystem() override;
    // The running engine's UI system is kept, so that most calls skip the module table's hashing.
    static UiSystem& Get() {
        Engine& engine = Engine::Current();
        if (UiSystem* kept = current_; kept && kept->engine_ == &engine)
            return *kept;
        return *(current_ = &engine.GetModule<UiSystem>());
    }
    static UiSystem* TryGet() {
        Engine* engine = Engine::TryCurrent();
        if (!engine)
            return nullptr;
        if (UiSystem* kept = current_; kept && kept->engine_ == engine)
            return kept;
        UiSystem* found = engine->FindModule<UiSystem>();
        if (found)
            current_ = found;
        return found;
    }

    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);

    // Fills `out` (cleared first) with what lies under the screen point, top-most first.
    static void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out);
    // Whether the screen point lies in the rect (through its inverse world matrix).
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint);

    // The layout of every canvas, then the size-change callbacks.
    void LayoutPass();
    // Only the layout. The render step runs it before drawing, so that a row added during a frame
    // is placed in that frame's picture; RaycastAll runs it first when the hierarchy's structure
    // changed since, so that a row added by code between frames is hit where it will be drawn.
    void RunLayout();
    void DrawCanvases(RenderContext& context);
    // Whether still subtrees append the draws kept from an earlier frame (on by default; tests turn
    // it off to draw the same state afresh and compare).
    void SetKeepDrawRuns(bool keep) { keepRuns_ = keep; }

private:
    // Whether the subtree under `object` would draw what it drew at the check before: its rect, clip,
    // alpha, children, graphics and the context all read the same. Notes what it saw in each rect's
    // KeptDraw (every active node is visited, so that each subtree knows its own answer).
    bool CheckTree(const GameObject& object, const RectTransform* rect, const Rect* clip,
                   const RectTransform* readParent);
    // `rect` is the object's RectTransform or null.
    // `readParent` is the rect the walk read last above (its children need not check it again).
    void DrawTree(const GameObject& object, const RectTransform* rect, RenderContext& context,
                  const Rect* clip, const RectTransform* readParent);
    // Whether any canvas holds a layout component or a rect with a size listener: most hold
    // neither, and then the layout and size walks are skipped. Found again when the structure changes.
    void FindParts();
    void RecordSizes(const GameObject& object, const RectTransform* rect);
    void RaycastTree(const GameObject& object, const RectTransform* rect, Vector2 screenPoint,
                     int sortingOrder, int& depth, std::vector<RaycastResult>& hits);
    // Enabled canvases sorted by sort order, ties in creation order.
    void SortedCanvases(std::vector<Canvas*>& out) const;
    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> sorted_;
    std::vector<GameObject*> walk_;
    std::vector<Canvas*> raycastCanvases_;
    std::vector<RaycastResult> raycastHits_;
    Engine* engine_;
    // The structure version the last layout ran at.
    uint64_t laidOutAt_ = 0;
    uint64_t partsFoundAt_ = 0;
    bool anyLayout_ = true;
    bool anySizeListener_ = true;
    bool keepRuns_ = true;
    // One per canvas draw; a KeptDraw's answer holds for the pass it was checked in.
    uint64_t checkPass_ = 0;
    // Grows when the canvases' draw context (projection, pixel scale, alpha) differs from the last.
    uint64_t contextEpoch_ = 1;
    struct ContextLooks {
        float worldToScreen[16] = {}, worldToCamera[16] = {};
        float unitsPerPixel = 0, nearClip = 0, alpha = 0;
        uint32_t perspective = 0;
        const void* camera = nullptr;
    };
    static_assert(sizeof(ContextLooks) == 36 * sizeof(float) + sizeof(void*), "no padding");
    ContextLooks context_;
    static inline UiSystem* current_ = nullptr;
};

} // namespace engine::ui
