#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine::ui {

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float alpha = 1.0f;
    if (live_ == 0)
        return alpha;
    for (const GameObject* o = &object; o; o = o->parentObject())
        for (const auto& component : o->components())
            if (auto* group = dynamic_cast<CanvasGroup*>(component.get());
                group && !group->removed() && group->enabled())
                alpha *= group->alpha;
    return alpha;
}

bool CanvasGroup::Interactable(const GameObject& object) {
    if (live_ == 0)
        return true;
    for (const GameObject* o = &object; o; o = o->parentObject())
        for (const auto& component : o->components())
            if (auto* group = dynamic_cast<CanvasGroup*>(component.get());
                group && !group->removed() && group->enabled() && !group->interactable)
                return false;
    return true;
}

bool CanvasGroup::BlocksRaycasts(const GameObject& object) {
    if (live_ == 0)
        return true;
    for (const GameObject* o = &object; o; o = o->parentObject())
        for (const auto& component : o->components())
            if (auto* group = dynamic_cast<CanvasGroup*>(component.get());
                group && !group->removed() && group->enabled() && !group->blocksRaycasts)
                return false;
    return true;
}

} // namespace engine::ui
