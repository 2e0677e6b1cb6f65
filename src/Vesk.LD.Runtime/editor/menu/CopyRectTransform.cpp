/*
 * Enabling the object starts a task that resumes at the end of the frame and writes five layout
 * fields from the target into the rectangle that Awake looked up.
 */
#include "Vesk.LD.Runtime/editor/menu/CopyRectTransform.h"

#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

void CopyRectTransform::Awake() {
    thisTF = gameObject()->GetComponent<engine::ui::RectTransform>();
}

void CopyRectTransform::OnEnable() {
    CopyAtEndOfFrame().Forget();
}

engine::Task<void> CopyRectTransform::CopyAtEndOfFrame() {
    co_await GameUtil::WaitForEndOfFrame(this);
    Copy();
}

void CopyRectTransform::Copy() {
    const engine::ui::RectTransform* target = targetTF.Get();
    engine::ui::RectTransform* self = thisTF.Get();
    // With either rectangle absent, the copy is skipped and the current layout stays.
    if (target && self)
        CopyRect(*target, *self);
}

void CopyRectTransform::CopyRect(const engine::ui::RectTransform& from, engine::ui::RectTransform& to) {
    to.anchorMin = from.anchorMin;
    to.anchorMax = from.anchorMax;
    to.anchoredPosition = from.anchoredPosition;
    to.sizeDelta = from.sizeDelta;
    to.pivot = from.pivot;
}
