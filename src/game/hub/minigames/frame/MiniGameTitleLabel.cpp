/*
 * Ties the round-start event to an alpha tween on the object's own canvas group and leaves the
 * deactivation to the tween's completion.
 */
#include "game/hub/minigames/frame/MiniGameTitleLabel.h"

#include "Drumel.Common/GameEvent.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "tween/TweenExt.h"

const engine::ListenerTable& MiniGameTitleLabel::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&MiniGameTitleLabel::OnMiniGameStart>("OnMiniGameStart", {GameEvent::MiniGameStart}),
    };
    return table;
}

void MiniGameTitleLabel::OnMiniGameStart() {
    auto* group = GetComponent<engine::ui::CanvasGroup>();
    if (!group)
        return;
    // The completion runs later, when the object may already be gone, so it checks a Ref rather
    // than keeping a bare pointer.
    engine::Ref<engine::GameObject> self(gameObject());
    TweenExt::setTweenId(TweenExt::TweenAlpha(group, 0, kFadeTime).SetOnComplete([self] {
        if (engine::GameObject* object = self.Get())
            object->SetActive(false);
    }),
                         fadeTween_);
}
