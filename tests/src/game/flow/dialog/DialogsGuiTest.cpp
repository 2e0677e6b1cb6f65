/*
 * Plays sets of dialog entries through the dialog box and checks typing, ticks, waits and endings
 * to the frame. The cases send the same events as the game, step the clock, and then read the gui,
 * the box and an in-memory trace in which each line starts with its frame number. Time runs at 64
 * frames a second, so 0.5 s is 32 frames, and the expected frame counts depend on it. A set starts
 * within the ShowDialog dispatch, so its first effects carry the frame in which it was sent.
 */
#include "game/flow/dialog/DialogsGui.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/PlayTrace.h"
#include "engine/text/FontMetrics.h"
#include "engine/text/Localization.h"
#include "engine/text/SpriteSheet.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextReveal.h"
#include "game/flow/dialog/DialogBox.h"
#include "game/flow/dialog/DialogLayerPart.h"
#include "game/services/GameSettings.h"
#include "support/EngineTest.h"

#include <algorithm>
#include <fstream>
#include <string>

using engine::GameObject;

namespace {

// At 0.05 s per character and speed 3, a character takes 1/60 s, so thirty take half a second. A
// delay of -1 means that the line does not move on by itself.
DialogSingleEntry Line(std::string text, float delay = -1) {
    DialogSingleEntry entry;
    entry.entryType = DialogSingleEntryType::Text;
    entry.character = "Duvev";
    entry.showText = std::move(text);
    entry.delay = delay;
    entry.speed = 3;
    entry.secPerChar = 0.05f;
    return entry;
}

// Gives each kind just the payload its event carries, with values that the test of sent events
// looks for in the trace: emoji 3, offset (2, 1) and "open door".
DialogSingleEntry Other(DialogSingleEntryType kind, float delay = -1) {
    DialogSingleEntry entry;
    entry.entryType = kind;
    entry.character = "Duvev";
    entry.delay = delay;
    entry.emojiIndex =
        kind == DialogSingleEntryType::KittyEmoji || kind == DialogSingleEntryType::ZizeriEmoji ? 3 : -1;
    if (kind == DialogSingleEntryType::CameraLook)
        entry.cameraLookOffset = {2, 1};
    if (kind == DialogSingleEntryType::TriggerEvent)
        entry.triggerEvent = "open door";
    return entry;
}

// Exactly thirty characters, blanks and punctuation included; the expected frames and tick counts
// are worked out from that number, so a change of text must keep the length.
const std::string kThirty = "Wake up, kitty. The sun is up!";

class DialogsGuiTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const auto file = dataDir() / "terms.json";
        std::ofstream(file) << R"({"languages": ["English"], "terms": {}})";
        engine::Localization::Initialize(file);
        engine::Localization::SetLanguage("English");
        GameSettings::instance()->LanguageKey = "English";
        // Opened before the gui is built and closed in TearDown, so each test starts with its own
        // trace and counts no lines of another.
        engine::PlayTrace::OpenMemory();
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        gui = DialogLayerPart::Build(canvas);
        box = gui->dialogBox.Get();
        // Fixed metrics keep the layout independent of any real font.
        box->mainLabel->metrics = std::make_shared<engine::FixedMetrics>();
        StepFrames(1);
    }
    void TearDown() override {
        engine::PlayTrace::Close();
        EngineTest::TearDown();
    }

    // The set is a local passed by pointer, so it is gone once Show returns; whatever the gui
    // needs later it has to take during the dispatch.
    void Show(std::vector<DialogSingleEntry> entries, DialogType type = DialogType::Dialog, bool loop = false,
              bool continueByInput = true) {
        DialogEntrySet set;
        set.entries = std::move(entries);
        set.type = type;
        set.shouldLoop = loop;
        set.inputControlContinue = continueByInput;
        GameUtil::Dispatch(nullptr, GameEvent::ShowDialog, &set);
    }
    void Continue() { GameUtil::Dispatch(nullptr, GameEvent::ContinueDialog); }

    int64_t Frame() const { return engine::Time::frameCount(); }
    // The frames of the trace lines holding `what`, from `since` on.
    std::vector<int64_t> FramesOf(const std::string& what, int64_t since = 0) const {
        // Matches by substring, so a short pattern gathers several variants: "HideDialogEnd" finds
        // the endings with true and with false alike.
        std::vector<int64_t> frames;
        for (const std::string& line : engine::PlayTrace::Lines()) {
            if (line.find(what) == std::string::npos)
                continue;
            // The frame number is what stands before the first blank.
            const int64_t frame = std::stoll(line.substr(0, line.find(' ')));
            // The bound is inclusive: callers pass at + 1 to leave out what happened in frame at
            // itself.
            if (frame >= since)
                frames.push_back(frame);
        }
        return frames;
    }
    int Count(const std::string& what, int64_t since = 0) const { return int(FramesOf(what, since).size()); }
    bool PromptShown() const { return box->continueActionLabel->gameObject()->activeSelf(); }
    float Revealed() const { return box->reveal->progress; }

    // Both belong to the canvas built in SetUp; the fixture only points to them.
    DialogsGui* gui = nullptr;
    DialogBox* box = nullptr;
};

