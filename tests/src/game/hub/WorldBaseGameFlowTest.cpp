// The hub flow's entry over the stored reasons, features and map records (its dialogs, achievements,
// milk machine and bottles), the repair from the validation rows, the hints over several entries, and
// the building prompts and interact over "near "/"exit " events.

#include "game/hub/WorldBaseGameFlow.h"
#include "Drumel.Common/GameEvent.h"
#include "Drumel.Common/GameLauncher.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/events/BusObserver.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/services/ScriptedGameService.h"
#include "engine/services/VideoPlayer.h"
#include "engine/services/VideoSource.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/dialog/DialogSource.h"
#include "game/gadgets/GadgetTemplates.h"
#include "game/gadgets/PlayerButton.h"
#include "game/gadgets/SceneEventTrigger.h"
#include "game/gadgets/collectibles/UnlockableItem.h"
#include "game/hub/ride/RollerAwards.h"
#include "game/services/GameProgress.h"
#include "game/services/GameProgressData.h"
#include "game/services/LevelMapData.h"
#include "game/services/LevelMapSetting.h"
#include "game/services/VeskGooglePlay.h"
#include "game/services/VeskSave.h"
#include "game/services/ZuriAchievement.h"
#include "game/ui/menus/InGameUIManager.h"
#include "support/EngineTest.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using R = EnterWorldBaseReason;

class WorldBaseGameFlowTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        LevelMapSetting::RegisterShipped();
        GameProgress::instance()->LoadSave(1);
        observer_ = engine::BusObserver::Add([this](engine::EventKey event, const engine::EventArgs& args) {
            if (event == engine::EventKey(GameEvent::TriggerDialogByKey))
                dialogs.push_back(engine::BusObserver::FormatArgs(args));
            else if (event == engine::EventKey(GameEvent::ShowInteractPrompt))
                events.push_back("show prompt");
            else if (event == engine::EventKey(GameEvent::HideInteractPrompt))
                events.push_back("hide prompt");
            else if (event == engine::EventKey(GameEvent::TriggerDialogBySource))
                events.push_back("prompt " + prompt->key);
            else if (event == engine::EventKey(GameEvent::ShowSaveAnimation))
                ++writes;
        });
        // The flow alone, without the hub level around it (and so without anchors: nothing drawn).
        engine::GameObject* object = engine::GameObject::Create("Flow");
        flow = object->AddComponent<WorldBaseGameFlow>();
        for (auto& part : flow->milkMachineParts)
            part = engine::GameObject::Create("Part")->AddComponent<engine::SkinnedMeshRenderer>();
        flow->milkBottle1 = engine::GameObject::Create("Bottle")->AddComponent<engine::SkinnedMeshRenderer>();
        flow->milkBottle2 = engine::GameObject::Create("Bottle 2");
        prompt = engine::GameObject::Create("Prompt")->AddComponent<DialogSource>();
        flow->dialogSource = prompt;
        // The entry is called by hand; the start sequence has no rooms to start here.
        flow->useCameraBoundsOnAwake = false;
        flow->playTestRecord = false;
    }
    void TearDown() override {
        engine::BusObserver::Remove(observer_);
        EngineTest::TearDown();
    }

    // One entry: the stored reason, then the flow's answer.
    void Enter(int32_t stored) {
        GameProgress::ProgressData()->enterWorldBaseReason = stored;
        GameProgress::ShouldSave = false;
        dialogs.clear();
        writes = 0;
        flow->OnContainerFlowInit();
    }
    // The program quits and starts again on the same slot: the open files are written as the quit
    // writes them, and the record is read back from the slot file.
    void Restart() {
        VeskSave::SaveAllCache();
        VeskSave::RemoveCache(GameProgress::GetDataPath(1));
        GameProgress::instance()->LoadSave(1);
    }

    WorldBaseGameFlow* flow = nullptr;
    DialogSource* prompt = nullptr;
    std::vector<std::string> dialogs;
    std::vector<std::string> events;
    // Slot file writes since the last entry.
    int writes = 0;
    int observer_ = 0;
};

