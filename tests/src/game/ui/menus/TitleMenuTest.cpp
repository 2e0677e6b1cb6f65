/*
 * Checks the title menu: which entries it shows, how navigation links them, where Continue leads
 * and how the settings, credits and language controls behave. A test first writes the slot files
 * or flags it needs, because the entries depend on them, and then calls Open to load the title
 * scene and get its menu. Scene loads are recorded, so the tests compare them by name. A derived
 * fixture runs the same setup with the phone platform.
 */
#include "src/game/services/ProgressFixture.h"

#include "devtools/LevelCheat.h"
#include "game/ui/menus/MainMenu.h"
#include "game/ui/menus/MainMenuScene.h"
#include "game/ui/menus/SaveAnimation.h"
#include "game/ui/menus/SaveSlotPanel.h"
#include "game/ui/settings/MainSettingPanel.h"
#include "game/ui/settings/ZuriConfirmDialog.h"

#include "Drumel.Common/GameLauncher.h"
#include "game/services/GameSettings.h"
#include "game/services/VeskSave.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/save/FileOperations.h"
#include "engine/save/SaveFile.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "support/UiDriver.h"

#include <filesystem>
#include <fstream>

using namespace engine;
using namespace progresstest;

namespace {

class TitleMenuTest : public ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        InstallWorlds({{"W01", World("W01", "", {Node("L01", true, "")})}});
        driver_ = std::make_unique<engine::testing::UiDriver>([this] { StepFrames(1); });
        RegisterScene(GameLauncher::MAIN_MENU, &MainMenuScene::Build);
    }
    // Writes a readable slot in which only the intro mark varies; that mark decides whether
    // Continue goes to the hub or to the first level.
    void WriteSlot(int slot, bool passIntro) {
        auto file = save::SaveFile::New(
            save::SaveSettings::Encrypted(GameProgress::GetDataPath(slot), VeskSaveSettings::Password()));
        GameProgressData record = GameProgressData::New();
        record.totalPlayTime = 125 * 60;
        if (passIntro)
            record.SetPassIntro();
        record.SetFeatureOn("W02");
        record.Save(file);
        file.Sync();
    }
    // Puts plain text where an encrypted slot is expected, so the slot exists on disk but cannot
    // be read.
    void WriteGarbage(int slot) {
        std::filesystem::path path = dataDir() / GameProgress::GetDataPath(slot);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << "not a save file at all";
    }
    // The pointer belongs to the scene just loaded. After an unload it must not be used again, so
    // the table test takes a new one for each case.
    MainMenu* Open() {
        LoadSceneNow(GameLauncher::MAIN_MENU);
        StepFrames(2);
        return GameObject::FindObjectOfType<MainMenu>();
    }
    // Lists the visible entries in menu order. An entry counts only if its parents are active too,
    // and Exit is added last because it is checked apart from tabMenuGOs.
    static std::vector<std::string> Shown(MainMenu* menu) {
        std::vector<std::string> names;
        for (const auto& entry : menu->tabMenuGOs)
            if (entry->activeInHierarchy())
                names.push_back(entry->name);
        if (menu->exitMenu->activeInHierarchy())
            names.push_back("Exit");
        return names;
    }
    std::string Selected() const { return driver_->SelectedName(); }
    // Follows the explicit upward link and gives "-" when there is none. The entry must carry a
    // Selectable, as the component is used without a check.
    static std::string Up(GameObject* entry) {
        auto* s = entry->GetComponent<ui::Selectable>()->navigation.selectOnUp.Get();
        return s ? s->gameObject()->name : "-";
    }
    static std::string Down(GameObject* entry) {
        auto* s = entry->GetComponent<ui::Selectable>()->navigation.selectOnDown.Get();
        return s ? s->gameObject()->name : "-";
    }

    std::unique_ptr<engine::testing::UiDriver> driver_;
};

