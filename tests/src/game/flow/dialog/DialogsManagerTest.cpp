/*
 * Runs a live dialogs manager against a small term file written for each test and checks what it
 * sends when dialogs are triggered, ended or cut short by a language change. A test dispatches a
 * trigger event, the manager looks up the text and broadcasts an entry set, and a listening probe
 * records it for the assertions. The input switches, game mode, level keys and current language
 * are shared state, so the fixture sets them before the manager is created. A dialog that turned
 * input off keeps it off until the end event arrives with true, which is why many tests send that
 * event between steps. The later tests leave the events aside and check how speaker assets are
 * parsed, merged and reported.
 */
#include "game/flow/dialog/DialogsManager.h"

#include "Drumel.Common/GameEnums.h"
#include "Drumel.Common/GameEvent.h"
#include "Drumel.Common/GameLauncher.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/LdEditFlowControl.h"
#include "engine/core/ContentCheck.h"
#include "engine/core/Resources.h"
#include "engine/events/BusObserver.h"
#include "engine/text/Localization.h"
#include "game/characters/ButtonPromptData.h"
#include "game/characters/ButtonPromptManager.h"
#include "game/characters/ZuriInputManager.h"
#include "game/flow/dialog/DialogSource.h"
#include "game/flow/level/LevelContainerFlow.h"
#include "game/services/GameSettings.h"
#include "game/ui/menus/InGameUIManager.h"
#include "support/EngineTest.h"
#include "support/FuzzCorpus.h"

#include <fstream>

using engine::GameObject;
using engine::Localization;

namespace {

// Keeps a copy of every entry set shown.
class ShowProbe : public engine::EventListener {
public:
    // Grows by one for each ShowDialog event, so the tests read both how often something was shown
    // and, by index, which showing it was.
    std::vector<DialogEntrySet> shown;
    void OnShow(DialogEntrySet* set) { shown.push_back(*set); }

protected:
    const engine::ListenerTable& Listeners() const override {
        // Static, so the table is built on the first call and the returned reference stays valid
        // afterwards.
        static const engine::ListenerTable table{
            engine::On<&ShowProbe::OnShow>("OnShow", {GameEvent::ShowDialog}),
        };
        return table;
    }
};

// Parses under the fixed name "Speaker.json", the name that the tests look for in the logged
// errors and warnings.
std::shared_ptr<DialogCharacterSettings> Speaker(const char* json) {
    return DialogCharacterSettings::Parse(json, "Speaker.json");
}

// Every test starts in PlayLevel mode, in English, with input on and exactly one manager, one
// probe and one input manager in the scene.
class DialogsManagerTest : public engine::testing::EngineTest {
public:
    void SetUp() override {
        EngineTest::SetUp();
        // The short key "A" exists under both W01_L01 and W09_E01 with different texts, so the
        // text shown tells which level key was used as the prefix. Only the first of these and
        // "Boss Intro" have French texts, which the language tests need.
        const auto file = dataDir() / "terms.json";
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before Initialize reads it.
        std::ofstream(file) << R"({"languages": ["English", "French"], "terms": {
            "dialogs/W01_L01_A": {"English": "@Duvev: Hello<time=4>\n@Toast: Hi", "French": "@Duvev: Salut"},
            "dialogs/W09_E01_A": {"English": "@Duvev: From the editor"},
            "dialogs/Boss Intro": {"English": "@Zizeri: Ha", "French": "@Zizeri: Ah"},
            "hints/W01_L02_H": {"English": "Jump<time=5>"},
            "instructions/kitty move": {"English": "<action=\"move\"> to move @you"}
        }})";
        Localization::Initialize(file);
        Localization::SetLanguage("English");
        GameSettings::instance()->LanguageKey = "English";
        GameLauncher::GameMode = GameMode::PlayLevel;
        // The played level and the edited level get different keys on purpose: a short key
        // resolved through the wrong one would give another text.
        LevelContainerFlow::LevelKey = "W01_L01";
        LdEditFlowControl::LevelKey = "W09_E01";
        InGameUIManager::ListenToInput = true;
        manager = GameObject::Create("Dialogs")->AddComponent<DialogsManager>();
        probe = GameObject::Create("Probe")->AddComponent<ShowProbe>();
        input = GameObject::Create("Input")->AddComponent<ZuriInputManager>();
        StepFrames(1);
    }

    // Builds a source at (3, 4, 0), a position that differs from the zero vector expected for
    // dialogs started by key, so a set that lost its source's position is noticed.
    DialogSource* MakeSource(DialogType type, std::string key, bool disableInput, bool inputContinue) {
        auto* source = GameObject::Create("Source")->AddComponent<DialogSource>();
        source->type = type;
        source->key = std::move(key);
        source->shouldDisableInput = disableInput;
        source->inputControlContinue = inputContinue;
        source->transform()->SetPosition({3, 4, 0});
        return source;
    }

    bool InputOn() const { return input->InputDetectionActive; }

    DialogsManager* manager = nullptr;
    ShowProbe* probe = nullptr;
    ZuriInputManager* input = nullptr;
};