// The milk machine and bottles as seen: one character per machine part (x working, - off), then the
// bottles.
std::string MilkLook(const WorldBaseGameFlow& flow) {
    std::string look;
    for (const auto& part : flow.milkMachineParts)
        look += part->GetBlendShapeWeight(0) == 0 ? 'x' : '-';
    const bool full = flow.milkBottle1->GetBlendShapeWeight(1) == 100;
    const bool second = flow.milkBottle2->activeSelf();
    return look + (full && second ? " full" : !full && !second ? " empty" : " half");
}

// A world's last level finished on its map record.
void FinishLevel(const std::string& world, const std::string& level) {
    LevelMapData record;
    if (std::optional<LevelMapData> stored = LevelMapData::Load(*GameProgress::Cache(), world))
        record = *stored;
    record.worldKey = world;
    LevelMapNodeData node;
    node.name = level;
    node.isUnlock = node.isPlayed = node.isFinished = true;
    record.nodeDataDict[level] = node;
    record.Save(*GameProgress::Cache());
}

TEST_F(WorldBaseGameFlowTest, EachEntryGivesItsDialogsAchievementsMilkAndFeaturesAndClearsItsReason) {
    // Achievements go to the game service's double, signed in; the flow's own first entry comes first.
    auto& service = engine::services::GameService::Install<engine::services::ScriptedGameService>();
    engine::GameObject::Create("Achievements")->AddComponent<ZuriAchievement>();
    VeskGooglePlay::Authenticate();
    StepSeconds(1);
    ASSERT_TRUE(service.IsAuthenticated());

    using Levels = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        int32_t stored;
        std::vector<std::string> features;
        // Last levels finished on the map records.
        Levels finished;
        std::vector<std::string> dialogs;
        std::vector<std::string> achievements;
        const char* milk;
        // The watched features on after the entry.
        std::vector<std::string> featuresAfter;
        // Something to save: written during the entry, or pending for a world's door (below).
        bool saves;
    };
    const std::vector<std::string> allWorlds{"W02", "W03", "W04", "W05"};
    const Case cases[] = {
        {0, {}, {}, {}, {}, "--- empty", {}, false},
        {1, {}, {}, {"\"B00_R01\""}, {}, "--- empty", {}, true},
        // A stored reason is used as it is: the rows are not consulted.
        {1, {}, {{"W01", "L24"}}, {"\"B00_R01\""}, {}, "--- empty", {}, true},
        {2, {}, {}, {"\"B00_R02\""}, {"MAIN_ACHIEVEMENT_4"}, "--- empty", {}, true},
        {3, {}, {}, {"\"B00_R03\""}, {}, "x-- empty", {}, true},
        {4, {"W02", "W03"}, {}, {"\"B00_R04\""}, {}, "xx- empty", {"W02", "W03"}, true},
        {5, {}, {}, {"\"B00_R05\""}, {"MAIN_ACHIEVEMENT_9"}, "--- empty", {}, true},
        {6, {}, {}, {}, {}, "--x full", {"Finish Main Game"}, true},
        // No ride ran in this run: the ride reasons give their achievement and no award dialog.
        {7, {}, {}, {}, {"MAIN_ACHIEVEMENT_4"}, "--- empty", {}, true},
        {8, {}, {}, {}, {"MAIN_ACHIEVEMENT_9"}, "--- empty", {}, true},
        // A stored hint shows its dialog; only the hub's own hints mark the feature.
        {10, {"W02"}, {}, {"\"B00_R10\""}, {}, "--- empty", {"W02"}, true},
        {11, {}, {}, {"\"B00_R11\""}, {}, "--- empty", {}, true},
        // No member: None for that entry (so the hints may follow), one warning, cleared.
        {9, {}, {}, {}, {}, "--- empty", {}, true},
        {9, {"W02"}, {}, {"\"B00_R10\""}, {}, "--- empty", {"W02", "Player Check Skin"}, true},
        {12, {}, {}, {}, {}, "--- empty", {}, true},
        {-1, {}, {}, {}, {}, "--- empty", {}, true},
        // None: the first row whose last level is finished without its feature gives the reason.
        {0, {}, {{"W01", "L24"}}, {"\"B00_R02\""}, {"MAIN_ACHIEVEMENT_4"}, "--- empty", {}, true},
        {0, {"W02"}, {{"W01", "L24"}}, {"\"B00_R10\""}, {}, "--- empty", {"W02", "Player Check Skin"}, true},
        {0, {}, {{"W04", "L28"}, {"W02", "L38"}}, {"\"B00_R03\""}, {}, "x-- empty", {}, true},
        {0,
         {"W02", "W03", "W04"},
         {{"W04", "L28"}},
         {"\"B00_R05\""},
         {"MAIN_ACHIEVEMENT_9"},
         "xx- empty",
         {"W02", "W03", "W04"},
         true},
        {0,
         allWorlds,
         {{"W05", "L26"}},
         {},
         {},
         "xxx full",
         {"W02", "W03", "W04", "W05", "Finish Main Game"},
         true},
        {0,
         {"W02", "Player Check Skin"},
         {},
         {"\"B00_R11\""},
         {},
         "--- empty",
         {"W02", "Player Check Skin", "Player Check Mini Games"},
         true},
        {0,
         {"W02", "Player Check Skin", "Player Check Mini Games"},
         {},
         {},
         {},
         "--- empty",
         {"W02", "Player Check Skin", "Player Check Mini Games"},
         false},
    };
    const std::vector<std::string> watched{
        "W02", "W03", "W04", "W05", "Finish Main Game", "Player Check Skin", "Player Check Mini Games"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& entry = cases[i];
        SCOPED_TRACE("case " + std::to_string(i) + ", stored " + std::to_string(entry.stored));
        // A new record each time, and the two achievements the hub gives not yet had.
        GameProgress::Clear();
        for (const char* key : {"MAIN_ACHIEVEMENT_4", "MAIN_ACHIEVEMENT_9"}) {
            service.SetCompleted(std::string(VeskGooglePlay::ID_PREFIX) + key, false);
            VeskGooglePlay::SetAchievementStatus(std::string(VeskGooglePlay::ID_PREFIX) + key, false);
        }
        for (const std::string& feature : entry.features)
            GameProgress::SetFeatureOn(feature);
        for (const auto& [world, level] : entry.finished)
            FinishLevel(world, level);
        const size_t callsBefore = service.calls().size();
        ClearLogs();
        Enter(entry.stored);
        StepFrames(2);

        EXPECT_EQ(dialogs, entry.dialogs);
        std::vector<std::string> reported;
        for (size_t call = callsBefore; call < service.calls().size(); ++call)
            if (service.calls()[call].operation == "ReportProgress")
                reported.push_back(
                    service.calls()[call].id.substr(std::string(VeskGooglePlay::ID_PREFIX).size()));
        EXPECT_EQ(reported, entry.achievements);
        for (const std::string& key : entry.achievements)
            EXPECT_TRUE(ZuriAchievement::IsUnlock(key)) << key;
        EXPECT_EQ(MilkLook(*flow), entry.milk);
        std::vector<std::string> on;
        for (const std::string& feature : watched)
            if (GameProgress::HasFeature(feature))
                on.push_back(feature);
        EXPECT_EQ(on, entry.featuresAfter);
        EXPECT_EQ(GameProgress::ProgressData()->enterWorldBaseReason, 0);
        // A world's end writes its cleared reason with the door its dialog opens; every other
        // outcome is written at once, so a quit before the next scene change keeps it.
        const bool opensDoor =
            !entry.dialogs.empty() && entry.dialogs[0] >= "\"B00_R02\"" && entry.dialogs[0] <= "\"B00_R05\"";
        EXPECT_EQ(GameProgress::ShouldSave, opensDoor);
        EXPECT_EQ(writes > 0 || GameProgress::ShouldSave, entry.saves);
        EXPECT_EQ(writes > 0, entry.saves && !opensDoor);
        const bool known = entry.stored >= 0 && entry.stored <= 11 && entry.stored != 9;
        EXPECT_EQ(CountLogs("names no reason", engine::LogLevel::Warning), known ? 0 : 1);
    }
}

