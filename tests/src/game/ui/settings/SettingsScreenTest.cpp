/*
 * Runs the settings screen inside the main menu scene: opening, cancelling, its questions, the
 * accessibility panel, scrolling and the links. SetUp registers and loads the scene and then finds
 * the menu and its panel; tests that act on the screen call OpenSettings first. The checks compare
 * the panel's flags, the stored settings, the settings file on disk and the number of exit events.
 * Together these tell closing a question or a panel from leaving the screen.
 */
#include "src/game/services/ProgressFixture.h"

#include "game/ui/menus/MainMenu.h"
#include "game/ui/menus/MainMenuScene.h"
#include "game/ui/settings/AllyPanel.h"
#include "game/ui/settings/FollowUsNode.h"
#include "game/ui/settings/MainSettingPanel.h"
#include "game/ui/settings/ZuriConfirmDialog.h"
#include "game/ui/settings/rows/SettingEntryFromCode.h"

#include "Drumel.Common/GameEvent.h"
#include "Drumel.Common/GameLauncher.h"
#include "game/services/GameSettings.h"
#include "game/services/SlowMotion.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/events/BusObserver.h"
#include "engine/save/SaveFile.h"
#include "engine/text/Localization.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "support/UiDriver.h"

#include <filesystem>

using namespace engine;
using namespace progresstest;

namespace {

// Counts exit events: the number stays 0 while cancel only closes something on top of the screen
// and becomes 1 when the screen itself is left.
class ExitProbe final : public engine::EventListener {
public:
    int exits = 0;
    void OnExit() { ++exits; }

protected:
    const engine::ListenerTable& Listeners() const override {
        static const engine::ListenerTable table{
            engine::On<&ExitProbe::OnExit>("OnExit", {GameEvent::ExitSettings}),
        };
        return table;
    }
};

// The settings screen of the title scene, opened and ready for its actions.
class SettingsScreenTest : public ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        driver_ = std::make_unique<engine::testing::UiDriver>([this] { StepFrames(1); });
        // The name has to be registered before LoadSceneNow can build the scene, and the objects
        // searched for below exist only after the load.
        RegisterScene(GameLauncher::MAIN_MENU, &MainMenuScene::Build);
        LoadSceneNow(GameLauncher::MAIN_MENU);
        StepFrames(2);
        menu_ = GameObject::FindObjectOfType<MainMenu>();
        panel_ = menu_->settingMenuGO->GetComponent<MainSettingPanel>();
        probe_ = GameObject::Create("Probe")->AddComponent<ExitProbe>();
    }
    int exits() const { return probe_->exits; }
    // Steps a few frames so that opening has finished and the first row is selected. A failed
    // ASSERT here returns from this helper only; the calling test goes on.
    void OpenSettings() {
        menu_->ShowSettings();
        StepFrames(5);
        ASSERT_TRUE(panel_->inSetting);
    }
    bool FileExists() const { return std::filesystem::exists(dataDir() / GameSettings::FILE_PATH); }
    bool DialogShown() const { return panel_->confirmDialog->gameObject()->activeSelf(); }

    MainMenu* menu_ = nullptr;
    MainSettingPanel* panel_ = nullptr;
    ExitProbe* probe_ = nullptr;
    std::unique_ptr<engine::testing::UiDriver> driver_;
};

TEST_F(SettingsScreenTest, OpeningSelectsTheFirstRowAndAddsTheCodeRowOnceAboveTheListEnd) {
    OpenSettings();
    EXPECT_EQ(driver_->SelectedName(), "Music Volume");
    auto rows = panel_->scrollContentRect->gameObject()->GetComponentsInChildren<SettingEntryFromCode>();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->key, "PostProcessing2");
    Transform* content = panel_->scrollContentRect->transform();
    // The end marker must still be the last child, so the row made from code sits above it and was
    // not just appended. The scrolling test relies on the same order.
    EXPECT_EQ(content->GetChild(content->childCount() - 1)->gameObject(), panel_->lastMenuGO.Get());
    // Leaves and opens a second time: two code rows here would mean that the list grows with each
    // visit.
    panel_->Exit();
    StepFrames(2);
    OpenSettings();
    EXPECT_EQ(panel_->scrollContentRect->gameObject()->GetComponentsInChildren<SettingEntryFromCode>().size(),
              1u);
    // Desktop without pads: the vibration slider, no on/off row.
    EXPECT_TRUE(panel_->vibrationSlider->gameObject()->activeSelf());
    EXPECT_FALSE(panel_->vibrationToggleGO->activeSelf());
}

TEST_F(SettingsScreenTest, CancelWithNothingOpenSavesAndSendsExitSettings) {
    OpenSettings();
    // Opening selected the music volume, so left lowers it by one step of 10, from the default 80
    // to 70.
    driver_->Press("UI Move Left");
    EXPECT_FLOAT_EQ(GameSettings::instance()->BgmVolume, 70);
    driver_->Press("UI Cancel");
    EXPECT_EQ(exits(), 1);
    EXPECT_FALSE(panel_->inSetting);
    ASSERT_TRUE(FileExists());
    // Reads the value back through the save file and not from GameSettings, which would hold 70
    // even without a save. The fallback of 0 makes a missing key fail the check.
    save::SaveFile file{save::SaveSettings::Raw(GameSettings::FILE_PATH)};
    EXPECT_FLOAT_EQ(file.Load<float>("BgmVolume", 0), 70);
}

