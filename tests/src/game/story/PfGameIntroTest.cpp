// The game's intro in the shipped first level: the video's three ways out (its end, a cancel, an
// error) start one intro sequence between them; the scene events and Interact act once and only when
// they may; a bad field leaves the component out; the content check names a level and a missing key.

#include "game/story/PfGameIntro.h"

#include "Vesk.LD.Runtime/model/KeyReferenceUnit.h"
#include "Vesk.LD.Runtime/model/LevelData.h"
#include "engine/core/ContentCheck.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayTrace.h"
#include "engine/input/InputMapping.h"
#include "engine/render/Animation.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/services/VideoPlayer.h"
#include "engine/services/VideoSource.h"
#include "game/flow/dialog/DialogSource.h"
#include "game/flow/level/LevelSceneTable.h"
#include "game/flow/level/ZuriLdGameFlowControl.h"
#include "game/gadgets/PositionGate.h"
#include "game/services/GameProgress.h"
#include "game/services/GameProgressData.h"
#include "game/services/VeInputManager.h"
#include "game/story/StoryComponents.h"
#include "support/EngineTest.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using engine::services::ScriptedVideoSource;

namespace {

// Runs the intro inside the shipped W01 L01 level and reads most of what happened from the
// in-memory play trace. A scripted video source stands in for the real player, so a test can let
// the clip play or make it fail. Load reads the level, may change the intro's fields, registers
// the result and returns the live component; tests then press keys or call the component's event
// methods and count trace lines. The last test needs no scene: it runs the content check on copies
// of the level's files.
const fs::path kLevel = fs::path(ZURI_SOURCE_DIR) / "content/levels/W01/L01/main.zlv";

// Every test gets a fresh video script, a fresh trace and save slot 1. The order matters: the
// source and the trace must be in place before Load, since loading the scene can already use both.
class PfGameIntroTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StoryComponents::Register();
        GameProgress::instance()->LoadSave(1);
        // The script is shared with the installed source, so a test may still change its answer
        // after SetUp, as long as it does so before Load.
        script = std::make_shared<ScriptedVideoSource::Script>();
        ScriptedVideoSource::Install(script);
        engine::PlayTrace::OpenMemory();
    }
    // The trace is closed before the base class takes the engine down.
    void TearDown() override {
        engine::PlayTrace::Close();
        EngineTest::TearDown();
    }

    // Loads the shipped level, with `edit` applied to its intro's fields first.
    PfGameIntro* Load(const std::function<void(engine::save::Json&)>& edit = {}) {
        std::string error;
        std::vector<std::string> warnings;
        auto source = LevelSceneTable::ReadSource(kLevel, error, warnings);
        EXPECT_TRUE(source) << error;
        if (!source)
            return nullptr;
        // An empty function means no edit. Otherwise it has to run before Register, because the
        // scene is built from what is registered.
        if (edit)
            for (auto& component : source->settings.components)
                if (component.type == PfGameIntro::FullName)
                    edit(component.fields);
        LevelSceneTable::Register(*source);
        LoadSceneNow(source->name, engine::LoadSceneMode::Single);
        return engine::GameObject::FindObjectOfType<PfGameIntro>();
    }

    // Trace lines from `from` on that contain `text`.
    int Count(const std::string& text) const {
        const auto lines = engine::PlayTrace::Lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }
    // The frame of the first trace line that contains `text`; -1 when none.
    int64_t FrameOf(const std::string& text) const {
        for (const std::string& line : engine::PlayTrace::Lines())
            if (line.find(text) != std::string::npos)
                return std::stoll(line.substr(0, line.find(' ')));
        return -1;
    }
    // A press takes two frames, one down and one up. The release lets a second press of the same
    // key count as a new one.
    void Press(SDL_Scancode key) {
        engine::input::InputMapping::Get().SetKey(key, true);
        StepFrames(1);
        engine::input::InputMapping::Get().SetKey(key, false);
        StepFrames(1);
    }

    std::shared_ptr<ScriptedVideoSource::Script> script;
};