// Patterns for the trace: a tick sound, the end of typing, and the end of a set. The last leaves
// out the argument, so it counts normal and cut-off endings together.
constexpr const char* kTick = "sound Play_sfx_dialog_tick";
constexpr const char* kTyped = "event GameEvent.ShowDialogEnd";
constexpr const char* kEnd = "event GameEvent.HideDialogEnd";

TEST_F(DialogsGuiTest, AThirtyCharacterLineTypesInHalfASecondWithTenTicksThenShowsThePrompt) {
    const int64_t start = Frame();
    Show({Line(kThirty)});
    EXPECT_TRUE(gui->isShowing);
    EXPECT_FALSE(PromptShown());
    EXPECT_EQ(box->GetCharacterCount(), 30);
    // Halfway through the half second; the wide bounds allow for frame steps.
    StepSeconds(0.25);
    EXPECT_GT(Revealed(), 0.3f);
    EXPECT_LT(Revealed(), 0.7f);
    StepSeconds(1.0);
    // 0.5 s is 32 frames.
    EXPECT_EQ(FramesOf(kTyped, start), std::vector<int64_t>{start + 32});
    // Ticks follow the 0.05 s per character, not the speed: 0.5 s of typing gives 0.5 / 0.05 = 10.
    const std::vector<int64_t> ticks = FramesOf(kTick, start);
    ASSERT_EQ(ticks.size(), 10u);
    // The first after the start delay of 0.6 × 0.05 s and one interval: 0.08 s, in the sixth frame.
    EXPECT_EQ(ticks.front() - start, 6);
    EXPECT_FLOAT_EQ(Revealed(), 1.0f);
    EXPECT_TRUE(PromptShown());
    EXPECT_TRUE(box->toastIconGo->activeSelf());
    // Typed and without a delay, the line waits for the continue input.
    EXPECT_EQ(Count(kEnd), 0);
    // The set has a single entry, which is already typed, so this input ends the set, and the
    // ending carries true.
    Continue();
    EXPECT_EQ(FramesOf(kEnd, start).size(), 1u);
    EXPECT_TRUE(engine::PlayTrace::Lines().back().find("HideDialogEnd true") != std::string::npos);
}

// Eighteen characters type in 0.3 s, so within the second the line is surely finished and the
// missing ticks are not just late.
TEST_F(DialogsGuiTest, AnInstructionTypesWithoutTickOrIcon) {
    DialogSingleEntry entry = Line("Move with the keys");
    entry.showSpeaker = false;
    Show({entry}, DialogType::Instruction);
    StepSeconds(1);
    EXPECT_EQ(Count(kTick), 0);
    EXPECT_FALSE(box->toastIconGo->activeSelf());
    EXPECT_EQ(Count(kTyped), 1);
}

