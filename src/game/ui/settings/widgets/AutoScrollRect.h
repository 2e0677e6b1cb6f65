#pragma once
// Keeps the selected control of a scroll view in sight: each frame, when the selection lies in the
// content and pokes out of the viewport at the top or bottom, the view scrolls by just that much.
// Content no taller than the viewport is left alone.

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

class AutoScrollRect : public engine::Behaviour {
public:
    engine::Ref<engine::ui::ScrollRect> scrollRect;
    engine::Ref<engine::ui::RectTransform> viewportRectTransform;
    engine::Ref<engine::ui::RectTransform> contentRectTransform;
    engine::Ref<engine::ui::RectTransform> selectedRectTransform;

    void Awake() override;
    void Update() override;
};
