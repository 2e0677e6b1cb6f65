/*
 * Checks how one arbiter component turns the static slow-motion flags into the engine's time
 * scale. Features set flags or call helpers such as TimePause, and each frame the arbiter picks
 * the scale of the strongest: the pause at 0, then the hit stop at 0.01, then the swap, then the
 * accessibility scale, and 1 when none is set. Game events switch the arbiter off and on or clear
 * flags. The flags are static and outlive an arbiter, so the tests also cover duplicates,
 * destruction and scene changes.
 */
#include "game/services/SlowMotion.h"
#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/library/MDEvent.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "engine/input/ScriptedInputBackend.h"
#include "game/characters/ZuriInputManager.h"
#include "game/flow/dialog/DialogEntrySet.h"
#include "game/services/GameSettings.h"
#include "game/services/SlowMotionToggleHandler.h"
#include "support/EngineTest.h"

#include <cmath>
#include <functional>
#include <span>

using engine::GameObject;
using engine::Time;

namespace {

// Counts the toggle events and notes the accessibility flag each one saw.
class ToggleProbe : public engine::EventListener {
public:
    // Gets one entry for each toggle event, so its size counts the events and its values show
    // whether the flag had changed before the event was sent.
    std::vector<bool> seen;
    void OnToggle() { seen.push_back(SlowMotion::InA11ySlowMotion); }
    void OnDialog() { dialogSawA11y = SlowMotion::InA11ySlowMotion; }
    // Starts true so that a dialog event that never arrives looks like one that saw the flag still
    // set.
    bool dialogSawA11y = true;

protected:
    const engine::ListenerTable& Listeners() const override {
        static const engine::ListenerTable table{
            engine::On<&ToggleProbe::OnToggle>("OnToggle", {GameEvent::SlowMotionToggle}),
            engine::On<&ToggleProbe::OnDialog>("OnDialog", {GameEvent::ShowDialog}, 1),
        };
        return table;
    }
};

class SlowMotionTest : public engine::testing::EngineTest {
protected:
    SlowMotion* MakeArbiter() { return GameObject::Create("Slow Motion")->AddComponent<SlowMotion>(); }
    ToggleProbe* MakeProbe() { return GameObject::Create("Probe")->AddComponent<ToggleProbe>(); }
};

// One frame of a timeline: what the features do before the arbiter runs, and the time scale after it.
struct Frame {
    // Runs before the frame is stepped, as a feature would that sets its flags ahead of the
    // arbiter.
    std::function<void()> before;
    // Compared exactly, since the arbiter assigns its scales directly and does not blend towards
    // them.
    float scale;
};

struct Timeline {
    const char* name;
    std::vector<Frame> frames;
};

void Nothing() {}

TEST_F(SlowMotionTest, FlagsBecomeTheTimeScaleInTheFixedOrderEachFrame) {
    using S = SlowMotion;
    // Shared by several timelines. The scale 0.45 differs from the swap's 0.1 and 0.4, so a result
    // shows which rule chose it.
    auto a11y = [] {
        S::A11yScale = 0.45f;
        S::InA11ySlowMotion = true;
    };
    // 0.2 s from now: the frame whose unscaled time passes the deadline (13 frames on) still has 0.01.
    std::vector<Frame> hitStop;
    // At 1/64 s a frame, 0.2 s is 12.8 frames, so the 13th frame is the first past the deadline.
    // It still writes 0.01 and only then ends the hit stop. This entry and the twelve below make
    // those 13 frames.
    hitStop.push_back({[] { S::TimePause(0.2f); }, 0.01f});
    for (int i = 0; i < 12; ++i)
        hitStop.push_back({Nothing, 0.01f});
    // Copied before the closing entry is added, because the two timelines end differently: at 0.45
    // when accessibility is on underneath, and at 1 otherwise.
    std::vector<Frame> hitStopInA11y = hitStop;
    hitStopInA11y.insert(hitStopInA11y.begin(), {a11y, 0.45f});
    hitStopInA11y.push_back({Nothing, 0.45f});
    hitStop.push_back({Nothing, 1.0f});

    // Each entry's scale is what remains after its frame. In the first timeline a scale of 0.3 set
    // from outside lasts only until the arbiter runs and writes 1 again.
    const Timeline timelines[] = {
        {"nothing set", {{Nothing, 1.0f}, {[] { Time::SetTimeScale(0.3f); }, 1.0f}}},
        {"accessibility", {{a11y, 0.45f}, {Nothing, 0.45f}, {[] { S::InA11ySlowMotion = false; }, 1.0f}}},
        {"swap, recovered without accessibility",
         {{[] { S::InSwapSlowMotion = true; }, 0.1f},
          {[] { S::ToggleSwapRecover(); }, 0.4f},
          {Nothing, 0.4f},
          {[] { S::InSwapSlowMotion = false; }, 1.0f},
          {[] { S::ToggleSwapRecover(); }, 1.0f}}},
        {"swap during accessibility: the recover scale lasts one frame",
         {{a11y, 0.45f},
          {[] { S::InSwapSlowMotion = true; }, 0.1f},
          {Nothing, 0.1f},
          {[] {
               S::ToggleSwapRecover();
               // Has to be checked before the frame is stepped: with accessibility on, the
               // arbiter's next run puts the scale back to 0.1.
               EXPECT_EQ(Time::timeScale(), 0.4f) << "at once";
           },
           0.1f}}},
        {"swap with an accessibility scale of 0.4 keeps 0.4",
         {{[] {
               // All flags are set in one frame. When the accessibility scale equals the swap's
               // recover scale of 0.4, the arbiter leaves it there and does not drop to 0.1.
               S::A11yScale = 0.4f;
               S::InA11ySlowMotion = true;
               S::InSwapSlowMotion = true;
           },
           0.4f}}},
        {"hit stop", hitStop},
        {"hit stop during accessibility", hitStopInA11y},
        {"pause over hit stop over swap",
         {{[] {
               // All three are set together and then removed from the strongest down, so the scale
               // steps from 0 to 0.01 to 0.1. The hit stop lasts 1 s, or 64 frames, and cannot run
               // out on its own here.
               S::InSwapSlowMotion = true;
               S::TimePause(1.0f);
               S::InTimePause = true;
           },
           0.0f},
          {[] { S::InTimePause = false; }, 0.01f},
          {[] { S::InFrameSlowMotion = false; }, 0.1f}}},
        {"switched off: no step runs",
         {{[] { S::InSwapSlowMotion = true; }, 0.1f},
          {[] {
               // While switched off the arbiter writes nothing: the scale stays at 0.1 although
               // the swap has ended and a pause is set. The pause takes effect in the first frame
               // after it is switched on.
               S::AbilityPermitted = false;
               S::InSwapSlowMotion = false;
               S::InTimePause = true;
           },
           0.1f},
          {[] { S::AbilityPermitted = true; }, 0.0f}}},
        {"hit stop does not end while switched off",
         {{[] { S::TimePause(0.0f); }, 0.01f},
          {[] {
               // A hit stop of zero length still gets one frame at 0.01. Switched off, the arbiter
               // does not check the deadline, so the flag stays set, and after switching on one
               // more frame at 0.01 passes before the scale returns to 1.
               S::TimePause(0.0f);
               S::AbilityPermitted = false;
           },
           0.01f},
          {Nothing, 0.01f},
          {[] { EXPECT_TRUE(S::InFrameSlowMotion); }, 0.01f},
          {[] { S::AbilityPermitted = true; }, 0.01f},
          {Nothing, 1.0f}}},
    };
    for (const Timeline& timeline : timelines) {
        SCOPED_TRACE(timeline.name);
        // The flags are static and would carry over from one timeline to the next, as would the
        // time scale set below.
        engine::StaticReset::RunAll();
        Time::SetTimeScale(1.0f);
        SlowMotion* arbiter = MakeArbiter();
        // Lets the arbiter start before the first entry, so that each entry stands for exactly one
        // of its updates.
        StepFrames(1);
        for (size_t i = 0; i < timeline.frames.size(); ++i) {
            timeline.frames[i].before();
            StepFrames(1);
            EXPECT_EQ(Time::timeScale(), timeline.frames[i].scale) << "frame " << i;
        }
        // The old arbiter has to be gone at once, or the next one would find it registered and
        // remove itself as a duplicate.
        engine::DestroyImmediate(arbiter->gameObject());
    }
}

TEST_F(SlowMotionTest, HandlersSwitchTheArbiterOffAndOn) {
    MakeArbiter();
    ToggleProbe* probe = MakeProbe();
    StepFrames(1);

    struct Case {
        const char* name;
        std::function<void()> send;
    };
    // Events that must switch the arbiter off and clear the accessibility, swap and hit-stop
    // flags. Opening the in-game menu belongs here only when it does not pause.
    const Case resets[] = {
        {"KillPlayer", [] { GameUtil::Dispatch(nullptr, GameEvent::KillPlayer); }},
        {"ResetPlayer", [] { GameUtil::Dispatch(nullptr, GameEvent::ResetPlayer); }},
        {"LDEvent.ExitPlayLevel", [] { GameUtil::Dispatch(nullptr, LDEvent::ExitPlayLevel); }},
        {"MDEvent.ExitPlayLevel", [] { GameUtil::Dispatch(nullptr, MDEvent::ExitPlayLevel); }},
        {"ShowInGameMenu without pause",
         [] { GameUtil::Dispatch(nullptr, GameEvent::ShowInGameMenu, false); }},
    };
    // Events that must switch the arbiter on again and end a pause. Each of the six is tried after
    // each of the five resets.
    const Case respawns[] = {
        {"RespawnPlayer", [] { GameUtil::Dispatch(nullptr, GameEvent::RespawnPlayer); }},
        {"HideInGameMenu", [] { GameUtil::Dispatch(nullptr, GameEvent::HideInGameMenu); }},
        {"RecoverTimePause", [] { GameUtil::Dispatch(nullptr, GameEvent::RecoverTimePause); }},
        {"LDEvent.PlayLevel", [] { GameUtil::Dispatch(nullptr, LDEvent::PlayLevel); }},
        {"MDEvent.PlayLevel", [] { GameUtil::Dispatch(nullptr, MDEvent::PlayLevel); }},
        {"MDEvent.PlayNextLevel", [] { GameUtil::Dispatch(nullptr, MDEvent::PlayNextLevel); }},
    };
    for (const Case& reset : resets) {
        SCOPED_TRACE(reset.name);
        SlowMotion::InA11ySlowMotion = SlowMotion::InSwapSlowMotion = true;
        SlowMotion::TimePause(5.0f);
        SlowMotion::InTimePause = true;
        StepFrames(1);
        // Proves that the clock really stood still before the reset, so the 1 expected below is
        // the reset's doing.
        ASSERT_EQ(Time::timeScale(), 0.0f);
        // The pause flag is taken away first, because a reset does not clear it, as the second
        // sending below shows.
        SlowMotion::InTimePause = false;
        reset.send();
        EXPECT_FALSE(SlowMotion::AbilityPermitted);
        EXPECT_FALSE(SlowMotion::InA11ySlowMotion || SlowMotion::InSwapSlowMotion ||
                     SlowMotion::InFrameSlowMotion);
        // No frame has been stepped since the event, so the handler itself restored the scale. It
        // has to, as a switched-off arbiter no longer writes one.
        EXPECT_EQ(Time::timeScale(), 1.0f);
        SlowMotion::InTimePause = true;
        reset.send();
        EXPECT_TRUE(SlowMotion::InTimePause) << "a reset leaves the pause flag";
        SlowMotion::InTimePause = false;
        // A flag set while the arbiter is off must have no effect on the clock.
        SlowMotion::InSwapSlowMotion = true;
        StepFrames(1);
        EXPECT_EQ(Time::timeScale(), 1.0f) << "switched off";
        SlowMotion::InSwapSlowMotion = false;
        for (const Case& respawn : respawns) {
            SCOPED_TRACE(respawn.name);
            // Both values are set to the opposite of what is expected, so each respawn event has
            // to do the whole work alone.
            SlowMotion::AbilityPermitted = false;
            SlowMotion::InTimePause = true;
            respawn.send();
            EXPECT_TRUE(SlowMotion::AbilityPermitted);
            EXPECT_FALSE(SlowMotion::InTimePause);
        }
    }

    // The pause menu: 0 at once and accessibility off; hidden, the clock runs again a frame later.
    SlowMotion::InA11ySlowMotion = true;
    // With pausing on, the menu stops the clock inside the event itself, before another frame can
    // pass.
    GameUtil::Dispatch(nullptr, GameEvent::ShowInGameMenu, true);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(SlowMotion::InA11ySlowMotion);
    EXPECT_TRUE(SlowMotion::InTimePause);
    StepFrames(2);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    GameUtil::Dispatch(nullptr, GameEvent::HideInGameMenu);
    // Hiding the menu only clears the flag. The scale stays 0 until the arbiter's next update
    // writes 1.
    EXPECT_EQ(Time::timeScale(), 0.0f);
    StepFrames(1);
    EXPECT_EQ(Time::timeScale(), 1.0f);

    // Only a dialog ends the accessibility slow motion, before priority 1 hears of it.
    for (DialogType type :
         {DialogType::Unknown, DialogType::Hint, DialogType::Instruction, DialogType::Dialog}) {
        SCOPED_TRACE(static_cast<int>(type));
        SlowMotion::InA11ySlowMotion = true;
        probe->seen.clear();
        DialogEntrySet entrySet;
        entrySet.type = type;
        GameUtil::Dispatch(nullptr, GameEvent::ShowDialog, &entrySet);
        const bool dialog = type == DialogType::Dialog;
        EXPECT_EQ(SlowMotion::InA11ySlowMotion, !dialog);
        EXPECT_EQ(probe->dialogSawA11y, !dialog);
        // A dialog sends one toggle event, and the flag is already false when it arrives. The
        // other types leave the flag alone and send none.
        EXPECT_EQ(probe->seen, dialog ? std::vector<bool>{false} : std::vector<bool>{});
    }
}

TEST_F(SlowMotionTest, TheAccessibilityButtonTogglesOnlyWhenAllowedAndSwitchedOnInTheSettings) {
    GameObject::Create("Input")->AddComponent<ZuriInputManager>();
    MakeArbiter();
    ToggleProbe* probe = MakeProbe();
    GameSettings::instance();
    SlowMotion::A11yScale = 0.3f;
    engine::input::ScriptedInputBackend script;
    // A press every four frames; each case gets one.
    for (int frame = 4; frame < 60; frame += 4) {
        script.Key(frame, "Left Shift", true);
        script.Key(frame + 1, "Left Shift", false);
    }
    // Two frames let the arbiter start and take its input, and move the key presses away from the
    // edges of the four-frame cases.
    StepFrames(2);
    ASSERT_TRUE(SlowMotion::instance->input) << "taken when it starts";

    struct Case {
        const char* name;
        bool settingOn;
        bool allowed;
        bool permitted;
        bool toggles;
    };
    // One condition at a time is missing between two cases that have all three, so each is shown
    // to block the button by itself.
    const Case cases[] = {
        {"setting off", false, true, true, false},       {"all three", true, true, true, true},
        {"input not allowed", true, false, true, false}, {"switched off", true, true, false, false},
        {"all three again", true, true, true, true},
    };
    // Carries over from case to case, since a blocked press must leave the state as it was. It
    // runs false, true, true, true, false.
    bool expected = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameSettings::instance()->SlowMotionToggle = c.settingOn;
        SlowMotion::AllowInputA11ySlowMotion = c.allowed;
        SlowMotion::AbilityPermitted = c.permitted;
        probe->seen.clear();
        StepFrames(4);
        if (c.toggles)
            expected = !expected;
        EXPECT_EQ(SlowMotion::InA11ySlowMotion, expected);
        EXPECT_EQ(probe->seen.size(), c.toggles ? 1u : 0u);
        // A switched-off arbiter does not update the scale, so there is nothing to compare in that
        // case.
        if (c.permitted) {
            EXPECT_EQ(Time::timeScale(), expected ? 0.3f : 1.0f);
        }
    }
}