// Entries that are not text leave the box hidden, send their event in the frame they start, and
// hold up the next entry for a time set by their kind.
TEST_F(DialogsGuiTest, OtherEntriesSendTheirEventsAndWaitByKind) {
    using K = DialogSingleEntryType;
    struct Case {
        const char* name;
        std::vector<DialogSingleEntry> entries;
        const char* sent;
        // Frames until the entry after it starts (or the set ends).
        int64_t wait;
    };
    // Waits in frames at 64 a second: 0.5 s is 32, the camera's default of 1 s is 64, and the 0.8
    // s of an emoji is 51.2, which rounds up to 52. An emoji in a set of one or two entries here
    // waits a single frame.
    const Case cases[] = {
        {"emoji first of two", {Other(K::KittyEmoji), Line("a")}, "GameEvent.KittyEmoji 3", 1},
        {"emoji first of three", {Other(K::KittyEmoji), Line("a"), Line("b")}, "GameEvent.KittyEmoji 3", 52},
        {"droid emoji first of three",
         {Other(K::ZizeriEmoji), Line("a"), Line("b")},
         "GameEvent.SwapDroidEmoji 3",
         52},
        {"emoji last", {Other(K::KittyEmoji)}, "GameEvent.KittyEmoji 3", 1},
        {"delay without tag last", {Other(K::Delay)}, nullptr, 1},
        {"delay 0.5", {Other(K::Delay, 0.5f), Line("a")}, nullptr, 32},
        {"camera",
         {Other(K::CameraLook), Line("a")},
         "GameEvent.LookCameraOffset (2.0000,1.0000,0.0000)",
         64},
        {"camera 2 s", {Other(K::CameraLook, 2), Line("a")}, "GameEvent.LookCameraOffset", 128},
        {"event", {Other(K::TriggerEvent), Line("a")}, "GameEvent.DialogTriggerEvent \"open door\"", 1},
    };
    for (const Case& c : cases) {
        const int64_t start = Frame();
        Show(c.entries);
        EXPECT_FALSE(gui->isShowing) << c.name;
        if (c.sent) {
            EXPECT_EQ(FramesOf(c.sent, start), std::vector<int64_t>{start}) << c.name;
        }
        const bool single = c.entries.size() == 1;
        // A set of one has no next entry, so its end is seen by the gui no longer running. The
        // limit of 400 frames lies well above the longest wait of 128.
        ASSERT_TRUE(StepUntil([&] { return single ? !gui->running() : gui->currentEntryIndex == 1; }, 400))
            << c.name;
        EXPECT_EQ(Frame() - start, c.wait) << c.name;
        // Ends what is still running, such as the "a" that waits for input, so the next case
        // starts from rest.
        GameUtil::Dispatch(nullptr, GameEvent::HideDialog);
        StepFrames(1);
    }
}

TEST_F(DialogsGuiTest, TheEmojiWaitReadsThePreviousIndex) {
    using K = DialogSingleEntryType;
    // Reached from entry 0, entry 1 of four waits 0.8 s.
    Show({Line("a"), Other(K::KittyEmoji), Line("b"), Line("c")});
    // "a" is typed after 1/60 s, so by now the line is waiting and Continue moves on to the emoji
    // instead of completing the text.
    StepSeconds(0.5);
    const int64_t at = Frame();
    Continue();
    ASSERT_TRUE(StepUntil([&] { return gui->currentEntryIndex == 2; }, 200));
    EXPECT_EQ(Frame() - at, 52);
}

// Continue has two meanings: during typing it reveals the rest of the line, and after that it
// moves to the next entry. At 0.2 s the thirty characters are not yet half typed.
TEST_F(DialogsGuiTest, ContinueWhileTypingCompletesTheLineWithoutItsEndAndTheNextAdvances) {
    Show({Line(kThirty), Line("next")});
    StepSeconds(0.2);
    const int ticksBefore = Count(kTick);
    const int64_t at = Frame();
    Continue();
    EXPECT_FLOAT_EQ(Revealed(), 1.0f);
    // Completing the line gives one tick at once; the second that follows adds no more.
    EXPECT_EQ(Count(kTick, at), 1);
    StepSeconds(1);
    EXPECT_EQ(Count(kTick), ticksBefore + 1);
    // A line completed by hand sends no end of typing and shows no prompt, so code that waits for
    // either will not hear of it.
    EXPECT_EQ(Count(kTyped), 0);
    EXPECT_FALSE(PromptShown());
    EXPECT_EQ(gui->currentEntryIndex, 0);
    Continue();
    EXPECT_EQ(gui->currentEntryIndex, 1);
    EXPECT_EQ(box->mainLabel->text, "next");
}

