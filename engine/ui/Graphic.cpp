/*
 * Caches the object's RectTransform against the hierarchy's structure version; Awake makes sure
 * one exists.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

RectTransform* Graphic::rectTransform() {
    CheckAlive();
    if (rectVersion_ == GameObject::structureVersion())
        return rectRaw_;
    RectTransform* kept = rect_.Get();
    if (!kept) {
        auto* rt = GetComponent<RectTransform>();
        rect_ = rt ? rt : gameObject()->AddComponent<RectTransform>();
        kept = rect_.Get();
    }
    rectRaw_ = kept;
    // Read after the possible AddComponent, so a version change caused by the add is already
    // counted.
    rectVersion_ = GameObject::structureVersion();
    return kept;
}

void Graphic::Awake() {
    rectTransform();
}

} // namespace engine::ui
