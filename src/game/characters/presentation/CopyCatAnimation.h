#pragma once
// The copy cat's reactions while it hunts the toast: animator triggers, an action emoji over it and
// the reaction sounds. With the action emoji muted, its first locate of the run announces the copy
// cat instead.

#include "tween/TweenID.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class Animator;
class Transform;
} // namespace engine

class CopyCatAnimation : public engine::Behaviour {
public:
    static constexpr const char* LOCATE_TOAST = "Locate Toast";
    static constexpr const char* FIND_TOAST = "Find Toast";
    static constexpr const char* STOP_WALKING = "Stop Walking";

    engine::Ref<engine::Animator> mainAnimator;
    int locateToastEmojiIndex = 0;
    int findToastEmojiIndex = 1;
    int killEmojiIndex = 5;
    std::string sfxShowEmoji = "Play_sfx_durezo_show_reaction";
    std::string sfxRecycle = "Play_sfx_durezo_recycle";
    bool showActionEmoji = true;
    // For the whole run: cleared by the first announcement.
    static inline bool ShouldCheckShowUpEvent = true;
    TweenID muteTween;

    void Awake() override;
    void TriggerLocateToast();
    void TriggerFindToast();
    void TriggerStopWalking();
    void ClearEmoji();
    void PlayKill();
    void MuteEmojiForAWhile(float seconds);

private:
    // The copy cat's emoji follows the character, whose transform the follow ability clears.
    engine::Transform* Target() const;
    void SetTrigger(const char* name);
    void Emoji(int index, float seconds, const std::string& sound);
};