// A looping hint never reaches an ending. A single entry stays without being typed again, which
// the count of one typed event proves.
TEST_F(DialogsGuiTest, HintsLoop) {
    // One entry stays after its delay.
    Show({Line("a", 0.5f)}, DialogType::Hint, true, false);
    StepSeconds(3);
    EXPECT_TRUE(gui->isShowing);
    EXPECT_EQ(gui->currentEntryIndex, 0);
    EXPECT_EQ(Count(kTyped), 1);
    EXPECT_EQ(Count(kEnd), 0);
    // Two alternate.
    Show({Line("a", 0.5f), Line("b", 0.5f)}, DialogType::Hint, true, false);
    std::vector<std::string> seen;
    // Each line stays a little over 0.5 s, so sampling every 0.4 s misses none: the samples at 0,
    // 0.4, 0.8, 1.2 and 1.6 s read a, a, b, a, b. Repeats are dropped, which leaves more than the
    // three needed.
    for (int i = 0; i < 5; ++i) {
        const std::string now = box->mainLabel->text;
        if (seen.empty() || seen.back() != now)
            seen.push_back(now);
        StepSeconds(0.4);
    }
    EXPECT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0], "a");
    EXPECT_EQ(seen[1], "b");
    EXPECT_EQ(seen[2], "a");
    EXPECT_EQ(Count(kEnd), 0);
}

TEST_F(DialogsGuiTest, EachHintLineFitsItsBoxOnOneLineAndNamesTheKeyOnItsCap) {
    // The second level's hint: a short line with a key, then a longer one; the box follows each.
    Show({Line("Press <sprite name=\"KB Space\"> to jump.", 0.5f),
          Line("Walk into me to carry me along.", 0.5f)},
         DialogType::Hint, true, false);
    // The label object stays the same while its text changes, so one pointer serves for both
    // lines.
    engine::ui::Text* label = box->mainLabel.Get();
    ASSERT_TRUE(label->spriteSheet);
    const engine::SheetSprite* space = label->spriteSheet->FindByName("KB Space");
    ASSERT_TRUE(space);
    EXPECT_EQ(space->label, "Space");
    std::vector<std::string> seen;
    // Checks each line once when it first appears and stops after two; eight samples at 0.4 s
    // bound the wait.
    for (int i = 0; i < 8 && seen.size() < 2; ++i) {
        if (seen.empty() || seen.back() != label->text) {
            seen.push_back(label->text);
            SCOPED_TRACE(label->text);
            const engine::TextLayout layout = label->Layout();
            EXPECT_EQ(layout.lineCount, 1) << "a line wrapped out of its box";
            const engine::Rect rect = label->rectTransform()->rect();
            // The right edge of each placed element has to stay within the box less its right
            // margin; the small tolerance absorbs float rounding.
            for (const engine::PlacedElement& placed : layout.placed)
                EXPECT_LE(placed.x + placed.width, rect.width - label->margins.right + 1e-3f);
        }
        StepSeconds(0.4);
    }
    EXPECT_EQ(seen.size(), 2u);
}

// The same event goes to a running dialog, which stays, and to a running hint, which goes. The
// hint ends with false, and that one line is the only such ending in the trace.
TEST_F(DialogsGuiTest, ARoomChangeHidesOnlyAHintAndGivesNoInputBack) {
    Show({Line("stay")}, DialogType::Dialog);
    GameUtil::Dispatch(nullptr, GameEvent::PlayerEnterCameraBounds, std::string("Camera Bounds1"));
    EXPECT_TRUE(gui->running());
    Show({Line("hint")}, DialogType::Hint, true, false);
    GameUtil::Dispatch(nullptr, GameEvent::PlayerEnterCameraBounds, std::string("Camera Bounds1"));
    EXPECT_FALSE(gui->running());
    EXPECT_FALSE(gui->isShowing);
    EXPECT_EQ(FramesOf("HideDialogEnd false").size(), 1u);
}