TEST_F(SlowMotionTest, OneArbiterIsRegisteredAndHitStopsNeedIt) {
    // Without an arbiter nothing could end the hit stop again, so the call is ignored.
    SlowMotion::TimePause(1.0f);
    EXPECT_FALSE(SlowMotion::InFrameSlowMotion) << "no arbiter";
    SlowMotion* first = MakeArbiter();
    EXPECT_EQ(SlowMotion::instance.Get(), first);
    // The second arbiter does not take over the registration when it is added, although it only
    // removes itself a frame later.
    SlowMotion* second = MakeArbiter();
    GameObject* secondObject = second->gameObject();
    EXPECT_EQ(SlowMotion::instance.Get(), first);
    ToggleProbe* probe = MakeProbe();
    SlowMotion::InA11ySlowMotion = true;
    DialogEntrySet dialog;
    dialog.type = DialogType::Dialog;
    GameUtil::Dispatch(nullptr, GameEvent::ShowDialog, &dialog);
    // Sent before the duplicate has gone. One toggle event shows that the dialog was handled once.
    EXPECT_EQ(probe->seen.size(), 1u) << "the duplicate, until it goes, handles nothing";
    StepFrames(1);
    EXPECT_EQ(secondObject->GetComponent<SlowMotion>(), nullptr) << "the second removed itself";
    EXPECT_FALSE(secondObject->removed()) << "and only itself";

    // Done after the duplicate's removal, to show that its end cleared neither the flags nor the
    // first arbiter's registration.
    SlowMotion::InSwapSlowMotion = true;
    StepFrames(1);
    EXPECT_EQ(Time::timeScale(), 0.1f);
    EXPECT_TRUE(SlowMotion::InSwapSlowMotion) << "a removed duplicate clears nothing";
    SlowMotion::TimePause(0.5f);
    // The deadline is in unscaled time, because time at a scale of 0.01 would stretch the half
    // second to 50 s.
    EXPECT_FLOAT_EQ(first->timePauseRecoverTime, Time::unscaledTime() + 0.5f);
}

