#pragma once
// What the toast launchers (toasters, slots, the wall passer) share: the squash-and-stretch recover of
// their visual, the timers of their tweens tied to the sequence token, and holding the toast on an
// anchor. Every wait is a timer of a tween's time plus delay, so a cancelled token ends the show even
// when the tween itself has been replaced.

#include "DrumelRunTime/StretchTween.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Waits.h"
#include "engine/tween/Tween.h"
#include "tween/TweenID.h"

class PlayerToast;
class ToastCharacterSpeedlaunch;
class ZuriInputManager;
namespace engine {
class Transform;
}

struct LauncherShow {
    LauncherShow() = delete;

    static constexpr float kStretch = 1.7f;
    static constexpr float kRecoverDelay = 0.1f;
    static constexpr float kRecoverOvershoot = 4;

    // The rest scale back after 0.1 s, ease out elastic.
    static engine::Tween& StretchRecover(StretchTween& stretch, TweenID& handle, float time);
    // The timer of the tween (its time plus delay) on the token.
    static engine::DelayAwaiter Await(const engine::Tween& tween, engine::CancellationToken token);
    // A tween's time plus delay, read before another tween may move the table it lives in.
    static float Length(const engine::Tween& tween) { return tween.time() + tween.delay(); }
    // The timer of the longer of two tweens' lengths: awaiting both is awaiting the longer.
    static engine::DelayAwaiter AwaitBoth(float a, float b, engine::CancellationToken token);
    // The toast on the anchor with local position zero and identity rotation.
    static void HoldOn(PlayerToast& toast, engine::Transform* anchor);
    static ToastCharacterSpeedlaunch* SpeedLaunch(PlayerToast& toast);
    // The toast's input manager when it is the game's.
    static ZuriInputManager* InputOf(PlayerToast& toast);
};
