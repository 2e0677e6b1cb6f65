/*
 * Tests how raw device events become action states: press timings, axes, pads, vibration, and the
 * texts for catalogues, behaviours, maps and input scripts. A ScriptedInputBackend is constructed
 * with events set for given frames and feeds them in as the test steps, so it has to stay alive
 * until the last frame it serves. Time moves in steps of 1/64 s, which turns each timing into an
 * exact frame number. The signal tests at the end stand apart from the engine and fix what happens
 * when handlers change the list during a raise.
 */
#include "engine/input/InputMapping.h"
#include "engine/input/ScriptedInputBackend.h"
#include "support/CountingAllocator.h"
#include "support/EngineTest.h"

#include <SDL.h>

#include <array>
#include <fstream>
#include <functional>

// Placed at global scope, for the AllocationScope that counts allocations in
// ASteadyRaiseAllocatesNothing.
ZURI_COUNTING_ALLOCATOR()

using namespace engine;
using namespace engine::input;

namespace {

class InputMappingTest : public engine::testing::EngineTest {
protected:
    InputPlayer& player() { return InputMapping::Get().GetPlayer(0); }
    // Steps to the frame and answers the reader there.
    template <class F>
    std::vector<int64_t> FramesWhere(int64_t last, F&& reader) {
        // Collects the frame numbers at which the reader was true, so a test sees both when a
        // state fired and that it did not fire again. The reader runs after each step, up to and
        // including `last`; if that frame has already passed, nothing is stepped and the list is
        // empty.
        std::vector<int64_t> frames;
        while (Time::frameCount() < last) {
            StepFrames(1);
            if (reader())
                frames.push_back(Time::frameCount());
        }
        return frames;
    }
};

TEST_F(InputMappingTest, ShippedCatalogueLoadsWithEveryCategoryAndTheTimings) {
    std::string error;
    ASSERT_TRUE(InputMapping::LoadCatalog(error)) << error;
    const ActionCatalog& catalog = InputMapping::Get().catalog();
    for (const char* category : {"Playing", "UI", "Level Edit"})
        EXPECT_GE(catalog.CategoryId(category), 0) << category;
    for (const char* action : {"Move Horizontal", "UI Start", "SE Key Binding", "Toast Jump Left", "Num9",
                               "group select", "Main Cursor", "LD Zoom", "Cheat Next Level"})
        EXPECT_NE(catalog.Find(action), nullptr) << action;
    // The frame numbers in the tests below follow from these values: at 64 frames a second, 0.5 s
    // is 32 frames, 1.0 s is 64 and 0.3 s is 19.2, while an axis speed of 4 moves 4/64 a frame.
    EXPECT_EQ(catalog.timings().shortPress, 0.5);
    EXPECT_EQ(catalog.timings().longPress, 1.0);
    EXPECT_EQ(catalog.timings().doublePress, 0.3);
    EXPECT_EQ(catalog.timings().digitalAxisSpeed, 4.0f);
}

TEST_F(InputMappingTest, MalformedCataloguesNameTheEntry) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"{", "not a JSON object"},
        {R"({"categories":["A","A"],"actions":[],"defaults":[]})", "declared twice"},
        {R"({"categories":["A"],"actions":[{"id":1,"name":"X","category":"A","kind":"button"},{"id":1,"name":"Y","category":"A","kind":"button"}],"defaults":[]})",
         "action \"Y\": the id 1"},
        {R"({"categories":["A"],"actions":[{"id":1,"name":"X","category":"B","kind":"button"}],"defaults":[]})",
         "unknown category \"B\""},
        {R"({"categories":["A"],"actions":[{"id":1,"name":"X","category":"A","kind":"button"}],"defaults":[{"controller":"Keyboard","category":"A","bindings":[{"action":"X","element":"NoSuchKey"}]}]})",
         "binding \"X\" to \"NoSuchKey\": unknown element"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ActionCatalog::Parse(c.text, "actions.json", error));
        // The message has to hold both the file name passed in and the faulty entry, wherever in
        // the text they stand. For an id used twice, it is the later action, "Y", that is named.
        EXPECT_NE(error.find("actions.json: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST_F(InputMappingTest, PressTimingsAtOneSixtyFourthOfASecond) {
    ScriptedInputBackend script;
    script.Key(10, "Space", true);
    script.Key(80, "Space", false);
    StepFrames(9);
    StepFrames(1);
    EXPECT_TRUE(player().GetButtonDown("Jump"));
    // The frame of the press already counts as held, so the time is 1/64 and not 0 on the down
    // frame.
    EXPECT_EQ(player().GetButtonTimePressed("Jump"), 1.0 / 64);
    auto shortFrames = FramesWhere(79, [&] { return player().GetButtonShortPress("Jump"); });
    // Frames 10 to 41 are 32 frames, or 0.5 s. The state is true on that one frame, although the
    // key stays down past 79.
    EXPECT_EQ(shortFrames, std::vector<int64_t>{41});
    Time::SetTimeScale(0);
    StepFrames(1);
    EXPECT_TRUE(player().GetButtonUp("Jump"));
    EXPECT_FALSE(player().GetButtonShortPressUp("Jump")); // held 70 frames: past the long press
}

TEST_F(InputMappingTest, LongPressAtFrameSeventyThreeUnderTimeScaleZero) {
    Time::SetTimeScale(0);
    ScriptedInputBackend script;
    script.Key(10, "Space", true);
    auto frames = FramesWhere(100, [&] { return player().GetButtonLongPress("Jump"); });
    // Frames 10 to 73 are 64 frames, or 1.0 s. With the time scale at 0, scaled time would never
    // get there, so presses are timed in unscaled time.
    EXPECT_EQ(frames, std::vector<int64_t>{73});
}

TEST_F(InputMappingTest, TheBehaviourTimesThePressesAndItsTextReadsBack) {
    // A reference to the player's own behaviour, not a copy: the change to 1.5 s below takes
    // effect on the presses that follow.
    InputBehavior& behavior = player().InputBehaviors().front();
    EXPECT_EQ(behavior.buttonLongPressTime, 1.0);
    // 1.5 s held: 96 frames from the down at frame 10, the down frame counting.
    behavior.buttonLongPressTime = 1.5;
    ScriptedInputBackend script;
    script.Key(10, "Space", true);
    EXPECT_EQ(FramesWhere(120, [&] { return player().GetButtonLongPress("Jump"); }),
              std::vector<int64_t>{105});

    std::string error;
    auto back = InputBehavior::FromJson(behavior.ToJson(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, behavior);
    // The first two rows are broken JSON and missing fields. The others are complete but for one
    // fault each: a negative id, a short press time of 1 above the long press time of 0.5, and a
    // number written as a string.
    for (
        const char* bad :
        {"[", R"({"id":0,"name":"x"})",
         R"({"id":-1,"name":"x","buttonShortPressTime":0.5,"buttonLongPressTime":1,"buttonDoublePressSpeed":0.3,"digitalAxisSpeed":4})",
         R"({"id":0,"name":"x","buttonShortPressTime":1,"buttonLongPressTime":0.5,"buttonDoublePressSpeed":0.3,"digitalAxisSpeed":4})",
         R"({"id":0,"name":"x","buttonShortPressTime":"1","buttonLongPressTime":2,"buttonDoublePressSpeed":0.3,"digitalAxisSpeed":4})"})
        EXPECT_FALSE(InputBehavior::FromJson(bad, error)) << bad;
}

TEST_F(InputMappingTest, ShortPressUpOnlyBetweenHalfAndOneSecond) {
    struct Case {
        int heldFrames;
        // The lower bound is included and the upper one is not: 32 frames are exactly 0.5 s and
        // count, 63 are 0.984 s and count, 64 are exactly 1.0 s and already belong to the long
        // press.
        bool shortUp;
    } cases[] = {{31, false}, {32, true}, {63, true}, {64, false}};
    for (const Case& c : cases) {
        ScriptedInputBackend script;
        // The frame count runs on from case to case, so each script is placed relative to the
        // current frame.
        int64_t start = Time::frameCount() + 1;
        script.Key(start, "Space", true);
        script.Key(start + c.heldFrames, "Space", false);
        auto frames =
            FramesWhere(start + c.heldFrames, [&] { return player().GetButtonShortPressUp("Jump"); });
        EXPECT_EQ(!frames.empty(), c.shortUp) << c.heldFrames;
        // Forty idle frames are 0.625 s, longer than the 0.3 s double-press window, so the next
        // case starts with no press left to pair with.
        StepFrames(40);
    }
}

TEST_F(InputMappingTest, DoublePressWithinNineteenFramesNotTwenty) {
    struct Case {
        int gap;
        bool doubled;
    } cases[] = {{19, true}, {20, false}};
    for (const Case& c : cases) {
        ScriptedInputBackend script;
        int64_t start = Time::frameCount() + 1;
        script.Key(start, "Space", true);
        script.Key(start + 2, "Space", false);
        script.Key(start + c.gap, "Space", true);
        script.Key(start + c.gap + 2, "Space", false);
        // The third down comes 4 frames after the second, well inside the window, and so shows
        // whether the second was used up by a pair or opened a new one.
        script.Key(start + c.gap + 4, "Space", true);
        script.Key(start + c.gap + 6, "Space", false);
        auto doubles =
            FramesWhere(start + c.gap + 8, [&] { return player().GetButtonDoublePressDown("Jump"); });
        if (c.doubled) {
            // The third down starts a new pair.
            EXPECT_EQ(doubles, std::vector<int64_t>{start + c.gap});
        } else {
            // The late second down opens a pair that the third closes.
            EXPECT_EQ(doubles, std::vector<int64_t>{start + c.gap + 4});
        }
        StepFrames(40);
    }
}

TEST_F(InputMappingTest, SinglePressUpSkipsTheSecondOfADouble) {
    ScriptedInputBackend script;
    script.Key(2, "Space", true);
    script.Key(4, "Space", false);
    script.Key(6, "Space", true);
    script.Key(8, "Space", false);
    auto singles = FramesWhere(10, [&] { return player().GetButtonSinglePressUp("Jump"); });
    // The release at frame 4 counts at once, without waiting to see whether a second press
    // follows. The one at frame 8 does not, because its down at 6 came 4 frames after the first
    // and made a double.
    EXPECT_EQ(singles, std::vector<int64_t>{4});
}

TEST_F(InputMappingTest, CategoriesSwitchIndependentlyAndDisablingGivesAnUp) {
    ScriptedInputBackend script;
    script.Key(2, "Escape", true);
    script.Key(2, "Space", true);
    StepFrames(2);
    EXPECT_TRUE(player().GetButton("Jump"));
    EXPECT_TRUE(player().GetButton("UI Start"));
    // Space stays held from here on. Disabling its maps has to look like a release for one frame,
    // and enabling them again like a fresh press, while the UI action on Escape goes on
    // undisturbed.
    player().SetMapsEnabled(false, "Playing");
    StepFrames(1);
    EXPECT_TRUE(player().GetButtonUp("Jump"));
    EXPECT_TRUE(player().GetButton("UI Start"));
    StepFrames(1);
    EXPECT_FALSE(player().GetButton("Jump"));
    player().SetMapsEnabled(true, "Playing");
    StepFrames(1);
    EXPECT_TRUE(player().GetButtonDown("Jump"));
}

// Reads by an action's place agree with reads by its name frame by frame; an unknown name resolves
// to -1 with its one warning and reads, like any place out of range, as not pressed.
TEST_F(InputMappingTest, ReadsByPlaceAgreeWithReadsByName) {
    ScriptedInputBackend script;
    script.Key(2, "Space", true);
    script.Key(4, "Space", false);
    const int jump = player().ActionIndex("Jump");
    const int start = player().ActionIndex("UI Start");
    ASSERT_GE(jump, 0);
    EXPECT_NE(jump, start);
    EXPECT_EQ(player().catalog().actions().at(size_t(jump)).name, "Jump");
    // Six frames cover the states before the press, at the down on 2, while held, at the up on 4
    // and after it.
    while (Time::frameCount() < 6) {
        StepFrames(1);
        SCOPED_TRACE(Time::frameCount());
        EXPECT_EQ(player().GetButtonAt(jump), player().GetButton("Jump"));
        EXPECT_EQ(player().GetButtonDownAt(jump), player().GetButtonDown("Jump"));
        EXPECT_EQ(player().GetButtonUpAt(jump), player().GetButtonUp("Jump"));
        EXPECT_FALSE(player().GetButtonAt(start));
    }
    EXPECT_EQ(player().ActionIndex("Nothing"), -1);
    // Asked twice on purpose: the warning counted below must appear once for the name, not once
    // for each lookup.
    EXPECT_EQ(player().ActionIndex("Nothing"), -1);
    EXPECT_EQ(CountLogs("no action is named \"Nothing\"", LogLevel::Warning), 1);
    // One place below the range, the first one past its end and one far beyond it.
    for (int place : {-1, int(player().catalog().actions().size()), 1 << 20}) {
        EXPECT_FALSE(player().GetButtonAt(place));
        EXPECT_FALSE(player().GetButtonDownAt(place));
        EXPECT_FALSE(player().GetButtonUpAt(place));
    }
    // IndexOf has to be the inverse of the list: looking up the id of the action at place i gives
    // i back. An id that no action has gives -1.
    for (size_t i = 0; i < player().catalog().actions().size(); ++i)
        EXPECT_EQ(player().catalog().IndexOf(player().catalog().actions()[i].id), int(i));
    EXPECT_EQ(player().catalog().IndexOf(-7), -1);
}

TEST_F(InputMappingTest, DigitalAxisGlidesAndSnapsOnReversal) {
    ScriptedInputBackend script;
    script.Key(1, "D", true);
    script.Key(9, "D", false);
    script.Key(9, "A", true);
    StepFrames(1);
    EXPECT_EQ(player().GetAxisRaw("Move Horizontal"), 1.0f);
    EXPECT_FLOAT_EQ(player().GetAxis("Move Horizontal"), 4.0f / 64);
    EXPECT_EQ(player().GetAxisRawTimeActive("Move Horizontal"), 1.0 / 64);
    // By frame 8 the value has climbed to 8 * 4/64 = 0.5. On frame 9 D gives way to A, and the
    // value restarts from 0 towards the other side: -4/64, where a plain glide back would still
    // show 0.4375.
    StepFrames(8);
    EXPECT_EQ(player().GetAxisRaw("Move Horizontal"), -1.0f);
    EXPECT_FLOAT_EQ(player().GetAxis("Move Horizontal"), -4.0f / 64);
}

TEST_F(InputMappingTest, PadAxisThroughItsMapWithDeadZoneAndInvertedVertical) {
    ScriptedInputBackend script;
    script.AddPad(1, 7, "Test Pad", 2);
    script.PadAxis(2, 7, "leftx", 0.6f);
    script.PadAxis(2, 7, "lefty", 0.55f);
    script.PadAxis(3, 7, "leftx", 0.05f);
    StepFrames(2);
    // The range beyond the 0.1 dead zone is stretched to reach 1 again, so 0.6 reads as 0.5 / 0.9,
    // about 0.556. The smoothed and the raw value agree, as a stick does not glide the way keys
    // do.
    float expected = (0.6f - 0.1f) / 0.9f;
    EXPECT_FLOAT_EQ(player().GetAxisRaw("Move Horizontal"), expected);
    EXPECT_FLOAT_EQ(player().GetAxis("Move Horizontal"), expected);
    EXPECT_LT(player().GetAxisRaw("Move Vertical"), 0.0f); // stick y points down
    StepFrames(1);
    // 0.05 lies inside the dead zone and must read as exactly 0, not as a small remainder.
    EXPECT_EQ(player().GetAxisRaw("Move Horizontal"), 0.0f);
}

TEST_F(InputMappingTest, ControllerNotificationsAndHeldButtonsReleasedOnDisconnect) {
    ScriptedInputBackend script;
    std::vector<std::string> seen;
    auto& mapping = InputMapping::Get();
    mapping.controllerConnected.Add([&](Controller& c) { seen.push_back("connected " + c.name()); });
    // Raised while the pad's maps are still in place: the count recorded here is 1, so a handler
    // can still look up what the pad was bound to.
    mapping.controllerPreDisconnect.Add([&](Controller& c) {
        seen.push_back("pre " +
                       std::to_string(InputMapping::Get().GetPlayer(0).ElementMapsWithAction(c, 4).size()));
    });
    mapping.controllerDisconnected.Add([&](Controller&) { seen.push_back("disconnected"); });
    mapping.lastActiveControllerChanged.Add(
        [&](Controller& c) { seen.push_back("active " + std::string(ToString(c.type()))); });
    script.AddPad(1, 3, "Test Pad", 2);
    script.PadButton(2, 3, "a", true);
    script.Key(3, "Space", true);
    script.RemovePad(4, 3);
    StepFrames(3);
    EXPECT_TRUE(player().GetButton("Jump"));
    // Space is released on the same frame as the pad is removed. A pad button that still counted
    // as holding Jump would keep it from coming up. Events can be added to a script that is
    // already running, as long as their frame lies ahead.
    script.Key(4, "Space", false);
    StepFrames(1);
    EXPECT_TRUE(player().GetButtonUp("Jump"));
    EXPECT_EQ(mapping.GetJoystick(3), nullptr);
    std::vector<std::string> expected{"connected Test Pad", "active Joystick", "active Keyboard", "pre 1",
                                      "disconnected"};
    EXPECT_EQ(seen, expected);
}

TEST_F(InputMappingTest, VibrationResendsBothMotorsWithTheRemainingTime) {
    ScriptedInputBackend script;
    script.AddPad(1, 5, "Test Pad", 2);
    StepFrames(1);
    Controller& pad = *InputMapping::Get().GetJoystick(5);
    pad.SetVibration(1, 0.63f, 20);
    pad.SetVibration(0, 0.54f, 0.2f);
    // Each SetVibration sends the levels of both motors, since a send that carried one motor would
    // silence the other. Motor 0 is `low` and motor 1 is `high`, scaled to 65535: 0.54 gives 35389
    // and 0.63 gives 41287. The duration is the longer of the two, 20 s.
    ASSERT_EQ(script.rumbles().size(), 2u);
    EXPECT_EQ(script.rumbles()[1].low, 35389);
    EXPECT_EQ(script.rumbles()[1].high, 41287);
    EXPECT_EQ(script.rumbles()[1].milliseconds, 20000u);
    // 0.25 s is past the 0.2 s of motor 0 but far short of the 20 s of motor 1, so one more send
    // is due, with `low` at 0 and `high` kept.
    StepSeconds(0.25);
    ASSERT_EQ(script.rumbles().size(), 3u);
    EXPECT_EQ(script.rumbles()[2].low, 0);
    EXPECT_EQ(script.rumbles()[2].high, 41287);
}

TEST_F(InputMappingTest, ControllerMapTextReadsBackAndBadTextIsRefused) {
    ControllerMap* map = player().FindControllerMap(ControllerKind::Keyboard, 0, 0);
    ASSERT_NE(map, nullptr);
    std::string error;
    // The reader does not look up actions itself but asks this callback, which lets it refuse a
    // binding to an action that the catalogue lacks, such as 9999 below.
    auto known = [&](int id) { return InputMapping::Get().catalog().FindById(id) != nullptr; };
    auto back = ControllerMap::FromJson(map->ToJson(), known, error);
    ASSERT_TRUE(back) << error;
    EXPECT_TRUE(*back == *map) << back->ToJson().substr(0, 300) << "\n" << map->ToJson().substr(0, 300);
    // The last two rows are complete maps with one binding each: one names action 9999, the other
    // element 100000.
    for (
        const char* bad :
        {"[", R"({"id":1})",
         R"({"id":1,"controller":"Keyboard","controllerId":0,"category":0,"layout":0,"enabled":true,"elements":[{"action":9999,"type":"button","element":4,"keyCode":0,"range":"full","contribution":"+","invert":false,"modifiers":[-1,-1,-1]}]})",
         R"({"id":1,"controller":"Keyboard","controllerId":0,"category":0,"layout":0,"enabled":true,"elements":[{"action":0,"type":"button","element":100000,"keyCode":0,"range":"full","contribution":"+","invert":false,"modifiers":[-1,-1,-1]}]})"})
        EXPECT_FALSE(ControllerMap::FromJson(bad, known, error)) << bad;
    AxisCalibration c{0.3f, 0, -1, 1, true, 2};
    auto cb = AxisCalibration::FromJson(c.ToJson(), error);
    ASSERT_TRUE(cb);
    EXPECT_EQ(*cb, c);
}

TEST_F(InputMappingTest, ScriptErrorsGiveTheLine) {
    struct Case {
        const char* text;
        const char* where;
    } cases[] = {
        {"# c\n12 key down Space\n13 jump", "s.txt:3: unknown verb"},
        {"1 key down NoKey", "s.txt:1: unknown key"},
        {"5 key down A\n4 key up A", "s.txt:2: frame 4 comes before"},
        {"1 pad axis 1 leftx nope", "s.txt:1: bad axis value"},
        {"1 pad button 1 zz down", "s.txt:1: unknown pad button"},
        {"x quit", "s.txt:1: bad frame"},
        {"2 type \"a\xff\"", "s.txt:1: the typed text is not UTF-8"},
        {"2 type", "s.txt:1: "},
        {"2 type \"a\\\"", "s.txt:1: unterminated quoted name"},
        {"1 pad add 1 P kind", "s.txt:1: expected \"kind"},
        {"1 pad add 1 P kind sega", "s.txt:1: unknown pad kind \"sega\""},
        {"1 pad add 1 P kind xbox motors 1", "s.txt:1: unexpected \"motors\""},
        {"1 pad add 1 P wheels 4", "s.txt:1: expected \"motors N\""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ScriptedInputBackend::Parse(c.text, "s.txt", error));
        EXPECT_EQ(error.rfind(c.where, 0), 0u) << error;
    }
    // A script using each kind of event once or twice. Key names may hold spaces without quotes,
    // while the pad name is quoted, and a pad added without a "kind" gets the generic layout.
    std::string error;
    auto events = ScriptedInputBackend::Parse("12 key down Left Shift\n30 pad add 1 \"Test Pad\" motors "
                                              "2\n31 pad button 1 a down\n32 pad axis 1 leftx "
                                              "0.6\n40 pad remove 1\n50 touch down 0 0.25 0.8\n52 touch up "
                                              "0\n60 focus lost\n61 focus gained\n70 type \"a b\"\n90 quit\n",
                                              "s.txt", error);
    ASSERT_TRUE(events) << error;
    EXPECT_EQ(events->size(), 11u);
    EXPECT_EQ((*events)[1].name, "Test Pad");
    EXPECT_EQ((*events)[9].name, "a b");
    EXPECT_EQ((*events)[1].padLayout, PadLayout::Generic);

    // Typed text may hold a quote and a backslash; any other backslash stays as written.
    auto typed = ScriptedInputBackend::Parse(R"(1 type "say \"a b\" c:\\d \n")", "s.txt", error);
    ASSERT_TRUE(typed) << error;
    EXPECT_EQ((*typed)[0].name, R"(say "a b" c:\d \n)");

    // A pad may say whose button printing it carries, after its motors or alone.
    auto pads = ScriptedInputBackend::Parse(
        "1 pad add 1 P motors 1 kind playstation\n2 pad add 2 Q kind nintendo\n", "s.txt", error);
    ASSERT_TRUE(pads) << error;
    EXPECT_EQ((*pads)[0].motors, 1);
    EXPECT_EQ((*pads)[0].padLayout, PadLayout::PlayStation);
    // The second pad gives no motor count and gets 2.
    EXPECT_EQ((*pads)[1].motors, 2);
    EXPECT_EQ((*pads)[1].padLayout, PadLayout::Nintendo);
}

// A runaway file is refused at its bound with the line it reached, before it is held whole.
TEST_F(InputMappingTest, ScriptFilesBeyondTheirBoundsAreRefusedWithTheLine) {
    const auto file = dataDir() / "script.txt";
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // Load opens the file. It writes to script.txt whatever path a row below names.
    const auto write = [&](const std::string& text) { std::ofstream(file, std::ios::binary) << text; };
    const std::string longest(ScriptedInputBackend::kMaxLineBytes, '#');
    std::string error;

    // Lines of exactly 4096 bytes are still allowed, with or without a newline at the end. They
    // are comments, and the blank line adds nothing either, so a single event remains.
    write("1 key down Space\n" + longest + "\n\n" + longest);
    auto events = ScriptedInputBackend::Load(file, error);
    ASSERT_TRUE(events) << error;
    EXPECT_EQ(events->size(), 1u);

    const std::string tooLong = longest + "#";
    struct Case {
        std::filesystem::path path;
        std::string text;
        std::string where;
    } cases[] = {
        {file, "1 key down Space\n\n" + tooLong + "\n2 quit\n",
         ":3: the line is too long (more than 4096 bytes)"},
        {file, tooLong, ":1: the line is too long"},
        // A device is no script file: refused at once, before anything is read.
        {"/dev/zero", "", "/dev/zero:0: the file cannot be read: not a regular file"},
    };
    for (const Case& c : cases) {
        // The device row has no text and must write nothing; its path is only read.
        if (!c.text.empty())
            write(c.text);
        EXPECT_FALSE(ScriptedInputBackend::Load(c.path, error)) << c.where;
        EXPECT_NE(error.find(c.where), std::string::npos) << error;
    }
    // The line bound belongs to Parse as well, so text that never was a file is held to it too.
    EXPECT_FALSE(ScriptedInputBackend::Parse(tooLong, "s.txt", error));
    EXPECT_EQ(error.rfind("s.txt:1: the line is too long", 0), 0u) << error;

    // 4 KiB lines of comment: the bound is crossed on line 4097.
    std::string big;
    // 4095 characters and the newline make 4096 bytes a line, so 4096 lines are exactly 16 MiB and
    // are still within the bound; the next line crosses it. The 4200 lines reach well past that
    // point.
    for (int i = 0; i < 4200; ++i)
        big.append(4095, '#').push_back('\n');
    write(big);
    EXPECT_FALSE(ScriptedInputBackend::Load(file, error));
    EXPECT_NE(error.find("script.txt:4097: the script is too long (more than 16 MiB)"), std::string::npos)
        << error;
}

TEST_F(InputMappingTest, FocusLossReleasesKeysAndQuitEndsTheRun) {
    std::string error;
    auto events = ScriptedInputBackend::Parse("1 key down Space\n3 focus lost\n5 quit\n", "s", error);
    ScriptedInputBackend script(std::move(*events));
    StepFrames(3);
    // The script holds no key-up: the loss of focus alone has to release Space, or Jump would stay
    // held.
    EXPECT_TRUE(player().GetButtonUp("Jump"));
    StepFrames(2);
    EXPECT_TRUE(Application::quitRequested());
}

} // namespace

// Handlers that change the list while it is raised: each row removes or adds from inside a handler
// and names the calls that the raise and the raise after it make.
TEST(SignalTest, HandlersChangingTheListDuringARaise) {
    struct Case {
        const char* name;
        // Handler 1 acts on the signal when called; handlers 2 and 3 only record.
        std::function<void(Signal<int>&, int& added)> act;
        std::vector<int> first;
        std::vector<int> second;
    };
    // Ids count from 1 in the order of adding, so Remove(1) takes out the acting handler itself. A
    // handler removed before its turn is skipped in the same raise, and removing it again in the
    // second raise changes nothing.
    const std::vector<Case> cases = {
        {"removes itself", [](Signal<int>& s, int&) { s.Remove(1); }, {1, 2, 3}, {2, 3}},
        {"removes a later one", [](Signal<int>& s, int&) { s.Remove(3); }, {1, 2}, {1, 2}},
        {"adds one", [](Signal<int>&, int& added) { added += 1; }, {1, 2, 3}, {1, 2, 3, 4}},
        {"raises again inside",
         [](Signal<int>& s, int&) {
             // Removing itself first is what ends the recursion. The inner raise then calls 2 and
             // 3, and the outer one goes on to call them again, which gives 1, 2, 3, 2, 3.
             s.Remove(1);
             s.Raise(0);
         },
         {1, 2, 3, 2, 3},
         {2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Signal<int> signal;
        std::vector<int> calls;
        int added = 0;
        signal.Add([&](int) {
            calls.push_back(1);
            // In two rows this call removes the very handler that is running, and the loop below
            // still reads its captures. The signal therefore has to keep a removed handler alive
            // until it returns.
            c.act(signal, added);
            // An add made during the raise: it records and, once only, adds nothing more.
            for (; added > 0; --added)
                signal.Add([&, n = int(signal.size()) + 1](int) { calls.push_back(n); });
        });
        signal.Add([&](int) { calls.push_back(2); });
        signal.Add([&](int) { calls.push_back(3); });
        signal.Raise(0);
        EXPECT_EQ(calls, c.first);
        calls.clear();
        signal.Raise(0);
        EXPECT_EQ(calls, c.second);
    }
}

// A handler added while the signal is raised waits for the next outermost raise, also when a raise
// nested in that one comes first; one added and removed again during the raise is never called.
TEST(SignalTest, AHandlerAddedDuringARaiseIsFirstCalledByTheNextOutermostRaise) {
    Signal<int> signal;
    std::vector<int> calls;
    int dropped = 0;
    const int first = signal.Add([&](int depth) {
        calls.push_back(depth == 0 ? 1 : 10);
        // The nested raise calls this handler again with depth 1. Leaving here keeps it from
        // adding handlers and raising once more without end.
        if (depth > 0)
            return;
        signal.Add([&](int d) { calls.push_back(d == 0 ? 4 : 40); });
        dropped = signal.Add([&](int) { calls.push_back(5); });
        signal.Raise(1);
        // The handler is taken out while it still waits for its first call, so removal has to
        // reach waiting handlers as well as those already in the list.
        signal.Remove(dropped);
    });
    signal.Add([&](int depth) { calls.push_back(depth == 0 ? 2 : 20); });
    signal.Raise(0);
    // 1 and 2 come from the outer raise, 10 and 20 from the nested one in between. Neither 40 nor
    // 4 appears, so the new handler waits through both.
    EXPECT_EQ(calls, (std::vector<int>{1, 10, 20, 2}));
    EXPECT_EQ(signal.size(), 3u);
    // Without this the second raise would add two more handlers and nest again, and the calls
    // would no longer show just the handler that waited.
    signal.Remove(first);
    calls.clear();
    signal.Raise(0);
    EXPECT_EQ(calls, (std::vector<int>{2, 4}));
}

TEST(SignalTest, ASteadyRaiseAllocatesNothing) {
    Signal<int> signal;
    int sum = 0;
    // A capture larger than std::function's inline buffer, as a cell's handler holds.
    std::array<int64_t, 4> big{1, 2, 3, 4};
    signal.Add([&sum, big](int index) { sum += index + int(big[0]); });
    signal.Add([&sum](int index) { sum += index; });
    // Raised once before counting starts, so that anything the signal sets up on first use is not
    // charged to the steady state.
    signal.Raise(1);
    zuri::testing::AllocationScope steady;
    for (int i = 0; i < 100; ++i)
        signal.Raise(i);
    EXPECT_EQ(steady.count(), 0);
    // Shows that the handlers really ran: the first raise adds 3 and the hundred counted ones add
    // 2i + 1 each, 10003 in all.
    EXPECT_GT(sum, 0);
}