TEST_F(WorldBaseGameFlowTest, TheMilkMachineFollowsTheFeaturesAndTheBossReasons) {
    const auto off = [&](int part) { return flow->milkMachineParts[part]->GetBlendShapeWeight(0); };
    Enter(0);
    EXPECT_EQ(off(0), 100);
    EXPECT_EQ(off(1), 100);
    EXPECT_EQ(off(2), 100);
    EXPECT_FALSE(flow->milkBottle2->activeSelf());
    // The end of W02 starts part 0 before the feature W03 exists; W03's part 1 likewise.
    Enter(3);
    EXPECT_EQ(off(0), 0);
    Enter(4);
    EXPECT_EQ(off(0), 100);
    EXPECT_EQ(off(1), 0);
    // A working part swings its shape 1 between its low end and 100, 0.3 s a leg.
    StepSeconds(0.15);
    const float swing = flow->milkMachineParts[1]->GetBlendShapeWeight(1);
    EXPECT_GT(swing, 80);
    EXPECT_LT(swing, 100);
    Enter(6);
    EXPECT_EQ(off(2), 0);
    EXPECT_TRUE(flow->milkBottle2->activeSelf());
    EXPECT_EQ(flow->milkBottle1->GetBlendShapeWeight(1), 100);
    // Next time the features alone decide: "Finish Main Game" keeps part 2 and the bottles.
    Enter(0);
    EXPECT_EQ(off(2), 0);
    EXPECT_TRUE(flow->milkBottle2->activeSelf());
}

