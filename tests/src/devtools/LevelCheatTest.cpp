// The stored free-move cheat flag: stored and read back through the editor's raw save file, logged
// when set, other codes ignored; a damaged file reads false with an error and is left untouched. The
// stored normal state and the developer test that decides the designer's notices. The level skips
// by game mode.

#include "devtools/LevelCheat.h"
#include "../game/services/ProgressFixture.h"
#include "Drumel.Common/GameEnums.h"
#include "Drumel.Common/GameLauncher.h"
#include "Vesk.LD.Runtime/model/TextNotification.h"
#include "devtools/DeveloperSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayTrace.h"
#include "engine/events/BusObserver.h"
#include "engine/services/LogConsole.h"
#include "game/characters/ZuriCharacterHorizontalMovement.h"
#include "game/services/VeskSave.h"
#include "support/EngineTest.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

class LevelCheatTest : public engine::testing::EngineTest {};

TEST_F(LevelCheatTest, TheFlagIsStoredReadBackAndLogged) {
    EXPECT_FALSE(LevelCheat::GetCheatState());
    LevelCheat::SetCheatState(314, true);
    EXPECT_FALSE(LevelCheat::GetCheatState()) << "another code does nothing";
    LevelCheat::SetCheatState(DeveloperSettings::Get().developerCode, true);
    EXPECT_TRUE(LevelCheat::GetCheatState());
    EXPECT_TRUE(HasLog("Zuri free move: True"));
    EXPECT_TRUE(std::filesystem::exists(dataDir() / LevelCheat::CHEAT_FILE));
    LevelCheat::SetCheatState(DeveloperSettings::Get().developerCode, false);
    EXPECT_FALSE(LevelCheat::GetCheatState());

    LevelCheat::SetTwoPlayerMode(1);
    EXPECT_TRUE(ZuriCharacterHorizontalMovement::ToastInterupt);
    LevelCheat::SetTwoPlayerMode(0);
    EXPECT_FALSE(ZuriCharacterHorizontalMovement::ToastInterupt);
}

TEST_F(LevelCheatTest, ADamagedFileReadsFalseAndIsNotWritten) {
    const std::filesystem::path file = dataDir() / LevelCheat::CHEAT_FILE;
    std::filesystem::create_directories(file.parent_path());
    const std::string damaged = "{ \"zuri free move cheat\": tr";
    std::ofstream(file) << damaged;
    ExpectError("");
    EXPECT_FALSE(LevelCheat::GetCheatState());
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged);
}

void StoreNormalState(const std::filesystem::path& dataDir, const char* text) {
    const std::filesystem::path file = dataDir / LevelCheat::CHEAT_FILE;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST_F(LevelCheatTest, NormalStateIsTrueUnlessStoredFalseAndDamageNeverMeansDeveloperMode) {
    EXPECT_TRUE(LevelCheat::GetNormalState()) << "no file";
    EXPECT_FALSE(LevelCheat::InDevMode());
    EXPECT_FALSE(std::filesystem::exists(dataDir() / LevelCheat::CHEAT_FILE)) << "reading writes nothing";

    StoreNormalState(dataDir(), R"({"normal state": {"type": "bool", "value": false}})");
    VeskSave::RemoveCache(LevelCheat::CHEAT_FILE);
    EXPECT_FALSE(LevelCheat::GetNormalState());
    EXPECT_TRUE(LevelCheat::InDevMode());

    StoreNormalState(dataDir(), R"({"zuri free move cheat": {"type": "bool", "value": true}})");
    VeskSave::RemoveCache(LevelCheat::CHEAT_FILE);
    EXPECT_TRUE(LevelCheat::GetNormalState()) << "a file without the key";

    StoreNormalState(dataDir(), R"({ "normal state": fa)");
    VeskSave::RemoveCache(LevelCheat::CHEAT_FILE);
    ExpectError("");
    EXPECT_TRUE(LevelCheat::GetNormalState()) << "a damaged file";
    ExpectError("normal state");
    EXPECT_FALSE(LevelCheat::InDevMode());
}

TEST_F(LevelCheatTest, DesignersNoticesShowOnlyInTheEditorsModesOrDeveloperMode) {
    TextNotification::SetDeveloperTest(&LevelCheat::InDeveloperSession);
    engine::PlayTrace::OpenMemory();
    engine::GameObject::Create("Notices")->AddComponent<TextNotification>();
    struct Case {
        GameMode mode;
        bool developer;
    };
    for (const Case& c :
         {Case{GameMode::PlayLevel, false}, Case{GameMode::WorldBase, false},
          Case{GameMode::TitleScreen, false}, Case{GameMode::LevelMap, false},
          Case{GameMode::UeLoadLevel, false}, Case{GameMode::LdPlayLevel, true},
          Case{GameMode::MdPlayLevel, true}, Case{GameMode::CartPlay, true}, Case{GameMode::LdBrowse, true},
          Case{GameMode::LdEditLevel, true}, Case{GameMode::MdEdit, true}}) {
        GameLauncher::GameMode = c.mode;
        EXPECT_EQ(LevelCheat::InDeveloperSession(), c.developer) << int(c.mode);
        EXPECT_EQ(TextNotification::ShowDeveloper("Scene enter event: a") != nullptr, c.developer)
            << int(c.mode);
        EXPECT_NE(TextNotification::Show("You collected 1/2"), nullptr) << "the player's notices always show";
    }
    StoreNormalState(dataDir(), R"({"normal state": {"type": "bool", "value": false}})");
    VeskSave::RemoveCache(LevelCheat::CHEAT_FILE);
    GameLauncher::GameMode = GameMode::PlayLevel;
    EXPECT_TRUE(LevelCheat::InDeveloperSession()) << "developer mode";
    EXPECT_NE(TextNotification::ShowDeveloper("Scene enter event: b"), nullptr);
    GameLauncher::GameMode = GameMode::Unknown;
    engine::PlayTrace::Close();

    std::vector<std::string> notices;
    for (const std::string& line : engine::PlayTrace::Lines())
        if (line.find(" notice ") != std::string::npos && line.find("Scene enter") != std::string::npos)
            notices.push_back(line.substr(line.find(" notice ")));
    EXPECT_EQ(notices, (std::vector<std::string>{
                           R"( notice "Scene enter event: a")", R"( notice "Scene enter event: a")",
                           R"( notice "Scene enter event: a")", R"( notice "Scene enter event: a")",
                           R"( notice "Scene enter event: a")", R"( notice "Scene enter event: a")",
                           R"( notice "Scene enter event: b")"}))
        << "a notice not shown writes no line";
}

} // namespace

