/*
 * Plays the ending in two steps, each started by its own dialog event. The steps share the copyCat
 * Ref but keep no record of progress, so their order rests on the dialog.
 */
#include "game/story/w04/PfW04EndingDurezo.h"

#include "Drumel.Common/GameEvent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/characters/presentation/CopyCatForShow.h"
#include "tween/EaseType.h"
#include "tween/TweenExt.h"

const engine::ListenerTable& PfW04EndingDurezo::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&PfW04EndingDurezo::OnDialogTriggerEvent>("OnDialogTriggerEvent",
                                                             {GameEvent::DialogTriggerEvent}),
    };
    return table;
}

void PfW04EndingDurezo::OnDialogTriggerEvent(std::string eventName) {
    if (eventName == "W04 durezo end 1") {
        CopyCatForShow* cat = copyCat.Get();
        const engine::Transform* drop = copyCatDropPoint.Get();
        // Only the drop needs both objects; the portal below shrinks even when one is missing.
        if (cat && drop) {
            cat->gameObject()->SetActive(true);
            const engine::Ref<CopyCatForShow> found = cat;
            // Only y is tweened, so a cat starting at {4, 10, 0} with a drop point at {0, 0, 0}
            // lands at {4, 0, 0}.
            TweenExt::TweenPosY(cat->transform(), drop->position().y, DROP_TIME)
                .SetEase(EaseType::In(Ease::Sine))
                .SetOnComplete([found] {
                    if (CopyCatForShow* live = found.Get())
                        live->TriggerFindToast();
                });
        }
        if (engine::Transform* portal = exitPortal.Get())
            TweenExt::TweenScale(portal, engine::Vector3::zero(), PORTAL_TIME)
                .SetEase(EaseType::In(Ease::Back))
                .SetOvershoot(3.0f);
    } else if (eventName == "W04 durezo end 2") {
        // The delayed call checks this copy, since the cat may be gone when it runs.
        const engine::Ref<CopyCatForShow> walker = copyCat;
        TweenExt::After(this, WALK_DELAY, [walker] {
            if (CopyCatForShow* live = walker.Get())
                live->TweenWalk();
        });
    }
}