TEST_F(WorldBaseGameFlowTest, AFinishedLastLevelWithoutItsFeatureIsRepairedEarliestWorldFirst) {
    // The rows name last levels the shipped maps do not hold yet: the records are written as such.
    FinishLevel("W02", "L38");
    FinishLevel("W01", "L24");
    ASSERT_TRUE(GameProgress::IsLevelFinished("W01", "L24"));
    Enter(0);
    EXPECT_EQ(dialogs, std::vector<std::string>{"\"B00_R02\""});
    EXPECT_EQ(GameProgress::ProgressData()->enterWorldBaseReason, 0);
    // The dialog's "show W02 entrance" closes the first gap; the next entry finds the second.
    flow->OnDialogTriggerEvent("show W02 entrance");
    EXPECT_TRUE(GameProgress::HasFeature("W02"));
    Enter(0);
    EXPECT_EQ(dialogs, std::vector<std::string>{"\"B00_R03\""});
}

TEST_F(WorldBaseGameFlowTest, WithW02TheHintsComeOnceEachOverThreeEntries) {
    Enter(0);
    EXPECT_TRUE(dialogs.empty()) << "no hint without W02";
    GameProgress::SetFeatureOn("W02");
    Enter(0);
    EXPECT_EQ(dialogs, std::vector<std::string>{"\"B00_R10\""});
    EXPECT_TRUE(GameProgress::HasFeature("Player Check Skin"));
    Enter(0);
    EXPECT_EQ(dialogs, std::vector<std::string>{"\"B00_R11\""});
    EXPECT_TRUE(GameProgress::HasFeature("Player Check Mini Games"));
    Enter(0);
    EXPECT_TRUE(dialogs.empty());
    EXPECT_FALSE(GameProgress::ShouldSave) << "no hint: nothing cleared or saved";
    EXPECT_EQ(writes, 0);
}

TEST_F(WorldBaseGameFlowTest, TheRideAwardDialogComesBeforeTheWorldDialogOnlyAfterARideOfThisRun) {
    GadgetTemplates::Install();
    UnitSettings::InitSingleton();
    flow->spawnGiftAnchor = {3, 2, 0};
    flow->hasGiftAnchor = true;
    struct Case {
        int collected;
        bool unlocked;
        std::vector<std::string> atEntry;
        // After "roller awards check end" and 2.5 s.
        std::vector<std::string> afterEnd;
    };
    const Case cases[] = {
        {-1, false, {"\"B00_R02\""}, {}},
        {3, false, {"\"SP_ROLLER_1\""}, {"\"B00_R02\""}},
        {10, false, {"\"SP_ROLLER_2\""}, {"\"B00_R02\""}},
        {10, true, {"\"B00_R02\""}, {}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.collected);
        RollerAwards::Collected = entry.collected;
        GameProgress::SetUnlock("Toast Skin 2", entry.unlocked);
        Enter(2);
        EXPECT_EQ(dialogs, entry.atEntry);
        // While the award dialog is pending the reason stays for the dialog after it.
        const bool award = entry.collected >= 0 && !entry.unlocked;
        EXPECT_EQ(GameProgress::ProgressData()->enterWorldBaseReason, award ? 2 : 0);
        dialogs.clear();
        flow->OnDialogTriggerEvent("roller awards check end");
        if (entry.afterEnd.empty()) {
            StepSeconds(2.5);
            EXPECT_TRUE(dialogs.empty());
            continue;
        }
        StepSeconds(0.25);
        EXPECT_TRUE(dialogs.empty());
        StepSeconds(2);
        EXPECT_EQ(dialogs, entry.afterEnd);
        EXPECT_EQ(GameProgress::ProgressData()->enterWorldBaseReason, 0);
        // An earned gift waits for the cat however long the world dialog holds the input.
        StepSeconds(7);
        EXPECT_EQ(engine::GameObject::FindObjectOfType<UnlockableItem>() != nullptr, entry.collected == 10);
    }
}