TEST_F(PfGameIntroTest, AFailingVideoEndsTheLoadingAndPlaysTheSameIntro) {
    // Set before Load, so the player meets the failure at its first attempt to prepare the clip.
    script->answer = ScriptedVideoSource::Answer::Failed;
    script->message = "no decoder";
    ExpectError("Video Player Error: no decoder");
    PfGameIntro* intro = Load();
    ASSERT_TRUE(intro);
    // Taken right after loading, as the zero point for the timing check at the end of the test.
    const int64_t start = engine::Time::frameCount();
    StepFrames(2);
    EXPECT_TRUE(intro->videoEnded());
    // The clip never played, so its sound must not start, yet the intro sequence has begun exactly
    // once.
    EXPECT_EQ(Count("sound Play_intro_advertisement"), 0);
    EXPECT_EQ(Count("event GameEvent.SetPlayerResetAvailable false"), 1);
    // 1 s, the room clip (3 s), 2 s: as after a played clip.
    StepSeconds(1.1);
    EXPECT_TRUE(intro->toastRoomAnimation->IsPlaying(PfGameIntro::kRoomClip));
    // Brings the total to about 6.1 s, just past the 1 + 3 + 2 s of the sequence.
    StepSeconds(5);
    const int64_t shown = FrameOf("event GameEvent.TriggerDialogBySource \"Intro Instruction\"");
    // FrameOf gives -1 for a missing line, which must not reach the subtraction below.
    ASSERT_GT(shown, 0);
    // Six seconds at 64 frames each are 384 frames, plus one, gives 385; the tolerance of 2
    // accepts 383 to 387.
    EXPECT_NEAR(static_cast<double>(shown - start), 1 + 6 * 64, 2);
    EXPECT_TRUE(VeInputManager::GetInstance()->InputDetectionActive);
}

TEST_F(PfGameIntroTest, TheLoopPointACancelAndAnErrorTogetherStartOneIntro) {
    PfGameIntro* intro = Load();
    ASSERT_TRUE(intro);
    StepFrames(2);
    EXPECT_EQ(Count("sound Play_intro_advertisement"), 1);
    // Backspace cancels the video, the first of the three ways out to arrive. The ones tried after
    // it must find the video already ended.
    Press(SDL_SCANCODE_BACKSPACE);
    EXPECT_TRUE(intro->videoEnded());
    // The clip's own end and a late error after the cancel change nothing.
    intro->OnVideoEnd();
    ExpectError("Video Player Error: late");
    intro->OnErrorReceived("late");
    Press(SDL_SCANCODE_BACKSPACE);
    // Longer than the whole six-second sequence, so a second one started by mistake would have
    // shown its dialog by now and raised the counts below to 2.
    StepSeconds(7);
    EXPECT_EQ(Count("sound Stop_intro_advertisement"), 1);
    EXPECT_EQ(Count("event GameEvent.SetPlayerResetAvailable false"), 1);
    EXPECT_EQ(Count("event GameEvent.TriggerDialogBySource \"Intro Instruction\""), 1);
    EXPECT_EQ(Count("event GameEvent.ShowOnScreenMenuButton"), 1);
}

