/*
 * Chooses the engine's time scale from static flags. Update applies them in sequence, so a later
 * one overrides an earlier one: accessibility, swap, hit stop, pause; with none set the scale
 * returns to 1. Event handlers change the flags, and some write the scale themselves, because
 * Update does nothing while AbilityPermitted is off. Only the object held in `instance` acts on
 * frames and events.
 */
#include "game/services/SlowMotion.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/library/MDEvent.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "game/characters/ZuriInputManager.h"
#include "game/flow/dialog/DialogEntrySet.h"
#include "game/services/GameSettings.h"

#include <algorithm>
#include <cmath>

using engine::Time;

engine::Ref<SlowMotion> SlowMotion::instance;
bool SlowMotion::InA11ySlowMotion = false;
bool SlowMotion::AllowInputA11ySlowMotion = true;
bool SlowMotion::InSwapSlowMotion = false;
bool SlowMotion::InFrameSlowMotion = false;
bool SlowMotion::InTimePause = false;
bool SlowMotion::AbilityPermitted = true;
float SlowMotion::A11yScale = 0.1f;

namespace {

// These values repeat the definitions above; keep both in step, or a second run starts differently
// from the first.
const bool kReset = engine::StaticReset::Register([] {
    SlowMotion::instance = nullptr;
    SlowMotion::InA11ySlowMotion = false;
    SlowMotion::AllowInputA11ySlowMotion = true;
    SlowMotion::InSwapSlowMotion = false;
    SlowMotion::InFrameSlowMotion = false;
    SlowMotion::InTimePause = false;
    SlowMotion::AbilityPermitted = true;
    SlowMotion::A11yScale = 0.1f;
});

void SetScale(float scale) {
    Time::SetTimeScale(scale);
}

// Two decimals with halves to even, where a half is a decimal half: 0.625 and 0.345 are halves
// even though neither is exact in binary.
double RoundToCents(double value) {
    const double cents = value * 100.0;
    const double lower = std::floor(cents);
    // The tolerance catches halves that binary places slightly off. 0.345 gives about 34.5 with
    // lower 34, which is even, so 0.34; 0.375 gives 37.5 with lower 37, which is odd, so 0.38.
    if (std::abs(cents - (lower + 0.5)) < 1e-6)
        return (std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0) / 100.0;
    return std::nearbyint(cents) / 100.0;
}

} // namespace

// OnRespawnPlayer also answers the menu's closing, because opening the menu goes through
// OnResetTime and switches Update off; without that event a paused game would stay at scale 0.
const engine::ListenerTable& SlowMotion::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&SlowMotion::OnResetTime>("OnResetTime", {GameEvent::KillPlayer, GameEvent::ResetPlayer,
                                                             LDEvent::ExitPlayLevel, MDEvent::ExitPlayLevel}),
        engine::On<&SlowMotion::OnShowDialog>("OnShowDialog", {GameEvent::ShowDialog}, 2),
        engine::On<&SlowMotion::OnShowInGameMenu>("OnShowInGameMenu", {GameEvent::ShowInGameMenu}),
        engine::On<&SlowMotion::OnRespawnPlayer>("OnRespawnPlayer",
                                                 {GameEvent::RespawnPlayer, GameEvent::HideInGameMenu,
                                                  GameEvent::RecoverTimePause, LDEvent::PlayLevel,
                                                  MDEvent::PlayLevel, MDEvent::PlayNextLevel}),
    };
    return table;
}

void SlowMotion::Awake() {
    if (instance && !registered()) {
        engine::Destroy(this);
        return;
    }
    instance = this;
}

void SlowMotion::Start() {
    if (!registered())
        return;
    input = ZuriInputManager::GetInstance();
    // The flag is static, so a reset at the end of the previous level may have left it off.
    AbilityPermitted = true;
}