TEST_F(WorldBaseGameFlowTest, AReplayedRideClearsItsReasonSoNoWorldDialogFollows) {
    RollerAwards::Collected = 3;
    Enter(7);
    EXPECT_EQ(dialogs, std::vector<std::string>{"\"SP_ROLLER_1\""});
    EXPECT_EQ(GameProgress::ProgressData()->enterWorldBaseReason, 0);
    dialogs.clear();
    flow->OnDialogTriggerEvent("roller awards check end");
    StepSeconds(1);
    EXPECT_TRUE(dialogs.empty());
}

TEST_F(WorldBaseGameFlowTest, AClearedReasonAndAnOpenedDoorOutliveAQuitBeforeTheNextSceneChange) {
    struct Case {
        int32_t stored;
        std::vector<std::string> features;
        // Read out of the entry's dialog before the quit; empty for none.
        const char* dialogEvent;
        std::vector<std::string> dialogs;
        // At the entry after the restart.
        int32_t storedAfter;
        std::vector<std::string> dialogsAfter;
        std::vector<std::string> featuresAfter;
    };
    const Case cases[] = {
        // The dialog read past its door: neither it nor the door's opening comes again.
        {2, {}, "show W02 entrance", {"\"B00_R02\""}, 0, {"\"B00_R10\""}, {"W02", "Player Check Skin"}},
        // Quit before the door: the world's end is shown again, so the door still opens.
        {2, {}, "", {"\"B00_R02\""}, 2, {"\"B00_R02\""}, {}},
        {5, {}, "show W05 entrance", {"\"B00_R05\""}, 0, {}, {"W05"}},
        {1, {}, "", {"\"B00_R01\""}, 0, {}, {}},
        {6, {}, "", {}, 0, {}, {"Finish Main Game"}},
        {7, {}, "", {}, 0, {}, {}},
        {12, {}, "", {}, 0, {}, {}},
        {0,
         {"W02"},
         "",
         {"\"B00_R10\""},
         0,
         {"\"B00_R11\""},
         {"W02", "Player Check Skin", "Player Check Mini Games"}},
    };
    const std::vector<std::string> watched{"W02", "W05", "Finish Main Game", "Player Check Skin",
                                           "Player Check Mini Games"};
    RollerAwards::Collected = -1;
    for (const Case& entry : cases) {
        SCOPED_TRACE("stored " + std::to_string(entry.stored) + " " + entry.dialogEvent);
        GameProgress::Clear();
        for (const std::string& feature : entry.features)
            GameProgress::SetFeatureOn(feature);
        GameProgress::ProgressData()->enterWorldBaseReason = entry.stored;
        GameProgress::Save();
        ClearLogs();
        Enter(entry.stored);
        EXPECT_EQ(dialogs, entry.dialogs);
        if (*entry.dialogEvent)
            flow->OnDialogTriggerEvent(entry.dialogEvent);

        Restart();
        EXPECT_EQ(GameProgress::ProgressData()->enterWorldBaseReason, entry.storedAfter);
        dialogs.clear();
        flow->OnContainerFlowInit();
        EXPECT_EQ(dialogs, entry.dialogsAfter);
        std::vector<std::string> on;
        for (const std::string& feature : watched)
            if (GameProgress::HasFeature(feature))
                on.push_back(feature);
        EXPECT_EQ(on, entry.featuresAfter);
    }
}