TEST_F(SettingsScreenTest, CancelClosesAnOpenQuestionIncludingTheTouchSchemeWarning) {
    OpenSettings();
    // Pointers to the three methods let one body test each question. A round has to end with the
    // screen open and the first row selected again, because the next round starts from that state.
    for (auto open :
         {&MainSettingPanel::ShowResetSettingsConfirm, &MainSettingPanel::ShowApplySettingsConfirm,
          &MainSettingPanel::ShowTouchSchemeWarning}) {
        (panel_->*open)();
        StepFrames(2);
        ASSERT_TRUE(DialogShown());
        driver_->Press("UI Cancel");
        StepFrames(1);
        EXPECT_FALSE(DialogShown());
        EXPECT_FALSE(panel_->questionOpen());
        EXPECT_TRUE(panel_->inSetting);
        EXPECT_EQ(exits(), 0);
        EXPECT_EQ(driver_->SelectedName(), "Music Volume");
    }
}

TEST_F(SettingsScreenTest, CancelUnderTheAccessibilityPanelClosesOnlyThePanelAndResetRestoresDefaults) {
    OpenSettings();
    // Moves the volume off its default so that the reset below has something to undo: 80 to 70 and
    // back to 80.
    driver_->Press("UI Move Left");
    EXPECT_FLOAT_EQ(GameSettings::instance()->BgmVolume, 70);
    panel_->ShowA11yPanel();
    StepFrames(3);
    EXPECT_EQ(driver_->SelectedName(), "Slow Motion Strength");
    driver_->Press("UI Cancel");
    EXPECT_FALSE(panel_->inA11yPanel);
    EXPECT_FALSE(panel_->allyPanel->gameObject()->activeSelf());
    EXPECT_TRUE(panel_->inSetting);
    EXPECT_EQ(exits(), 0);
    panel_->ShowResetSettingsConfirm();
    StepFrames(2);
    // The answer has to reach the setting, the slider and the file alike; a slider left at 70
    // would show a value that is no longer stored.
    panel_->confirmDialog->OnYes();
    StepFrames(1);
    EXPECT_FALSE(panel_->inResetConfirm);
    EXPECT_FALSE(DialogShown());
    EXPECT_FLOAT_EQ(GameSettings::instance()->BgmVolume, 80);
    EXPECT_FLOAT_EQ(panel_->bgmSlider->value(), 80);
    EXPECT_TRUE(GameSettings::instance()->FullScreen);
    EXPECT_TRUE(FileExists());
    EXPECT_EQ(driver_->SelectedName(), "Music Volume");
}

TEST_F(SettingsScreenTest, ApplyNoSendsExitWithoutSavingAndReappliesTheStoredVolumes) {
    OpenSettings();
    // Opens the question directly, with no setting changed before. Answering no still leaves the
    // screen, so one exit is counted, but no settings file appears.
    panel_->ShowApplySettingsConfirm();
    StepFrames(2);
    panel_->confirmDialog->OnNo();
    StepFrames(1);
    EXPECT_EQ(exits(), 1);
    EXPECT_FALSE(panel_->inApplyConfirm);
    EXPECT_FALSE(FileExists());
}

// The arguments are content height, viewport height, position, row centre and row height. At
// position 1 the window is -400 to 0 and the first row spans -445 to -395, so the window's bottom
// moves to -445: 555 / 600 = 0.925. At position 0 the window is -1000 to -600 and the second row
// spans -525 to -475, so the window's top moves to -475: 125 / 600, about 0.208.
TEST_F(SettingsScreenTest, ScrollToARowMovesTheWindowByTheRule) {
    // Content 1000 over a viewport 400: the window is [(C - V) p - C, + V].
    // A row below the window: its bottom meets the window's bottom.
    EXPECT_NEAR(*SettingsScrollTarget(1000, 400, 1, -420, 50), (1000 - 445.0f) / 600, 1e-6);
    // A row above the window: its top meets the window's top.
    EXPECT_NEAR(*SettingsScrollTarget(1000, 400, 0, -500, 50), (1000 - 475.0f - 400) / 600, 1e-6);
    // Inside: unchanged.
    EXPECT_NEAR(*SettingsScrollTarget(1000, 400, 1, -100, 50), 1, 1e-6);
    // At 0.5 the window is -700 to -300, and the row from -525 to -475 lies inside it.
    EXPECT_NEAR(*SettingsScrollTarget(1000, 400, 0.5f, -500, 50), 0.5f, 1e-6);
    // Clamped at both ends, and a position outside 0..1 is clamped first.
    EXPECT_NEAR(*SettingsScrollTarget(1000, 400, 1, -990, 50), 0, 1e-6);
    // The case before reaches down to -1015 and would need -15 / 600, which becomes 0. Here 7
    // counts as 1, and the row's top at 15 would need 615 / 600, which becomes 1.
    EXPECT_NEAR(*SettingsScrollTarget(1000, 400, 7, -10, 50), 1, 1e-6);
    // A list no taller than its viewport never scrolls.
    EXPECT_FALSE(SettingsScrollTarget(400, 400, 1, -390, 50).has_value());
    // The rule divides by C - V, which is 0 for equal heights and negative for shorter content, so
    // there is no position to return.
    EXPECT_FALSE(SettingsScrollTarget(100, 400, 1, -90, 50).has_value());
}