TEST_F(DialogsGuiTest, WithoutContinueByInputOnlyDelaysAndTheContinueEventAdvance) {
    Show({Line("a"), Line("b", 0.5f)}, DialogType::Dialog, false, false);
    StepSeconds(1);
    // A full click, pressed for one frame and released for another, leaves the set on its first
    // entry because it was shown without continue by input.
    SetMouseButton(0, true);
    StepFrames(1);
    SetMouseButton(0, false);
    StepFrames(1);
    EXPECT_EQ(gui->currentEntryIndex, 0);
    EXPECT_FALSE(PromptShown());
    // The event still works where the click did not. The second line then ends the set by its own
    // 0.5 s delay, with true.
    Continue();
    EXPECT_EQ(gui->currentEntryIndex, 1);
    StepSeconds(2);
    EXPECT_EQ(FramesOf("HideDialogEnd true").size(), 1u);

    // With it, a click advances.
    Show({Line("a"), Line("b")});
    StepSeconds(1);
    SetMouseButton(0, true);
    StepFrames(1);
    SetMouseButton(0, false);
    EXPECT_EQ(gui->currentEntryIndex, 1);
}

TEST_F(DialogsGuiTest, AControllerChangeReformatsTheLineAndKeepsTheReveal) {
    Show({Line(kThirty)});
    StepSeconds(0.25);
    const float before = Revealed();
    // Overwritten so that the check below can tell whether the event really wrote the line again.
    box->mainLabel->text = "changed";
    GameUtil::Dispatch(nullptr, GameEvent::ActiveControllerChanged, 1);
    EXPECT_EQ(box->mainLabel->text, kThirty);
    // No frame passes between the two readings, so the progress has to be equal, not just close.
    EXPECT_FLOAT_EQ(Revealed(), before);
    EXPECT_EQ(box->reveal->elementCount(), 30);
}

// Hiding cuts the set off: the typing has 0.3 s left, but neither its end nor the next line may
// come. The ending is sent at once, in the same frame, with false.
TEST_F(DialogsGuiTest, HiddenMidLineItStopsTypingAndTickingAndStaysHidden) {
    Show({Line(kThirty), Line("next")});
    StepSeconds(0.2);
    const int64_t at = Frame();
    GameUtil::Dispatch(nullptr, GameEvent::HideDialog);
    StepSeconds(2);
    // Starts one frame later because a tick may rightly fall in the frame of the hide.
    EXPECT_EQ(Count(kTick, at + 1), 0);
    EXPECT_EQ(Count(kTyped), 0);
    EXPECT_FALSE(gui->isShowing);
    EXPECT_FALSE(box->IsShowing());
    EXPECT_EQ(FramesOf(kEnd), std::vector<int64_t>{at});
    EXPECT_EQ(FramesOf("HideDialogEnd false").size(), 1u);
}

// Tags leave no visible character, so there is nothing to reveal and nothing to tick. The delay of
// 0.5 s still runs, and after it the next line comes.
TEST_F(DialogsGuiTest, ALineOfMarkupOnlyCountsAsTypedAtOnceWithoutTick) {
    Show({Line("<color=#FF0000></color>", 0.5f), Line("next")});
    StepFrames(2);
    EXPECT_EQ(Count(kTyped), 1);
    EXPECT_EQ(Count(kTick), 0);
    StepSeconds(0.6);
    EXPECT_EQ(gui->currentEntryIndex, 1);
}

// The script reader already turns a speed of zero into one, but this entry is built by hand, so
// the gui has to cope with it alone. The line then lasts 1.5 s, which is 96 frames and 30 ticks.
TEST_F(DialogsGuiTest, ASpeedOfZeroCountsAsOne) {
    DialogSingleEntry entry = Line(kThirty);
    entry.speed = 0;
    const int64_t start = Frame();
    Show({entry});
    StepSeconds(3);
    // 30 × 0.05 s at speed 1.
    EXPECT_EQ(FramesOf(kTyped, start), std::vector<int64_t>{start + 96});
    EXPECT_EQ(Count(kTick, start), 30);
}