TEST_F(WorldBaseGameFlowTest, PromptsFollowNearAndExitAndIgnoreShutBuildings) {
    struct Case {
        const char* event;
        std::vector<std::string> events;
        const char* current;
    };
    const Case cases[] = {
        {"near W02", {}, ""},
        {"near milk bottle", {}, ""},
        {"near unknown", {}, ""},
        {"near W01", {"prompt enter building W01", "show prompt"}, "W01"},
        {"exit tv", {}, "W01"},
        {"exit W01", {"hide prompt"}, ""},
        {"near zuri skin", {"prompt enter building kitty skin", "show prompt"}, "zuri skin"},
        {"something else", {}, "zuri skin"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.event);
        events.clear();
        flow->OnTriggerTargetEvent(entry.event, nullptr);
        EXPECT_EQ(events, entry.events);
        EXPECT_EQ(flow->currentBuildingKey, entry.current);
    }
}

TEST_F(WorldBaseGameFlowTest, SeparatingForgetsTheBuildingAndInteractWaitsForTheLoadingSequence) {
    flow->OnTriggerTargetEvent("near W01", nullptr);
    events.clear();
    flow->OnPlayerDisassemble();
    EXPECT_EQ(events, std::vector<std::string>{"hide prompt"});
    EXPECT_TRUE(flow->currentBuildingKey.empty());

    GameLauncher::InLoadingState = true;
    flow->OnInteractEvent("W01");
    StepFrames(2);
    EXPECT_EQ(engine::SceneManager::sceneCount(), 1);
    GameLauncher::InLoadingState = false;
}

TEST_F(WorldBaseGameFlowTest, TheTvGivesTheMenusBackAtItsEndAndOnAnError) {
    int hidden = 0;
    const int counter = engine::BusObserver::Add([&](engine::EventKey event, const engine::EventArgs&) {
        hidden += event == engine::EventKey(GameEvent::HideBuildingUI);
    });
    InGameUIManager::ListenToInput = true;
    flow->OnInteractEvent("tv");
    StepFrames(2);
    // Playing the shipped clip (3 s): the menus are deaf until its end.
    ASSERT_TRUE(flow->videoPlayer->isPlaying());
    EXPECT_FALSE(InGameUIManager::ListenToInput);
    EXPECT_TRUE(HasLog("On Video Prepare Completed"));
    ASSERT_TRUE(StepUntil([&] { return hidden == 1; }, 4 * 64));
    EXPECT_TRUE(InGameUIManager::ListenToInput);
    EXPECT_FALSE(flow->videoPlayer->gameObject()->activeSelf());

    // A TV whose clip cannot play takes the same way back, with the player's message.
    auto script = std::make_shared<engine::services::ScriptedVideoSource::Script>();
    script->answer = engine::services::ScriptedVideoSource::Answer::Failed;
    engine::services::ScriptedVideoSource::Install(script);
    auto* broken = engine::GameObject::Create("Broken Flow")->AddComponent<WorldBaseGameFlow>();
    InGameUIManager::ListenToInput = false;
    ExpectError("Video Player Error: scripted failure");
    broken->OnInteractEvent("tv");
    ASSERT_TRUE(StepUntil([&] { return hidden == 2; }, 64));
    EXPECT_TRUE(InGameUIManager::ListenToInput);
    EXPECT_FALSE(broken->videoPlayer->gameObject()->activeSelf());
    EXPECT_EQ(script->prepared, std::vector<std::string>{WorldBaseGameFlow::TV_CLIP});
    engine::BusObserver::Remove(counter);
}