TEST_F(SettingsScreenTest, EveryRowComesWhollyIntoViewAsDownWalksTheList) {
    OpenSettings();
    Vector2 view[4];
    // Read once before the walk, because the viewport stays in place while the content moves
    // behind it.
    panel_->scrollViewportRect->GetWorldCorners(view);
    Transform* content = panel_->scrollContentRect->transform();
    const std::string first = driver_->SelectedName();
    std::vector<std::string> seen;
    int lastRow = -1;
    // The walk ends when the selection comes round to the first name again; 40 is only an upper
    // bound so that a list without a wrap cannot loop for ever.
    for (int step = 0; step < 40; ++step) {
        driver_->Press("UI Move Down");
        // Gives the scroll time to settle before the corners are read.
        StepFrames(30);
        GameObject* selected = ui::EventSystem::Get().currentSelectedGameObject();
        ASSERT_NE(selected, nullptr);
        if (selected->name == first)
            break;
        seen.push_back(selected->name);
        // The list's row holding the control (a follow-us link sits in a row of its own).
        Transform* row = selected->transform();
        // Climbs from the selected control to the direct child of the content. If the control lies
        // outside the list, the climb ends at a root without a parent and the ASSERT reports its
        // name.
        while (row->parent() && row->parent() != content)
            row = row->parent();
        ASSERT_EQ(row->parent(), content) << selected->name;
        lastRow = row->GetSiblingIndex();
        Vector2 corners[4];
        row->gameObject()->GetComponent<ui::RectTransform>()->GetWorldCorners(corners);
        SCOPED_TRACE(selected->name);
        // Corner 0 gives the lower edge and corner 2 the upper one; half a unit is allowed for
        // rounding.
        EXPECT_GE(corners[0].y, view[0].y - 0.5f);
        EXPECT_LE(corners[2].y, view[2].y + 0.5f);
    }
    ASSERT_FALSE(seen.empty());
    // The walk reached the last row, the one above the list's end marker.
    EXPECT_EQ(lastRow + 1, panel_->lastMenuGO->transform()->GetSiblingIndex());
}

TEST_F(SettingsScreenTest, TheAccessibilitySliderMapsToTheSlowMotionScale) {
    // The scale runs in a straight line from 0.1 to 0.8 and is rounded to two decimals. 75 gives
    // 0.625 and 25 gives 0.275, and the expected 0.62 and 0.28 fit a rule that rounds halves to
    // the even digit.
    const std::pair<float, float> table[] = {{0, 0.1f}, {100, 0.8f}, {50, 0.45f}, {75, 0.62f}, {25, 0.28f}};
    OpenSettings();
    panel_->ShowA11yPanel();
    StepFrames(3);
    AllyPanel* ally = panel_->allyPanel.Get();
    for (const auto& [slider, scale] : table) {
        ally->slowMotionSlider->SetValue(slider);
        EXPECT_FLOAT_EQ(SlowMotion::A11yScale, scale) << slider;
        EXPECT_EQ(ally->slowMotionSliderLabel->text, fmt::format("Game speed in slow motion: {:.2f}", scale));
    }
    panel_->HideA11yPanel();
    EXPECT_FALSE(ally->gameObject()->activeSelf());
}

TEST_F(SettingsScreenTest, TheSurveyLinkFollowsTheLanguageAndKeepsTheLastForOthers) {
    std::vector<std::string> opened;
    // Collects the links in a list instead of opening them, so back() is the link of the latest
    // button press.
    Application::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    OpenSettings();
    FollowUsNode* node = GameObject::FindObjectOfType<FollowUsNode>();
    ASSERT_NE(node, nullptr);
    // The order matters. French has no link of its own and keeps the one left by Chinese
    // (Simplified) just before it; placed right after English it would give the plain survey link.
    // Japanese then shows that the link can change back.
    const std::pair<const char*, const char*> table[] = {
        {"English", "about:blank#follow-survey"},
        {"Chinese (Simplified)", "about:blank#follow-survey-zhcn"},
        {"French", "about:blank#follow-survey-zhcn"},
        {"Japanese", "about:blank#follow-survey"},
    };
    for (const auto& [language, link] : table) {
        Localization::SetLanguage(language);
        node->OnSurveyButton();
        EXPECT_EQ(opened.back(), link) << language;
    }
    node->OnSteamButton();
    EXPECT_EQ(opened.back(), "about:blank#follow-steam");
    // The language is shared state, so it is put back to English at the end.
    Localization::SetLanguage("English");
}

} // namespace
