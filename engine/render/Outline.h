#pragma once
// A border drawn around the shapes of a list of renderers: its front colour and whether it also
// shows where geometry hides them. Drawn after the walls at the same sorting layer when the pass
// behind geometry is on, so the border stays visible through them; else it sorts with its object.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/render/WorldDrawable.h"

#include <climits>
#include <vector>

namespace engine {

class Renderer;

class Outline final : public Behaviour, public WorldDrawable {
public:
    Color frontColor = Color::black();
    bool behindGeometry = false;
    std::vector<Ref<Renderer>> renderers;
    // The border's width in pixels of the picture it is drawn into.
    float width = 1.0f;
    // The pixel rows of that picture (the pixel camera's height); 0 until a camera control sets it.
    int primarySizeReference = 0;

    // Adds `renderer` once; a renderer already listed or null is not added again.
    void AddRenderer(Renderer* renderer);
    // Every mesh and skinned mesh renderer on the outline's object and below it, inactive ones too.
    void AddRenderersBelow();

    void OnEnable() override;
    void OnDisable() override;

    int drawSortingLayer() const override;
    int drawSortingOrder() const override;
    int64_t drawId() const override { return GetInstanceID(); }
    Vector3 drawPosition() const override;
    bool drawVisible() const override { return isActiveAndEnabled() && !renderers.empty(); }
    const GameObject* drawObject() const override { return gameObject(); }
    void DrawWorld(RenderContext& context) override;
};

} // namespace engine