void SlowMotion::Update() {
    if (!registered() || !AbilityPermitted)
        return;
    if (input && input->ButtonA11ySlowMotionDown() && AllowInputA11ySlowMotion &&
        GameSettings::instance()->SlowMotionToggle) {
        // Flipped before the dispatch, since SlowMotionToggleHandler reads the flag when the event
        // arrives.
        InA11ySlowMotion = !InA11ySlowMotion;
        GameUtil::Dispatch(this, GameEvent::SlowMotionToggle);
    }
    if (InA11ySlowMotion && Time::timeScale() != A11yScale)
        SetScale(A11yScale);
    // Both swap scales are accepted so that the 0.4 from ToggleSwapRecover is not pulled back to
    // 0.1. An accessibility scale of 0.5 set just above does become 0.1 here.
    if (InSwapSlowMotion && Time::timeScale() != SWAP_SCALE && Time::timeScale() != SWAP_RECOVER_SCALE)
        SetScale(SWAP_SCALE);
    bool frameSlowMotionEnded = false;
    if (InFrameSlowMotion) {
        // A scale of 0 is left alone, so a hit stop does not lift a pause to 0.01.
        if (Time::timeScale() != 0.0f)
            SetScale(FRAME_SCALE);
        // Unscaled time is needed: measured in scaled time at 0.01, a stop of 0.1 seconds would
        // last 10.
        if (Time::unscaledTime() > timePauseRecoverTime) {
            InFrameSlowMotion = false;
            frameSlowMotionEnded = true;
        }
    }
    if (InTimePause && Time::timeScale() != 0.0f)
        SetScale(0.0f);
    // The frame in which a hit stop ends keeps its 0.01.
    if (!frameSlowMotionEnded && !InA11ySlowMotion && !InSwapSlowMotion && !InFrameSlowMotion &&
        !InTimePause && Time::timeScale() != 1.0f)
        SetScale(1.0f);
}

void SlowMotion::OnDestroy() {
    // A duplicate leaves here, so its destruction does not disturb the live arbiter's flags or
    // scale.
    if (instance.Identity() != this)
        return;
    instance = nullptr;
    InSwapSlowMotion = false;
    InFrameSlowMotion = false;
    InTimePause = false;
    SetScale(1.0f);
}

void SlowMotion::TimePause(float duration) {
    SlowMotion* arbiter = instance.Get();
    if (!arbiter)
        return;
    // Only the flag and end time are set; the next Update that runs lowers the scale. A second
    // call replaces the end time, so a shorter stop can cut a longer one short.
    InFrameSlowMotion = true;
    arbiter->timePauseRecoverTime = Time::unscaledTime() + duration;
}

void SlowMotion::ToggleSwapRecover() {
    if (InSwapSlowMotion)
        SetScale(SWAP_RECOVER_SCALE);
}

float SlowMotion::GetSliderValue() {
    return 100.0f * std::clamp((A11yScale - 0.1f) / 0.7f, 0.0f, 1.0f);
}

void SlowMotion::SetBySliderValue(float sliderValue) {
    // NaN is tested first because clamp would pass it through.
    const double fraction = std::isnan(sliderValue) ? 0.0 : std::clamp(double(sliderValue) / 100.0, 0.0, 1.0);
    const double scale = 0.1 + 0.7 * fraction;
    // Slider 50 gives 0.45. Slider 35 gives 0.345, stored as 0.34, which GetSliderValue reads back
    // as about 34.3.
    A11yScale = static_cast<float>(RoundToCents(scale));
}

void SlowMotion::OnResetTime() {
    if (!registered())
        return;
    AbilityPermitted = false;
    InA11ySlowMotion = false;
    InSwapSlowMotion = false;
    InFrameSlowMotion = false;
    // Written directly, because clearing AbilityPermitted has just stopped Update from doing it.
    SetScale(1.0f);
}

void SlowMotion::OnShowDialog(DialogEntrySet* entrySet) {
    if (!registered() || !entrySet || entrySet->type != DialogType::Dialog)
        return;
    InA11ySlowMotion = false;
    GameUtil::Dispatch(this, GameEvent::SlowMotionToggle);
}

void SlowMotion::OnShowInGameMenu(bool shouldPauseTime) {
    if (!registered())
        return;
    // Must come before the pause, since it sets the scale to 1.
    OnResetTime();
    if (shouldPauseTime) {
        InTimePause = true;
        SetScale(0.0f);
    }
}

void SlowMotion::OnRespawnPlayer() {
    if (!registered())
        return;
    // The scale is not touched; the next Update finds the pause gone and raises it to 1 if no
    // other flag is set.
    InTimePause = false;
    AbilityPermitted = true;
}