TEST_F(SlowMotionTest, AnArbiterDestroyedMidSwapLeavesTheNextSceneAtOne) {
    // The arbiter is made by the scene itself, so loading the next scene in its place destroys it.
    RegisterScene("Level",
                  [](engine::Scene&) { GameObject::Create("Slow Motion")->AddComponent<SlowMotion>(); });
    RegisterScene("Next", [](engine::Scene&) {});
    LoadSceneNow("Level", engine::LoadSceneMode::Single);
    StepFrames(1);
    SlowMotion::A11yScale = 0.6f;
    SlowMotion::AllowInputA11ySlowMotion = false;
    SlowMotion::InA11ySlowMotion = true;
    SlowMotion::InSwapSlowMotion = true;
    // Ten seconds is far longer than the few frames stepped here, so the cleared flag below comes
    // from the arbiter's end and not from the deadline.
    SlowMotion::TimePause(10.0f);
    StepFrames(1);
    ASSERT_EQ(Time::timeScale(), 0.01f);
    // Set without stepping a frame, so all the flags are on at the moment the scene changes.
    SlowMotion::InTimePause = true;

    LoadSceneNow("Next", engine::LoadSceneMode::Single);
    StepFrames(2);
    EXPECT_FALSE(SlowMotion::instance);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // The momentary states end with the arbiter, while the accessibility flag, its scale and the
    // input permission checked below live on into the next scene.
    EXPECT_FALSE(SlowMotion::InSwapSlowMotion || SlowMotion::InFrameSlowMotion || SlowMotion::InTimePause);
    EXPECT_TRUE(SlowMotion::InA11ySlowMotion);
    EXPECT_FALSE(SlowMotion::AllowInputA11ySlowMotion);
    EXPECT_EQ(SlowMotion::A11yScale, 0.6f);
    // Nothing registered: a hit stop is ignored, and the next arbiter registers itself.
    SlowMotion::TimePause(1.0f);
    EXPECT_FALSE(SlowMotion::InFrameSlowMotion);
    SlowMotion* next = MakeArbiter();
    EXPECT_EQ(SlowMotion::instance.Get(), next);
}

