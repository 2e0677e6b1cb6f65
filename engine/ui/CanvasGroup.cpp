#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
// Calls `visit` with every enabled group of the object and its ancestors, nearest first, without a
// list of them: these run for every graphic in every frame. `rect` is the object's rect or null; an
// object with a rect answers from the groups its rect keeps, any other from its component list.
template <class Visit>
void ForEachEnabledGroup(const GameObject& object, const RectTransform* rect, Visit visit) {
    for (const GameObject* o = &object; o; o = o->parentObject()) {
        o->CheckAlive();
        if (rect && rect->gameObject() == o) {
            const auto& groups = rect->parts().groups;
            for (const CanvasGroup* group : groups)
                if (!group->removed() && group->enabled() && !visit(*group))
                    return;
            rect = rect->parentRect();
            continue;
        }
        for (const auto& component : o->components())
            if (auto* group = dynamic_cast<CanvasGroup*>(component.get());
                group && !group->removed() && group->enabled() && !visit(*group))
                return;
    }
}

const RectTransform* RectOf(const GameObject& object) {
    object.CheckAlive();
    return object.GetComponent<RectTransform>();
}
} // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    if (live_ == 0) {
        object.CheckAlive();
        return 1.0f;
    }
    return EffectiveAlpha(object, RectOf(object));
}

bool CanvasGroup::Interactable(const GameObject& object) {
    if (live_ == 0) {
        object.CheckAlive();
        return true;
    }
    return Interactable(object, RectOf(object));
}

bool CanvasGroup::BlocksRaycasts(const GameObject& object) {
    if (live_ == 0) {
        object.CheckAlive();
        return true;
    }
    return BlocksRaycasts(object, RectOf(object));
}

float CanvasGroup::EffectiveAlpha(const GameObject& object, const RectTransform* rect) {
    float alpha = 1.0f;
    if (live_ == 0) {
        object.CheckAlive();
        return alpha;
    }
    ForEachEnabledGroup(object, rect, [&](const CanvasGroup& group) {
        alpha *= group.alpha;
        return true;
    });
    return alpha;
}

bool CanvasGroup::Interactable(const GameObject& object, const RectTransform* rect) {
    if (live_ == 0) {
        object.CheckAlive();
        return true;
    }
    bool interactable = true;
    ForEachEnabledGroup(object, rect,
                        [&](const CanvasGroup& group) { return interactable = group.interactable; });
    return interactable;
}

bool CanvasGroup::BlocksRaycasts(const GameObject& object, const RectTransform* rect) {
    if (live_ == 0) {
        object.CheckAlive();
        return true;
    }
    bool blocks = true;
    ForEachEnabledGroup(object, rect,
                        [&](const CanvasGroup& group) { return blocks = group.blocksRaycasts; });
    return blocks;
}

} // namespace engine::ui