TEST_F(PfGameIntroTest, SceneEventsActOnceAndInteractNeedsInputDetection) {
    PfGameIntro* intro = Load();
    ASSERT_TRUE(intro);
    StepFrames(2);
    // Cancelling the clip and waiting out the sequence leads to the state in which the player has
    // control and the scene events matter.
    Press(SDL_SCANCODE_BACKSPACE);
    StepSeconds(7);
    ASSERT_EQ(intro->dialogSource->key, "kitty move");

    // Leaving and entering the machine area again shows the machine instruction each time.
    for (int i = 0; i < 2; ++i) {
        intro->OnTriggerTargetEvent("near milk machine", nullptr);
        intro->OnTriggerTargetEvent("near milk machine", nullptr);
        intro->OnTriggerTargetEvent("exit milk machine", nullptr);
    }
    // Four "near" calls in two rounds give two prompts: the repeat inside a round does nothing,
    // and "exit" makes the next "near" count again.
    EXPECT_EQ(Count("event GameEvent.ShowInteractPrompt"), 2);
    EXPECT_EQ(Count("event GameEvent.HideInteractPrompt"), 2);
    EXPECT_EQ(intro->dialogSource->key, "milk machine");

    // A second "break milk" does nothing; while the bottle breaks input is off, so Interact near the
    // machine does not start it.
    intro->OnTriggerTargetEvent("break milk", nullptr);
    intro->OnTriggerTargetEvent("break milk", nullptr);
    // Puts the player in the machine's area, so that the switched-off input is the only thing left
    // to stop the Interact below.
    intro->OnTriggerTargetEvent("near milk machine", nullptr);
    StepFrames(8);
    EXPECT_FALSE(VeInputManager::GetInstance()->InputDetectionActive);
    Press(SDL_SCANCODE_E);
    EXPECT_FALSE(intro->isMilkMachineBroken);
    // Long enough for the bottle to finish breaking, which gives input back. The sound was played
    // once for two "break milk" events, and blend shape 1 has arrived at 100.
    StepSeconds(1.5);
    EXPECT_EQ(Count("sound Play_sfx_toast_into"), 1);
    EXPECT_EQ(intro->milkBottleRenderer->GetBlendShapeWeight(1), 100);

    // With input back, Interact breaks the machine once; the gate opens 3.9 s later.
    PositionGate* gate = intro->movingPlatformUnit.Get();
    ASSERT_TRUE(gate);
    EXPECT_FALSE(gate->State());
    Press(SDL_SCANCODE_E);
    EXPECT_TRUE(intro->isMilkMachineBroken);
    // A second Interact on the broken machine must not restart it; the single recycle sound
    // further down shows that.
    Press(SDL_SCANCODE_E);
    // With the frames used by the two presses this is still under 3.9 s since the break, so the
    // gate is shut. The next 0.4 s carry it past that mark.
    StepSeconds(3.7);
    EXPECT_FALSE(gate->State());
    StepSeconds(0.4);
    EXPECT_TRUE(gate->State());
    EXPECT_EQ(Count("sound Play_sfx_energy_recycle"), 1);
    EXPECT_EQ(intro->milkMachine->GetBlendShapeWeight(0), 100);
    // After the machine broke, entering its area shows nothing.
    intro->OnTriggerTargetEvent("exit milk machine", nullptr);
    // Earlier entries have already left prompt lines in the trace, so the check compares with this
    // count instead of expecting zero.
    const int prompts = Count("event GameEvent.ShowInteractPrompt");
    intro->OnTriggerTargetEvent("near milk machine", nullptr);
    EXPECT_EQ(Count("event GameEvent.ShowInteractPrompt"), prompts);

    // The first two events go by containment, the last two by equality; unknown names do nothing.
    intro->OnTriggerTargetEvent("disable kitty move", nullptr);
    intro->OnTriggerTargetEvent("enable zuri control now", nullptr);
    intro->OnTriggerTargetEvent("nothing known", nullptr);
    StepFrames(1);
    EXPECT_EQ(Count("event GameEvent.SetTouchControlScheme 2"), 1);
    EXPECT_EQ(Count("event GameEvent.SetTouchControlScheme 4"), 1);

    // Leaving through the portal records the feature and asks for a save by setting a flag.
    intro->OnPlayerEnterExitPortal();
    EXPECT_TRUE(GameProgress::ProgressData()->HasFeature("Pass Intro"));
    EXPECT_TRUE(GameProgress::ShouldSave);
}

TEST_F(PfGameIntroTest, ABadFieldLeavesTheIntroOutAndTheLevelPlays) {
    struct Case {
        const char* field;
        engine::save::Json value;
    };
    // The values are bad in different ways: a number out of range, a text, a list in which only
    // the second entry is wrong, and a number where the clip is named.
    const std::vector<Case> cases{
        {"startIntroDelay", -1},
        {"bottle", "left"},
        {"toastTickSFXPlayTimes", engine::save::Json::array({0.5, "late"})},
        {"clip", 3},
    };
    for (const Case& c : cases) {
        ExpectError(std::string("field \"") + c.field + "\"");
        // Load reads the level again for each case, so one field is bad at a time and the others
        // keep their shipped values.
        PfGameIntro* intro = Load([&](engine::save::Json& fields) { fields[c.field] = c.value; });
        EXPECT_EQ(intro, nullptr) << c.field;
        // Nothing of the intro is left behind, and nothing holds input off.
        EXPECT_FALSE(engine::GameObject::Find("Game Intro")) << c.field;
        StepFrames(3);
        // The level's own flow control is present, so the error cost the level its intro and
        // nothing more.
        EXPECT_TRUE(engine::GameObject::FindObjectOfType<ZuriLdGameFlowControl>()) << c.field;
        EXPECT_TRUE(VeInputManager::GetInstance()->InputDetectionActive) << c.field;
    }
}