TEST_F(SlowMotionTest, SliderValuesRoundToCentsWithHalvesToEven) {
    struct Case {
        float slider;
        float scale;
    };
    // The slider's 0 to 100 maps onto 0.1 to 0.8, so 50 gives 0.1 + 0.7 * 0.5 = 0.45. Exact halves
    // go to the even cent: 75 gives 0.625 and becomes 0.62, while 25 gives 0.275 and becomes 0.28.
    // Values outside the range are clamped, and NaN gives the lowest scale.
    const Case cases[] = {{50, 0.45f},      {75, 0.62f}, {35, 0.34f}, {25, 0.28f},           {0, 0.1f},
                          {-5, 0.1f},       {100, 0.8f}, {250, 0.8f}, {std::nanf(""), 0.1f}, {INFINITY, 0.8f},
                          {-INFINITY, 0.1f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slider);
        SlowMotion::SetBySliderValue(c.slider);
        EXPECT_EQ(SlowMotion::A11yScale, c.scale);
    }
    // The way back from scale to slider. Scales beyond the ends are clamped too, so 0.05 reads as
    // 0 and 0.9 as 100.
    const Case readings[] = {{50, 0.45f}, {0, 0.1f}, {100, 0.8f}, {0, 0.05f}, {100, 0.9f}};
    for (const Case& c : readings) {
        SCOPED_TRACE(c.scale);
        SlowMotion::A11yScale = c.scale;
        // Dividing by the range in floating point is not exact, so a small tolerance is needed
        // here, unlike for the rounded scales above.
        EXPECT_NEAR(SlowMotion::GetSliderValue(), c.slider, 1e-4);
    }
}

TEST_F(SlowMotionTest, TheToggleButtonShowsTheAccessibilityState) {
    auto* image = GameObject::Create("Button")->AddComponent<engine::ui::Image>();
    auto* handler = GameObject::Create("Toggle")->AddComponent<SlowMotionToggleHandler>();
    handler->slowMotionButton = image;
    // Two separate sprite objects are enough, because the check compares pointers and not
    // pictures.
    handler->slowMotionOnSprite = std::make_shared<engine::Sprite>();
    handler->slowMotionOffSprite = std::make_shared<engine::Sprite>();
    // Goes on, off and on again, so both changes are seen. The image is updated during the event
    // itself, with no frame stepped in between.
    for (bool on : {true, false, true}) {
        SlowMotion::InA11ySlowMotion = on;
        GameUtil::Dispatch(nullptr, GameEvent::SlowMotionToggle);
        EXPECT_EQ(image->sprite, on ? handler->slowMotionOnSprite : handler->slowMotionOffSprite);
    }
}

} // namespace
