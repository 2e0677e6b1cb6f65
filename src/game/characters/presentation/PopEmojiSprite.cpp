/*
 * Runs one bubble from pop to removal. Show is a coroutine that scales the visual child in, waits,
 * scales it out and destroys the whole object, while LateUpdate separately moves the root, so
 * motion and scaling do not disturb each other when a visual root is set.
 */
#include "game/characters/presentation/PopEmojiSprite.h"

#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/GameStats.h"
#include "tween/TweenExt.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

void PopEmojiSprite::LateUpdate() {
    // Once the target is gone the bubble stays at its last point until its time is up.
    if (data.shouldFollow && data.followTarget)
        Place(FollowPoint(data));
}

void PopEmojiSprite::Place(engine::Vector3 screenPoint) {
    if (auto* rect = gameObject()->GetComponent<engine::ui::RectTransform>())
        rect->anchoredPosition = {screenPoint.x, screenPoint.y};
    else
        transform()->SetPosition(screenPoint);
}

engine::Vector3 PopEmojiSprite::FollowPoint(const PopEmojiData& data) {
    const engine::Transform* target = data.followTarget.Get();
    if (!target)
        return data.screenPos;
    engine::Vector3 offset = data.worldOffset;
    // In the mirrored view an offset of (1, 1, 0) becomes (-1, 1, 0), which the flip puts back on
    // the right.
    if (GameStats::IsMirrorX)
        offset.x = -offset.x;
    return GameUtil::WorldToScreenPoint(target->position() + offset, GameStats::IsMirrorX);
}

engine::Task<void> PopEmojiSprite::Show() {
    engine::Transform* root = visualRoot ? visualRoot.Get() : transform();
    root->SetLocalScale(engine::Vector3::zero());
    TweenExt::TweenScale(root, engine::Vector3::one(), showTime)
        .SetEase(engine::Easing::OutBack)
        .SetOvershoot(2)
        .SetIgnoreTimeScale();
    const engine::CancellationToken token = destroyToken();
    // The object can be destroyed during either wait, so after each one the component is reached
    // through this reference and not through this.
    engine::Ref<PopEmojiSprite> self = this;
    // The wait includes the pop-in: 1.5 + 0.5 gives 2 seconds, then 0.3 to shrink, 2.3 in all.
    co_await GameUtil::TaskDelay(data.duration + showTime, token);
    PopEmojiSprite* owner = self.Get();
    if (!owner)
        co_return;
    engine::Transform* shown = owner->visualRoot ? owner->visualRoot.Get() : owner->transform();
    TweenExt::TweenScale(shown, engine::Vector3::zero(), owner->hideTime)
        .SetEase(engine::Easing::InCubic)
        .SetIgnoreTimeScale();
    co_await GameUtil::TaskDelay(owner->hideTime, token);
    if (PopEmojiSprite* done = self.Get())
        engine::Destroy(done->gameObject());
}
