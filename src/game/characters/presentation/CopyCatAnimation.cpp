/*
 * Turns the copy cat's hunting moments into an animator trigger plus, while showActionEmoji is on,
 * an emoji and a sound. MuteEmojiForAWhile switches that flag off and a delayed callback switches
 * it on again; a locate during the mute can send the show-up event instead.
 */
#include "game/characters/presentation/CopyCatAnimation.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "game/characters/presentation/PopEmoji.h"
#include "game/services/VeskSFXUtil.h"
#include "tween/TweenExt.h"

#include "engine/core/GameObject.h"
#include "engine/platformer/Character.h"
#include "engine/render/Animator.h"

void CopyCatAnimation::Awake() {
    if (!mainAnimator)
        mainAnimator = gameObject()->GetComponentInChildren<engine::Animator>(true);
}

// Falls back to its own transform when no parent holds a character.
engine::Transform* CopyCatAnimation::Target() const {
    const auto* character = GetComponentInParent<engine::platformer::Character>(true);
    return character ? character->transform() : transform();
}

void CopyCatAnimation::SetTrigger(const char* name) {
    if (engine::Animator* animator = mainAnimator.Get())
        animator->SetTrigger(name);
}

void CopyCatAnimation::Emoji(int index, float seconds, const std::string& sound) {
    PopEmoji::CharacterFollowShow(Target(), index, seconds);
    VeskSFXUtil::PlaySFX(this, sound);
}

void CopyCatAnimation::TriggerLocateToast() {
    SetTrigger(LOCATE_TOAST);
    if (showActionEmoji) {
        Emoji(locateToastEmojiIndex, 0.5f, sfxShowEmoji);
    } else if (ShouldCheckShowUpEvent) {
        // Cleared before the dispatch, so a listener that leads back here can't announce twice.
        // The flag is static, so one copy cat's announcement counts for all of them.
        ShouldCheckShowUpEvent = false;
        GameUtil::Dispatch(this, GameEvent::CopyCatShowUp);
    }
}

void CopyCatAnimation::TriggerFindToast() {
    SetTrigger(FIND_TOAST);
    if (showActionEmoji)
        Emoji(findToastEmojiIndex, 0.25f, sfxShowEmoji);
}

// Uses the same trigger as TriggerStopWalking; the emoji and the recycle sound set it apart.
void CopyCatAnimation::PlayKill() {
    SetTrigger(STOP_WALKING);
    if (showActionEmoji)
        Emoji(killEmojiIndex, 1.5f, sfxRecycle);
}

void CopyCatAnimation::TriggerStopWalking() {
    SetTrigger(STOP_WALKING);
}

void CopyCatAnimation::ClearEmoji() {
    PopEmoji::Clear(Target());
}

void CopyCatAnimation::MuteEmojiForAWhile(float seconds) {
    showActionEmoji = false;
    TweenExt::setTweenId(TweenExt::After(this, seconds, [this] { showActionEmoji = true; }), muteTween);
}