TEST_F(WorldBaseGameFlowTest, AClickBelongsToTheInterfaceOnlyOverTwoElementsNotAllOfTheMeowButton) {
    engine::GameObject* meow = engine::GameObject::Create("Meow");
    engine::GameObject* panel = engine::GameObject::Create("Panel");
    const auto under = [](engine::GameObject* parent, const char* name) {
        return engine::GameObject::Create(name, parent->transform());
    };
    engine::GameObject* meowDisc = under(meow, "Disc");
    engine::GameObject* meowLabel = under(meow, "Label");
    engine::GameObject* panelText = under(panel, "Text");
    engine::GameObject* root = engine::GameObject::Create("Root Image");
    struct Case {
        const char* what;
        std::vector<engine::GameObject*> hits;
        bool interface;
    };
    const Case cases[] = {
        {"nothing hit", {}, false},
        {"one element", {panelText}, false},
        {"two of the meow button", {meowDisc, meowLabel}, false},
        {"the meow button and a panel's text", {meowDisc, panelText}, true},
        {"a panel's text over the panel", {panelText, panel}, true},
        // Elements without a parent do not count as the interface's.
        {"two roots", {root, panel}, false},
    };
    for (const Case& c : cases) {
        std::vector<engine::ui::RaycastResult> hits;
        for (engine::GameObject* object : c.hits) {
            engine::ui::RaycastResult hit;
            hit.gameObject = object;
            hits.push_back(hit);
        }
        EXPECT_EQ(WorldBaseGameFlow::ClickBelongsToUi(hits), c.interface) << c.what;
    }
}

TEST_F(WorldBaseGameFlowTest, AClickedButtonCountsOnlyThroughANearEventOfItsFirstTarget) {
    const auto events = [](const char* enter) {
        auto* trigger = engine::GameObject::Create("Events")->AddComponent<SceneEventTrigger>();
        trigger->enterEvent = enter;
        return engine::Ref<TriggerTarget>(trigger);
    };
    engine::GameObject* gone = engine::GameObject::Create("Gone");
    const engine::Ref<TriggerTarget> removed(gone->AddComponent<SceneEventTrigger>());
    engine::DestroyImmediate(gone);
    const engine::Ref<TriggerTarget> dialog(
        engine::GameObject::Create("Dialog")->AddComponent<DialogSource>());
    using Targets = std::optional<std::vector<engine::Ref<TriggerTarget>>>;
    struct Case {
        const char* what;
        Targets targets;
        std::optional<std::string> key;
    };
    const Case cases[] = {
        {"no target list", std::nullopt, std::nullopt},
        {"an empty list", Targets(std::in_place), std::nullopt},
        {"a removed first target", Targets({removed, events("near W02")}), std::nullopt},
        {"a first target of another kind", Targets({dialog, events("near W02")}), std::nullopt},
        {"an enter event without near", Targets({events("exit W02")}), std::nullopt},
        {"a world door", Targets({events("near W02")}), "W02"},
        {"a shop", Targets({events("near skin vendor"), dialog}), "skin vendor"},
    };
    for (const Case& c : cases) {
        auto* button = engine::GameObject::Create("Button")->AddComponent<PlayerButton>();
        button->targets = c.targets;
        EXPECT_EQ(WorldBaseGameFlow::ButtonKey(*button), c.key) << c.what;
    }
}

TEST_F(WorldBaseGameFlowTest, ARepairedReasonIsStoredSoTheWorldDialogFollowsTheAwardDialog) {
    // The flow's own start sequence enters once first (the new record's first-time dialog).
    StepSeconds(1);
    GadgetTemplates::Install();
    UnitSettings::InitSingleton();
    flow->spawnGiftAnchor = {3, 2, 0};
    flow->hasGiftAnchor = true;
    FinishLevel("W01", "L24");
    // A ride of this run with every award item, its award not yet had; nothing stored.
    RollerAwards::Collected = 10;
    GameProgress::SetUnlock("Toast Skin 2", false);
    Enter(0);
    EXPECT_EQ(dialogs, std::vector<std::string>{"\"SP_ROLLER_2\""});
    // The reason repaired from the map record waits, stored, for the award dialog's end.
    EXPECT_EQ(GameProgress::ProgressData()->enterWorldBaseReason, 2);
    dialogs.clear();
    flow->OnDialogTriggerEvent("roller awards check end");
    StepSeconds(2.5);
    EXPECT_EQ(dialogs, std::vector<std::string>{"\"B00_R02\""});
    EXPECT_EQ(GameProgress::ProgressData()->enterWorldBaseReason, 0);
    // The world dialog opens W02, so the next entry repeats neither dialog: it gives the first hint.
    flow->OnDialogTriggerEvent("show W02 entrance");
    Enter(0);
    EXPECT_EQ(dialogs, std::vector<std::string>{"\"B00_R10\""});
}

} // namespace