TEST_F(PfGameIntroTest, AMissingReferenceIsOneErrorAndTheMachineStillBreaks) {
    // Without its key the reference names nothing the intro knows.
    std::string error;
    std::vector<std::string> warnings;
    auto source = LevelSceneTable::ReadSource(kLevel, error, warnings);
    ASSERT_TRUE(source);
    PfGameIntro* intro = Load();
    ASSERT_TRUE(intro);
    // The key is renamed in the running scene, after the intro has loaded whole, so only the
    // repeated look-up below fails.
    for (KeyReferenceUnit* unit : engine::GameObject::FindObjectsOfType<KeyReferenceUnit>(true))
        if (unit->referenceKey == PfGameIntro::kBasementGate)
            unit->referenceKey = "renamed";
    // Cleared first, so that a null after RefreshReference means the look-up found nothing and did
    // not merely leave the old reference standing.
    intro->movingPlatformUnit = nullptr;
    ExpectError("has no key reference \"basement gate\"");
    ExpectError("targets no gate");
    intro->RefreshReference();
    EXPECT_FALSE(intro->movingPlatformUnit);
    StepFrames(2);
    Press(SDL_SCANCODE_BACKSPACE);
    StepSeconds(7);
    intro->OnTriggerTargetEvent("near milk machine", nullptr);
    Press(SDL_SCANCODE_E);
    // Longer than the 3.9 s the gate would take, so the whole breaking sequence runs through with
    // no gate to open.
    StepSeconds(5);
    EXPECT_EQ(Count("sound Play_sfx_energy_recycle"), 1);
}

// Uses a plain TEST because the check works on level files alone and needs no running scene.
TEST(PfGameIntroCheck, TheContentCheckNamesTheLevelAndTheMissingKey) {
    StoryComponents::Register();
    std::random_device device;
    // The random number keeps test runs at the same time from sharing a folder.
    const fs::path temp = fs::temp_directory_path() / ("zuri-story-check-" + std::to_string(device()));
    fs::create_directories(temp / "W01");
    // The W01 and L01 folders are kept in the copy; the check reports this level as "W01_L01".
    fs::copy(kLevel.parent_path(), temp / "W01" / "L01", fs::copy_options::recursive);
    engine::ContentReport good;
    StoryComponents::Check(temp, good);
    // The untouched copy has to pass first, so that the problem found later can only come from the
    // removed record. Lines() may be empty, hence the guard before its first entry is read.
    EXPECT_TRUE(good.problems().empty()) << (good.Lines().empty() ? "" : good.Lines()[0]);

    std::ifstream in(kLevel, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string reason;
    auto level = LevelData::ReadFile(bytes, kLevel.string(), reason);
    ASSERT_TRUE(level) << reason;
    // The type and the presence of stringDict are tested first, so at() is reached only for a key
    // reference that has a dictionary.
    std::erase_if(level->unitDataList, [](const UnitData& record) {
        return record.type == UnitType::KeyReference && record.stringDict &&
               record.stringDict->at(KeyReferenceUnit::REFERENCE_KEY) == PfGameIntro::kToastAwakeRoom;
    });
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the check reads it.
    std::ofstream(temp / "W01" / "L01" / "main.zlv", std::ios::binary) << level->WriteFile();
    engine::ContentReport broken;
    StoryComponents::Check(temp, broken);
    // Fatal on purpose, since the lines below index the first problem.
    ASSERT_EQ(broken.problems().size(), 1u);
    EXPECT_EQ(broken.problems()[0].item, PfGameIntro::FullName);
    EXPECT_NE(broken.problems()[0].reason.find("level \"W01_L01\" has no key reference \"toast awake room\""),
              std::string::npos)
        << broken.problems()[0].reason;
    // With an error code, a failed removal does not throw and so cannot fail the test.
    std::error_code ec;
    fs::remove_all(temp, ec);
}

} // namespace