namespace {

using progresstest::Node;
using progresstest::World;

// The skips by game mode, observed through the bus and the scene changes the progress asks for.
class LevelSkipTest : public progresstest::ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        progresstest::InstallWorlds(
            {{"W01", World("W01", "W02", {Node("L01", true, "L02", {"L02"}), Node("L02", true, "")})}});
        observer_ = engine::BusObserver::Add(
            [this](engine::EventKey event, const engine::EventArgs&) { events.push_back(event.ToString()); });
        engine::LogConsole::SetExists(true);
    }
    void TearDown() override {
        engine::BusObserver::Remove(observer_);
        engine::LogConsole::NotifyHidden();
        engine::LogConsole::SetExists(false);
        GameLauncher::InLoadingState = false;
        GameLauncher::GameMode = GameMode::Unknown;
        ProgressTest::TearDown();
    }
    std::vector<std::string> events;

private:
    int observer_ = 0;
};

TEST_F(LevelSkipTest, SkipActsByModeThenHidesTheConsole) {
    struct Case {
        GameMode mode;
        std::vector<std::string> events;
        std::vector<std::string> loads;
        bool consoleHidden;
    };
    const std::vector<Case> cases = {
        {GameMode::OpenScene, {"GameEvent.SkipFirstScene"}, {}, true},
        {GameMode::OpenVideoScene, {}, {"Scene L01|whole"}, true},
        {GameMode::PlayLevel, {}, {"Scene L02|whole"}, true},
        {GameMode::MdPlayLevel, {"MDEvent.PlayNextLevel"}, {}, true},
        {GameMode::CartPlay, {"LDEvent.PlayNextCartLevel"}, {}, true},
        {GameMode::TitleScreen, {}, {}, false},
        {GameMode::LdEditLevel, {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        GameProgress::SetCurrentWorld("W01");
        GameProgress::SetCurrentLevel("L01");
        progresstest::RecordingLoadingManager::Loads().clear();
        events.clear();
        engine::LogConsole::NotifyShown();
        GameLauncher::GameMode = c.mode;
        LevelCheat::SkipToNextLevel();
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(loads(), c.loads);
        EXPECT_EQ(engine::LogConsole::IsWindowShown(), !c.consoleHidden);
    }
    // The level skipped is not finished.
    EXPECT_FALSE(GameProgress::IsLevelFinished("W01", "L01"));
}

TEST_F(LevelSkipTest, BackReplaysTheLevelTheLastStepLeftAndNothingActsWhileLoading) {
    GameLauncher::GameMode = GameMode::PlayLevel;
    LevelCheat::BackToLastLevel();
    EXPECT_TRUE(loads().empty()) << "no step was taken yet";

    GameProgress::SetCurrentWorld("W01");
    GameProgress::SetCurrentLevel("L01");
    LevelCheat::SkipToNextLevel();
    progresstest::RecordingLoadingManager::Loads().clear();
    LevelCheat::BackToLastLevel();
    EXPECT_EQ(loads(), (std::vector<std::string>{"Scene L01|whole"}));

    GameLauncher::GameMode = GameMode::CartPlay;
    events.clear();
    LevelCheat::BackToLastLevel();
    EXPECT_EQ(events, (std::vector<std::string>{"LDEvent.PlayLastCartLevel"}));

    GameLauncher::InLoadingState = true;
    events.clear();
    progresstest::RecordingLoadingManager::Loads().clear();
    engine::LogConsole::NotifyShown();
    for (GameMode mode : {GameMode::PlayLevel, GameMode::CartPlay, GameMode::OpenScene}) {
        GameLauncher::GameMode = mode;
        LevelCheat::SkipToNextLevel();
        LevelCheat::BackToLastLevel();
    }
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(loads().empty());
    EXPECT_TRUE(engine::LogConsole::IsWindowShown());
}

} // namespace
