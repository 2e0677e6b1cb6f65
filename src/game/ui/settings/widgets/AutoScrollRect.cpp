/*
 * Compares the selected control with the viewport every frame and moves the scroll position by the
 * overhang. Both rectangles are brought into the viewport's own space first, so nesting and scale
 * do not distort the comparison. Nothing happens without a selection inside the content.
 */
#include "game/ui/settings/widgets/AutoScrollRect.h"

#include "game/ui/settings/widgets/RectExtensions.h"

#include "DrumelRunTime/GameUtil.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"

void AutoScrollRect::Awake() {
    if (!scrollRect)
        scrollRect = GameUtil::GetOrAddComponent<engine::ui::ScrollRect>(gameObject());
}

void AutoScrollRect::Update() {
    auto* events = engine::Engine::Current().FindModule<engine::ui::EventSystem>();
    auto* scroll = scrollRect.Get();
    auto* viewport = viewportRectTransform.Get();
    auto* content = contentRectTransform.Get();
    if (!events || !scroll || !viewport || !content)
        return;
    engine::GameObject* selected = events->currentSelectedGameObject();
    if (!selected || !selected->transform()->IsChildOf(content->transform()))
        return;
    auto* rect = selected->GetComponent<engine::ui::RectTransform>();
    selectedRectTransform = rect;
    if (!rect)
        return;
    engine::Rect s =
        RectExtensions::InverseTransform(RectExtensions::Transform(rect->rect(), *rect), *viewport);
    engine::Rect v = viewport->rect();
    // Positive moves the view up, negative down. The top is tested first, so it wins for a control
    // that overhangs both ends.
    float d = 0;
    if (s.yMax() > v.yMax())
        d = s.yMax() - v.yMax();
    else if (s.yMin() < v.yMin())
        d = -(v.yMin() - s.yMin());
    else
        return;
    float h =
        RectExtensions::InverseTransform(RectExtensions::Transform(content->rect(), *content), *viewport)
            .height;
    // A list that fits has nothing to scroll, and the division below would not be finite.
    if (h <= v.height)
        return;
    // The position is a fraction of the hidden height: with content 1000, viewport 400 and 60 over
    // the top, it rises by 60 / 600 = 0.1.
    scroll->SetVerticalNormalizedPosition(scroll->verticalNormalizedPosition() + d / (h - v.height));
}
