#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

RectTransform* Graphic::rectTransform() {
    CheckAlive();
    if (RectTransform* kept = rect_.Get())
        return kept;
    auto* rt = GetComponent<RectTransform>();
    rect_ = rt ? rt : gameObject()->AddComponent<RectTransform>();
    return rect_.Get();
}

void Graphic::Awake() {
    rectTransform();
}

} // namespace engine::ui