TEST_F(TitleMenuTest, EntriesFollowTheSlotsOnDiskAndTheLevelDesignFlag) {
    // One row of the table: the slots to write, the level design flag and the entries expected in
    // order. The first expected entry is also the one that must be selected.
    struct Case {
        const char* name;
        std::vector<int> slots;
        bool levelDesign;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"no file", {}, false, {"New Game", "Settings", "Exit"}},
        {"current slot only", {1}, false, {"Continue", "Save Slots", "Settings", "Exit"}},
        {"another slot only", {3}, false, {"New Game", "Save Slots", "Settings", "Exit"}},
        {"level design on", {}, true, {"New Game", "Level Design", "Settings", "Exit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three slots are removed first, so files from the row before cannot change which
        // entries appear.
        for (int slot = 1; slot <= 3; ++slot)
            save::DeleteFile(GameProgress::GetDataPath(slot));
        for (int slot : c.slots)
            WriteSlot(slot, true);
        // Saved for each row, also when false, so a row does not depend on what an earlier one
        // stored.
        VeskSave::Save<bool>(LevelCheat::LEVEL_DESIGN_MENU, c.levelDesign);
        MainMenu* menu = Open();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(Shown(menu), c.shown);
        EXPECT_EQ(Selected(), c.shown.front());
        // The old scene has to be gone before the next row, or the search in Open could find the
        // previous menu.
        SceneManager::UnloadSceneAsync(GameLauncher::MAIN_MENU);
        StepFrames(3);
    }
}

TEST_F(TitleMenuTest, TheNavigationRingSkipsHiddenEntriesAndTheCornerRowLinksBothEnds) {
    MainMenu* menu = Open();
    // New Game and Settings only: a ring of two, the last entry's down replaced by the language.
    EXPECT_EQ(Up(menu->startNewGameMenu.Get()), "Settings");
    EXPECT_EQ(Down(menu->startNewGameMenu.Get()), "Settings");
    GameObject* settings = menu->tabMenuGOs.back().Get();
    EXPECT_EQ(Up(settings), "New Game");
    EXPECT_EQ(Down(settings), "Language");
    // The three corner entries share their vertical links: up leads to the last entry of the list,
    // down wraps to the first.
    for (GameObject* corner : {menu->languageMenu.Get(), menu->creditMenu.Get(), menu->exitMenu.Get()}) {
        EXPECT_EQ(Up(corner), "Settings");
        EXPECT_EQ(Down(corner), "New Game");
    }
    // Walks the links by real presses: New Game, Settings, Language, right to Credits, then down
    // and back to New Game.
    driver_->Press("UI Move Down");
    EXPECT_EQ(Selected(), "Settings");
    driver_->Press("UI Move Down");
    EXPECT_EQ(Selected(), "Language");
    driver_->Press("UI Move Right");
    EXPECT_EQ(Selected(), "Credits");
    driver_->Press("UI Move Down");
    EXPECT_EQ(Selected(), "New Game");
}

class PhoneTitleMenuTest : public TitleMenuTest {
protected:
    // Starts from the configuration of the base fixture and changes the platform alone, so any
    // difference in the menu comes from that.
    EngineConfig MakeConfig() override {
        EngineConfig config = TitleMenuTest::MakeConfig();
        config.platform = Platform::Phone;
        return config;
    }
};

TEST_F(PhoneTitleMenuTest, PhonesHaveNoExitEntry) {
    MainMenu* menu = Open();
    EXPECT_FALSE(menu->exitMenu->activeInHierarchy());
    EXPECT_TRUE(menu->startNewGameMenu->activeInHierarchy());
}

TEST_F(TitleMenuTest, ContinueWithPassIntroBacksUpAndGoesToTheHub) {
    WriteSlot(1, true);
    MainMenu* menu = Open();
    menu->ContinueGame();
    EXPECT_EQ(loads(), std::vector<std::string>{"World Base|whole"});
    // The backup lies beside the slot file, with ".bak" added to its name.
    EXPECT_TRUE(std::filesystem::exists(dataDir() / "Save V2/GameProgress1.es3.bak"));
}

TEST_F(TitleMenuTest, ContinueWithoutPassIntroPlaysTheFirstLevelWithoutABackup) {
    WriteSlot(1, false);
    MainMenu* menu = Open();
    menu->ContinueGame();
    EXPECT_EQ(loads(), std::vector<std::string>{"Scene L01|whole"});
    // On the route to the first level no backup may appear.
    EXPECT_FALSE(std::filesystem::exists(dataDir() / "Save V2/GameProgress1.es3.bak"));
}

TEST_F(TitleMenuTest, ContinueOnAGarbageSlotAsksToRestoreAndLoadsNothing) {
    WriteGarbage(1);
    MainMenu* menu = Open();
    // Continue is offered because the current slot has a file; whether that file can be read only
    // comes out when it is chosen.
    EXPECT_EQ(Shown(menu).front(), "Continue");
    ExpectError("ContinueGame Error");
    menu->ContinueGame();
    // These frames let the panel open, fill its cells and raise the question before they are
    // checked.
    StepFrames(6);
    EXPECT_TRUE(loads().empty());
    SaveSlotPanel* panel = menu->saveSlotPanel.Get();
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_EQ(panel->panelAction, SaveSlotPanelAction::RestoreSaveSlotConfirm);
    EXPECT_TRUE(panel->confirmDialog->gameObject()->activeSelf());
    EXPECT_EQ(panel->cells[0]->face(), SaveSlotPanelCell::Face::Broken);
    std::ifstream in(dataDir() / GameProgress::GetDataPath(1));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a save file at all");
}

TEST_F(TitleMenuTest, GuardedEntriesDoNothingWhileLoading) {
    // With a readable slot in place Continue would load the hub, so an empty list of loads really
    // shows the guard at work.
    WriteSlot(1, true);
    MainMenu* menu = Open();
    GameLauncher::InLoadingState = true;
    menu->ContinueGame();
    menu->StartNewGame();
    menu->ShowSaveSlotPanel();
    // The flag is static, so it is put back at once; left true, it could block menus in later
    // tests.
    GameLauncher::InLoadingState = false;
    EXPECT_TRUE(loads().empty());
    EXPECT_FALSE(menu->saveSlotPanel->gameObject()->activeSelf());
}

TEST_F(TitleMenuTest, ReopeningTheSettingsWithinTheHideDelayKeepsThemOpen) {
    MainMenu* menu = Open();
    driver_->Press("UI Move Down");
    menu->ShowSettings();
    StepFrames(10);
    GameObject* settings = menu->settingMenuGO.Get();
    ASSERT_TRUE(settings->activeSelf());
    settings->GetComponent<MainSettingPanel>()->Exit();
    // The state returns to Title at once, while the settings object stays active until the hide
    // delay has run out.
    EXPECT_EQ(menu->panelState, MainMenu::PanelState::Title);
    StepSeconds(1.0);
    menu->ShowSettings();
    // Reopened 1.0 s after the close and watched for 2.0 s more, this runs to 3.0 s, past the
    // point where the first hide was due. It would have closed the screen had it still been
    // pending.
    StepSeconds(2.0);
    EXPECT_TRUE(settings->activeSelf());
    // Closed and left alone, the screen goes after the hide delay.
    settings->GetComponent<MainSettingPanel>()->Exit();
    // Still up at 1.4 s and gone at 1.6 s, so the hide delay ends between the two.
    StepSeconds(1.4);
    EXPECT_TRUE(settings->activeSelf());
    StepSeconds(0.2);
    EXPECT_FALSE(settings->activeSelf());
    EXPECT_EQ(Selected(), "Settings");
}

TEST_F(TitleMenuTest, CreditsScrollWhileHeldAndStayWithinTheirEnds) {
    MainMenu* menu = Open();
    menu->ShowCredits();
    StepFrames(2);
    ui::ScrollRect* scroll = menu->creditScrollRect.Get();
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    // Position 1 is the top and 0 the bottom. Holding up at the top must not push the value above
    // 1.
    driver_->Hold("UI Move Up", 10);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    driver_->Hold("UI Move Down", 8);
    float after = scroll->verticalNormalizedPosition();
    EXPECT_LT(after, 1);
    EXPECT_GT(after, 0);
    // Long enough to reach the bottom from wherever the shorter hold stopped; the value must then
    // rest at exactly 0.
    driver_->Hold("UI Move Down", 64);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
    driver_->Press("UI Cancel");
    EXPECT_EQ(menu->panelState, MainMenu::PanelState::Title);
    StepSeconds(1.6);
    EXPECT_FALSE(menu->creditGO->activeSelf());
}

TEST_F(TitleMenuTest, LanguageButtonsSaveWithoutChangingTheTitlePicture) {
    MainMenu* menu = Open();
    // An empty sprite is enough, since the checks below compare pointers and not pictures.
    auto sprite = std::make_shared<Sprite>();
    menu->chineseTitleSp = sprite;
    menu->LangZHCN();
    EXPECT_EQ(GameSettings::instance()->LanguageKey, "Chinese (Simplified)");
    // The button only stores the language key; the title picture changes when OnLanguageChanged
    // runs.
    EXPECT_NE(menu->titleImage->sprite, sprite);
    menu->OnLanguageChanged();
    EXPECT_EQ(menu->titleImage->sprite, sprite);
    // Sets the language in the shared settings instance back to English before the test ends.
    menu->LangEnglish();
}

} // namespace
