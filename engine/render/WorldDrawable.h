#pragma once
// Anything a camera draws among the renderers: sorted by sorting layer, order, view depth (far first)
// and creation id, and culled by the camera's layer mask.

#include "engine/math/Vector3.h"

#include <cstddef>
#include <cstdint>

namespace engine {

class Camera;
class GameObject;
struct RenderContext;

class WorldDrawable {
public:
    virtual ~WorldDrawable() = default;
    virtual int drawSortingLayer() const = 0;
    virtual int drawSortingOrder() const = 0;
    virtual int64_t drawId() const = 0;
    virtual Vector3 drawPosition() const = 0;
    // Active, enabled and wanting to draw now (the camera's mask is checked by the caller).
    virtual bool drawVisible() const = 0;
    virtual const GameObject* drawObject() const = 0;
    virtual void DrawWorld(RenderContext& context) = 0;

private:
    friend class RenderSystem;
    static constexpr size_t kNotDrawn = SIZE_MAX;
    // Where the render system keeps it, so that leaving costs no search.
    size_t drawSlot_ = kNotDrawn;
};

} // namespace engine