TEST_F(DialogsGuiTest, ANewSetCancelsThePendingAdvanceOfTheOldOne) {
    Show({Line("old", 0.5f), Line("old next")});
    // The old line is typed and part of its 0.5 s delay has passed. Had its advance survived, it
    // would fire soon after the new set starts and push that set to "new next".
    StepSeconds(0.3);
    ASSERT_EQ(Count(kTyped), 1);
    Show({Line("new"), Line("new next")});
    StepSeconds(2);
    EXPECT_EQ(gui->currentEntryIndex, 0);
    EXPECT_EQ(box->mainLabel->text, "new");
}

// A pause puts no new text in the box, so the old typing has to be stopped expressly. It would
// have ended 0.3 s after the change, inside the 0.5 s stepped here, while the pause of 1 s is
// still running.
TEST_F(DialogsGuiTest, ANewSetStartingWithAPauseStopsTheReplacedLinesTypingAndTick) {
    Show({Line(kThirty)});
    StepSeconds(0.2);
    const int64_t at = Frame();
    Show({Other(DialogSingleEntryType::Delay, 1), Line("next")});
    StepSeconds(0.5);
    EXPECT_EQ(Count(kTick, at + 1), 0);
    EXPECT_EQ(Count(kTyped), 0);
    EXPECT_FALSE(PromptShown());
}

// An empty set must not be indexed, and with nothing to end it sends no ending either.
TEST_F(DialogsGuiTest, ASetWithoutEntriesShowsNothingAndAContinueWithoutASetDoesNothing) {
    Show({});
    Continue();
    StepFrames(2);
    EXPECT_FALSE(gui->isShowing);
    EXPECT_EQ(Count(kEnd), 0);
}

} // namespace

namespace {

TEST_F(DialogsGuiTest, EachTickStretchesTheIconWhichSpringsBack) {
    engine::Transform* icon = box->toastIconGo->transform();
    Show({Line(kThirty)});
    // The first tick falls in the sixth frame, so twenty are ample; stopping right there catches
    // the icon while it is stretched.
    ASSERT_TRUE(StepUntil([&] { return Count(kTick) == 1; }, 20));
    const engine::Vector3 stretched = icon->localScale();
    EXPECT_GT(stretched.y, 1.0f);
    EXPECT_LT(stretched.x, 1.0f);
    EXPECT_FLOAT_EQ(stretched.z, 1.0f);
    // Typing ends after half a second, which leaves the spring about 1.5 s without ticks to settle
    // back to 1.
    StepSeconds(2);
    EXPECT_NEAR(icon->localScale().y, 1.0f, 1e-3f);
    EXPECT_NEAR(icon->localScale().x, 1.0f, 1e-3f);
}

TEST_F(DialogsGuiTest, CalibrationMovesTheBoxBackInsideOnceAxisByAxis) {
    Show({Line(kThirty)});
    const engine::Rect root = gui->rootNode->rect();
    const engine::Rect size = box->mainTF->rect();
    // The limits below are root size less box size; if the box were not smaller, they would not be
    // positive and the cases would make no sense.
    ASSERT_GT(root.width, size.width);
    ASSERT_GT(root.height, size.height);
    const float right = root.width - size.width;
    const float top = root.height - size.height;
    struct Case {
        engine::Vector2 target, placed;
    };
    // Each axis is held between 0 and its limit by itself: (-30, 10) becomes (0, 10) with y
    // untouched, and (-1, top + 1) is moved on both axes to (0, top).
    const Case cases[] = {
        {{10, 10}, {10, 10}}, {{-30, 10}, {0, 10}},       {{right + 50, 10}, {right, 10}},
        {{10, -5}, {10, 0}},  {{10, top + 7}, {10, top}}, {{-1, top + 1}, {0, top}},
    };
    for (const Case& c : cases) {
        const engine::Vector2 placed = gui->CalibratePos(c.target);
        EXPECT_FLOAT_EQ(placed.x, c.placed.x) << c.target.x << "," << c.target.y;
        EXPECT_FLOAT_EQ(placed.y, c.placed.y) << c.target.x << "," << c.target.y;
    }
}

} // namespace
