#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine::ui {

namespace {
// Calls `visit` with every enabled group of the object and its ancestors, nearest first, without a
// list of them: these run for every graphic in every frame.
template <class Visit>
void ForEachEnabledGroup(const GameObject& object, Visit visit) {
    for (const GameObject* o = &object; o; o = o->parentObject()) {
        o->CheckAlive();
        for (const auto& component : o->components())
            if (auto* group = dynamic_cast<CanvasGroup*>(component.get());
                group && !group->removed() && group->enabled() && !visit(*group))
                return;
    }
}
} // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float alpha = 1.0f;
    if (live_ == 0) {
        object.CheckAlive();
        return alpha;
    }
    ForEachEnabledGroup(object, [&](const CanvasGroup& group) {
        alpha *= group.alpha;
        return true;
    });
    return alpha;
}

bool CanvasGroup::Interactable(const GameObject& object) {
    if (live_ == 0) {
        object.CheckAlive();
        return true;
    }
    bool interactable = true;
    ForEachEnabledGroup(object, [&](const CanvasGroup& group) { return interactable = group.interactable; });
    return interactable;
}

bool CanvasGroup::BlocksRaycasts(const GameObject& object) {
    if (live_ == 0) {
        object.CheckAlive();
        return true;
    }
    bool blocks = true;
    ForEachEnabledGroup(object, [&](const CanvasGroup& group) { return blocks = group.blocksRaycasts; });
    return blocks;
}

} // namespace engine::ui
