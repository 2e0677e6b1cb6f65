#pragma once
// The one writer of the engine's time scale while a level runs: features raise and clear the static
// flags, and the registered arbiter turns them into a time scale once per frame, in a fixed order.

#include "engine/core/Object.h"
#include "engine/events/EventListener.h"

struct DialogEntrySet;
class ZuriInputManager;

class SlowMotion : public engine::EventListener {
public:
    // After the characters, the level bounds and anything else that starts a hit stop in its update,
    // so that the stop applies in its own frame; before the flows that read the restart and pause keys.
    static constexpr int ExecutionOrder = 500;

    static constexpr float SWAP_SCALE = 0.1f;
    static constexpr float SWAP_RECOVER_SCALE = 0.4f;
    static constexpr float FRAME_SCALE = 0.01f;
    static constexpr float A11yScaleMin = 0.1f;
    static constexpr float A11yScaleMax = 0.8f;

    // Start values and the reset between runs sit with the definitions, so that whoever touches a flag
    // links them too. The registered arbiter; reads as none once it is destroyed.
    static engine::Ref<SlowMotion> instance;
    static bool InA11ySlowMotion;
    // Hub flows and mini-games clear it while they run.
    static bool AllowInputA11ySlowMotion;
    static bool InSwapSlowMotion;
    static bool InFrameSlowMotion;
    static bool InTimePause;
    // Off from a kill or reset until the next respawn: no step runs.
    static bool AbilityPermitted;
    // The settings keep it within 0.1 to 0.8.
    static float A11yScale;

    engine::Ref<ZuriInputManager> input;
    // Unscaled time at which the frame slow motion ends.
    float timePauseRecoverTime = 0.1f;

    bool inA11ySlowMotion() const { return InA11ySlowMotion; }
    bool inSwapSlowMotion() const { return InSwapSlowMotion; }
    bool inFrameSlowMotion() const { return InFrameSlowMotion; }
    bool inTimePause() const { return InTimePause; }

    // A hit stop of that many seconds of unscaled time; ignored without a registered arbiter.
    static void TimePause(float duration);
    // While the swap runs: 0.4 at once, which the arbiter keeps unless the accessibility scale moves it.
    static void ToggleSwapRecover();
    // 0..100.
    static float GetSliderValue();
    // Rounded to two decimals, halves to even; NaN counts as 0.
    static void SetBySliderValue(float sliderValue);

    void Awake() override;
    void Start() override;
    void Update() override;
    // A registered arbiter that goes takes the swap, hit-stop and pause flags with it and leaves the
    // time scale at 1: no other arbiter would set it back in the next scene.
    void OnDestroy() override;

    void OnResetTime();
    // The entry set travels by pointer; only dialogs (not hints or instructions) end the slow motion.
    void OnShowDialog(DialogEntrySet* entrySet);
    void OnShowInGameMenu(bool shouldPauseTime);
    void OnRespawnPlayer();

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    bool registered() const { return instance.Get() == this; }
};
