/*
 * Fades the listed shapes towards one dark colour: Start stores each shape's own colour and
 * LateUpdate blends from that copy, so the darkening does not build up from frame to frame.
 */
#include "game/bosses/BossSilhouette.h"

#include "engine/render/Material.h"
#include "engine/render/ShapeRenderer.h"

#include <algorithm>

void BossSilhouette::Start() {
    baseColors_.clear();
    // A missing shape still gets an entry, because LateUpdate pairs colours and shapes by index.
    for (const engine::Ref<engine::ShapeRenderer>& shape : shapes)
        baseColors_.push_back(shape ? shape->color : engine::Color::white());
}

void BossSilhouette::LateUpdate() {
    if (!material)
        return;
    const float dark = std::clamp(material->GetFloat(property), 0.0f, 1.0f);
    for (size_t i = 0; i < shapes.size() && i < baseColors_.size(); ++i) {
        engine::ShapeRenderer* shape = shapes[i].Get();
        if (!shape)
            continue;
        const engine::Color base = baseColors_[i];
        shape->color = engine::Color(base.r + (silhouetteColor.r - base.r) * dark,
                                     base.g + (silhouetteColor.g - base.g) * dark,
                                     base.b + (silhouetteColor.b - base.b) * dark, base.a);
    }
}