// Runs all cases against the same manager, so each one also proves that the case before it was
// fully ended.
TEST_F(DialogsManagerTest, TheThreeTriggersSendTheirSetsAndSwitchInputAsAsked) {
    struct Case {
        const char* name;
        // The fixture comes in as a parameter, so the lambdas capture nothing, and the cases by
        // key can ignore it.
        std::function<void(DialogsManagerTest&)> fire;
        size_t entries;
        bool loop, inputContinue, inputOff;
        DialogType type;
        engine::Vector3 position;
    };
    const std::vector<Case> cases{
        {"short source key in PlayLevel",
         [](DialogsManagerTest& t) {
             // "A" is completed with the level key to dialogs/W01_L01_A, whose English text has
             // two lines, hence two entries.
             GameUtil::Dispatch(nullptr, GameEvent::TriggerDialogBySource,
                                t.MakeSource(DialogType::Dialog, "A", true, false));
         },
         2,
         false,
         false,
         true,
         DialogType::Dialog,
         {3, 4, 0}},
        {"hint loops, input left on",
         [](DialogsManagerTest& t) {
             // This key already carries a level name, W01_L02, and is found although the current
             // level is W01_L01. Looping follows from the Hint type, as the source has no flag for
             // it.
             GameUtil::Dispatch(nullptr, GameEvent::TriggerDialogBySource,
                                t.MakeSource(DialogType::Hint, "W01_L02_H", false, true));
         },
         1,
         true,
         true,
         false,
         DialogType::Hint,
         {3, 4, 0}},
        {"by key, both flags true",
         [](DialogsManagerTest&) {
             // The plain event carries no flags and acts as if both were true: the dialog
             // continues on input and input detection goes off. With no source there is no
             // position, so zero is expected.
             GameUtil::Dispatch(nullptr, GameEvent::TriggerDialogByKey, std::string("Boss Intro"));
         },
         1,
         false,
         true,
         true,
         DialogType::Dialog,
         {0, 0, 0}},
        {"by key with its flags",
         [](DialogsManagerTest&) {
             // The same text with both flags off: input stays on and the set does not continue on
             // input.
             GameUtil::Dispatch(nullptr, GameEvent::TriggerDialogByKeyExtra, std::string("Boss Intro"), false,
                                false);
         },
         1,
         false,
         false,
         false,
         DialogType::Dialog,
         {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so that size 1 and index 0 refer to this case's set alone.
        probe->shown.clear();
        c.fire(*this);
        ASSERT_EQ(probe->shown.size(), 1u);
        const DialogEntrySet& set = probe->shown[0];
        EXPECT_EQ(set.entries.size(), c.entries);
        EXPECT_EQ(set.shouldLoop, c.loop);
        EXPECT_EQ(set.inputControlContinue, c.inputContinue);
        EXPECT_EQ(set.type, c.type);
        EXPECT_EQ(set.sourcePosition, c.position);
        EXPECT_EQ(InputOn(), !c.inputOff);
        EXPECT_EQ(InGameUIManager::ListenToInput, !c.inputOff);
        // The argument true asks for input to be restored. Without this step the hint case, which
        // expects input on, would inherit the switched-off state of the case before it.
        GameUtil::Dispatch(nullptr, GameEvent::HideDialogEnd, true);
        EXPECT_TRUE(InputOn());
        EXPECT_TRUE(InGameUIManager::ListenToInput);
        // Both the source and the key must be forgotten whichever of them started the dialog,
        // because a remembered one would be restarted by a language change.
        EXPECT_FALSE(manager->usingDialogSource);
        EXPECT_FALSE(manager->usingDialogKey);
    }
}

TEST_F(DialogsManagerTest, AShownSetReadsInTheTraceByTypeCountAndFlags) {
    std::vector<std::string> lines;
    // The observer is handed events of other kinds too, hence the filter. It holds a reference to
    // the local list, so it must be removed before the test returns.
    const int id = engine::BusObserver::Add([&](engine::EventKey event, const engine::EventArgs& args) {
        if (event == engine::EventKey(GameEvent::ShowDialog))
            lines.push_back(engine::BusObserver::FormatArgs(args));
    });
    GameUtil::Dispatch(nullptr, GameEvent::TriggerDialogBySource,
                       MakeSource(DialogType::Dialog, "A", false, true));
    // Sent while the first dialog is still running: no end event is needed between two triggers
    // for the second set to go out.
    GameUtil::Dispatch(nullptr, GameEvent::TriggerDialogBySource,
                       MakeSource(DialogType::Hint, "W01_L02_H", false, false));
    engine::BusObserver::Remove(id);
    EXPECT_EQ(lines, (std::vector<std::string>{"set(type=Dialog,entries=2,loop=false,continue=true)",
                                               "set(type=Hint,entries=1,loop=true,continue=false)"}));
}

TEST_F(DialogsManagerTest, TheContinuePromptShowsTheInteractButton) {
    // The prompt data is initialised by hand before the lookup, so the test does not depend on
    // another test having loaded it.
    ButtonPromptData::ForceInit();
    const auto* actions = ButtonPromptData::GetInputActions("dialog continue");
    ASSERT_TRUE(actions);
    EXPECT_EQ(*actions, std::vector<std::string>{"Interact"});
    // The alias and the action it stands for must format to the same text, and the search below
    // makes sure that no tag was left unreplaced.
    const std::string prompt = ButtonPromptManager::GetFormatString("<action=\"dialog continue\">");
    EXPECT_EQ(prompt, ButtonPromptManager::GetFormatString("<action=\"Interact\">"));
    EXPECT_EQ(prompt.find("<action="), std::string::npos);
}

// The end event does two separate things: it forgets the dialog in every case, and restores input
// only when its argument is true.
TEST_F(DialogsManagerTest, HideDialogEndWithoutRecoveryLeavesInputOffButForgetsTheDialog) {
    GameUtil::Dispatch(nullptr, GameEvent::TriggerDialogByKey, std::string("Boss Intro"));
    ASSERT_EQ(manager->usingDialogKey, "Boss Intro");
    GameUtil::Dispatch(nullptr, GameEvent::HideDialogEnd, false);
    EXPECT_FALSE(InputOn());
    EXPECT_FALSE(InGameUIManager::ListenToInput);
    EXPECT_FALSE(manager->usingDialogKey);
}

// The two triggers treat a missing term differently: a source falls back to one "Broadcast" entry
// with the key as its text, while a key sends nothing.
TEST_F(DialogsManagerTest, UntranslatedSourceShowsItsKeyAndUntranslatedKeyShowsNothing) {
    GameUtil::Dispatch(nullptr, GameEvent::TriggerDialogBySource,
                       MakeSource(DialogType::Dialog, "Missing Line", true, true));
    ASSERT_EQ(probe->shown.size(), 1u);
    ASSERT_EQ(probe->shown[0].entries.size(), 1u);
    EXPECT_EQ(probe->shown[0].entries[0].character, "Broadcast");
    EXPECT_EQ(probe->shown[0].entries[0].showText, "Missing Line");
    // Input is restored before the second trigger, so finding it on at the end shows that a key
    // without a text never switched it off.
    GameUtil::Dispatch(nullptr, GameEvent::HideDialogEnd, true);

    GameUtil::Dispatch(nullptr, GameEvent::TriggerDialogByKey, std::string("Nobody Wrote This"));
    EXPECT_EQ(probe->shown.size(), 1u);
    EXPECT_TRUE(InputOn());
    EXPECT_TRUE(InGameUIManager::ListenToInput);
}

// In LdPlayLevel mode "A" becomes dialogs/W09_E01_A, from the edited level's key. The speaker mark
// "@Duvev: " is not part of the text shown.
TEST_F(DialogsManagerTest, ShortKeysTakeTheEditorsLevelKeyOutsidePlayLevelAndUnknownShowsNothing) {
    GameLauncher::GameMode = GameMode::LdPlayLevel;
    GameUtil::Dispatch(nullptr, GameEvent::TriggerDialogBySource,
                       MakeSource(DialogType::Dialog, "A", false, true));
    ASSERT_EQ(probe->shown.size(), 1u);
    EXPECT_EQ(probe->shown[0].entries[0].showText, "From the editor");
    // The source asks for input to be disabled, yet with type Unknown nothing is shown and input
    // stays on, so the player is not left waiting for a dialog that never comes.
    GameUtil::Dispatch(nullptr, GameEvent::TriggerDialogBySource,
                       MakeSource(DialogType::Unknown, "A", true, true));
    EXPECT_EQ(probe->shown.size(), 1u);
    EXPECT_TRUE(InputOn());
}

// Instructions skip the speaker parsing: "@you" stays in the text instead of naming a character,
// and the action tag is left as written.
TEST_F(DialogsManagerTest, InstructionIsOneRawBroadcastLineAtTheLanguageFactor) {
    GameUtil::Dispatch(nullptr, GameEvent::TriggerDialogBySource,
                       MakeSource(DialogType::Instruction, "kitty move", false, true));
    ASSERT_EQ(probe->shown.size(), 1u);
    ASSERT_EQ(probe->shown[0].entries.size(), 1u);
    const DialogSingleEntry& entry = probe->shown[0].entries[0];
    EXPECT_EQ(entry.showText, "<action=\"move\"> to move @you");
    EXPECT_FALSE(entry.showSpeaker);
    // The factor expected under English, in contrast to the 9999 used when a language change
    // restarts a dialog.
    EXPECT_FLOAT_EQ(entry.speed, 3.0f);
}

TEST_F(DialogsManagerTest, LanguageChangeRestartsTheRunningDialogTypedAtOnce) {
    GameUtil::Dispatch(nullptr, GameEvent::TriggerDialogBySource,
                       MakeSource(DialogType::Dialog, "A", true, true));
    // Setting the language is enough to make the manager send the running dialog again. The second
    // set comes from the French term, which has one line where the English has two.
    Localization::SetLanguage("French");
    ASSERT_EQ(probe->shown.size(), 2u);
    EXPECT_EQ(probe->shown[1].entries[0].showText, "Salut");
    EXPECT_FLOAT_EQ(probe->shown[1].entries[0].speed, 9999.0f);
    // The speed override lasts for the restart only; if it stayed set, later dialogs would be
    // typed at once as well.
    EXPECT_FALSE(manager->overrideLanguageSpeed);
    GameUtil::Dispatch(nullptr, GameEvent::HideDialogEnd, true);

    // A key dialog started with both flags off keeps them when it restarts: input stays on.
    GameUtil::Dispatch(nullptr, GameEvent::TriggerDialogByKeyExtra, std::string("Boss Intro"), false, false);
    Localization::SetLanguage("English");
    // Four sets by now: the source dialog, its French restart, the key dialog in French and its
    // English restart, which is index 3.
    ASSERT_EQ(probe->shown.size(), 4u);
    EXPECT_EQ(probe->shown[3].entries[0].showText, "Ha");
    EXPECT_FLOAT_EQ(probe->shown[3].entries[0].speed, 9999.0f);
    EXPECT_FALSE(probe->shown[3].inputControlContinue);
    EXPECT_TRUE(InputOn());
    EXPECT_TRUE(InGameUIManager::ListenToInput);

    // After the end nothing restarts.
    GameUtil::Dispatch(nullptr, GameEvent::HideDialogEnd, true);
    Localization::SetLanguage("French");
    EXPECT_EQ(probe->shown.size(), 4u);
}

// The times come from the time tags in the translated text: 5 for the hint, and 4 for the dialog
// although its second line has no tag.
TEST_F(DialogsManagerTest, GetTimeReadsTheSourcesTextAndIsMinusOneWithoutAManager) {
    DialogSource* hint = MakeSource(DialogType::Hint, "W01_L02_H", false, true);
    EXPECT_FLOAT_EQ(DialogsManager::GetTime(hint), 5.0f);
    EXPECT_FLOAT_EQ(DialogsManager::GetTime(MakeSource(DialogType::Dialog, "A", false, true)), 4.0f);
    // Destroying the manager clears the static instance at once, so GetTime has nobody to ask and
    // returns -1 in place of a time.
    GameObject::DestroyImmediate(manager->gameObject());
    EXPECT_FALSE(DialogsManager::instance);
    EXPECT_FLOAT_EQ(DialogsManager::GetTime(hint), -1.0f);
    GameUtil::Dispatch(nullptr, GameEvent::TriggerDialogBySource, hint);
    // The probe is never cleared in this test, so an empty list also shows that asking for the
    // time sends no dialog.
    EXPECT_TRUE(probe->shown.empty());
}

TEST_F(DialogsManagerTest, TheSpeakerTableLoadsOnceFromTheShippedAssets) {
    EXPECT_EQ(manager->characterSettingsDict.count("Duvev"), 1u);
    EXPECT_EQ(manager->characterSettingsDict.count("Toast"), 1u);
    EXPECT_EQ(manager->characterSettingsDict.count("Zizeri"), 1u);
    // The table is emptied by hand and stays empty after a second load call, so code that clears
    // it cannot count on that call to fill it again.
    manager->characterSettingsDict.clear();
    manager->LoadCharacterSettings();
    EXPECT_TRUE(manager->characterSettingsDict.empty());
}

TEST_F(DialogsManagerTest, TwoSpeakerAssetsWithOneKeyKeepTheFirstAndNameBoth) {
    // A second asset with the key "Duvev" but a speed of 0.5, so the speed found in the table
    // tells which of the two was kept: 0.05 means the first.
    engine::Resources::Register<DialogCharacterSettings>(
        "Character Settings/zz Copy", [] { return Speaker(R"({"key": "Duvev", "wordSpeed": 0.5})"); });
    ExpectError("\"Character Settings/Duvev\" and \"Character Settings/zz Copy\" share the key \"Duvev\"");
    // Starts as the opposite of the expected result, so the check passes only if the loader writes
    // the flag.
    bool unique = true;
    const auto table = DialogScript::LoadSpeakerTable(&unique);
    EXPECT_FALSE(unique);
    EXPECT_FLOAT_EQ(table.at("Duvev").wordSpeed, 0.05f);

    engine::ContentReport report;
    DialogCharacterSettings::CheckContent(report);
    ASSERT_EQ(report.problems().size(), 1u);
    // The problem is filed under the later asset and its reason names the earlier one, so both can
    // be found from a single report entry.
    EXPECT_EQ(report.problems()[0].file, "Character Settings/zz Copy");
    EXPECT_NE(report.problems()[0].reason.find("Character Settings/Duvev"), std::string::npos);
}

TEST_F(DialogsManagerTest, TheShippedSpeakersPassTheirContentCheck) {
    engine::ContentReport report;
    DialogCharacterSettings::CheckContent(report);
    EXPECT_TRUE(report.problems().empty());
    // Starts as false here for the same reason that the duplicate test starts with true.
    bool unique = false;
    EXPECT_EQ(DialogScript::LoadSpeakerTable(&unique).size(), 3u);
    EXPECT_TRUE(unique);
}

// There are two grades of bad input: a number out of range is mended on its own and the rest is
// kept, while a wrong type or broken JSON drops the whole asset to defaults.
TEST_F(DialogsManagerTest, SpeakerAssetsMendBadValuesAndFallBackToDefaults) {
    struct Case {
        const char* json;
        bool error;
        float wordSpeed;
        engine::Color color;
        const char* key;
    };
    // In the second case speed 0 becomes 0.05 and the colour [2, -1, 0.5, 7] is clamped to (1, 0,
    // 0.5, 1). A colour of three numbers gets alpha 1. In the error cases even a readable key such
    // as "Toast" is dropped, and 1e400 counts as an error because it exceeds the range of a
    // double.
    const std::vector<Case> cases{
        {R"({"key": "Toast", "wordSpeed": 0.08, "color": [1, 0.5, 0.25]})",
         false,
         0.08f,
         {1, 0.5f, 0.25f, 1},
         "Toast"},
        {R"({"key": "Toast", "wordSpeed": 0, "color": [2, -1, 0.5, 7]})",
         false,
         0.05f,
         {1, 0, 0.5f, 1},
         "Toast"},
        {R"({"key": "Toast", "wordSpeed": -0.5})", false, 0.05f, engine::Color::white(), "Toast"},
        {R"({"key": "Toast", "wordSpeed": 1e400})", true, 0.05f, engine::Color::white(), ""},
        {R"({"key": 3})", true, 0.05f, engine::Color::white(), ""},
        {R"({"key": "Toast", "color": [1, "x", 0]})", true, 0.05f, engine::Color::white(), ""},
        {R"({"key": "Toast", )", true, 0.05f, engine::Color::white(), ""},
        {R"([1, 2])", true, 0.05f, engine::Color::white(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        if (c.error)
            ExpectError("Speaker.json");
        const auto settings = Speaker(c.json);
        ASSERT_TRUE(settings);
        EXPECT_EQ(settings->key, c.key);
        EXPECT_FLOAT_EQ(settings->wordSpeed, c.wordSpeed);
        EXPECT_EQ(settings->color, c.color);
    }
    // Three warnings fit the mended values: speed and colour in the second case, speed in the
    // third. The broken assets log errors instead.
    EXPECT_EQ(CountLogs("Speaker.json", engine::LogLevel::Warning), 3);
}

// Damaged files must log an error that names them, and still give a usable object.
TEST_F(DialogsManagerTest, SpeakerCorpusParsesWithoutAThrow) {
    for (const auto& file : engine::testing::ReadFuzzCorpus("dialog_speaker")) {
        SCOPED_TRACE(file.name);
        if (file.damaged)
            ExpectError(file.name);
        const auto settings = DialogCharacterSettings::Parse(file.bytes, file.name);
        ASSERT_TRUE(settings);
        // This comparison also fails for NaN, so it rules out more than zero and negative speeds.
        EXPECT_GT(settings->wordSpeed, 0.0f);
    }
}

} // namespace
