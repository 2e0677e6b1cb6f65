// The editing screens in the real "Level Design" scene: a level opened from the library brings the
// bars in with the level's theme, a palette click selects a type for the tool loop, the expanded
// bar pauses the loop, and the theme switch marks the level unsaved so that leaving asks first.

#include "Drumel.Common/GameLauncher.h"
#include "Vesk.LD.Runtime/editor/LdToolUpdateLoop.h"
#include "Vesk.LD.Runtime/editor/history/LdEditCommandManager.h"
#include "Vesk.LD.Runtime/editor/ui/LdFixUnitToolView.h"
#include "Vesk.LD.Runtime/editor/ui/LdRecentUnitToolView.h"
#include "Vesk.LD.Runtime/editor/ui/LdToolBarUi.h"
#include "Vesk.LD.Runtime/editor/ui/LdUiManager.h"
#include "Vesk.LD.Runtime/editor/ui/LdUndoUiManager.h"
#include "Vesk.LD.Runtime/editor/ui/LdUnitToolRowEntry.h"
#include "Vesk.LD.Runtime/editor/ui/LdUnitUiButton.h"
#include "Vesk.LD.Runtime/editor/ui/ThemeSwitchButton.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LdDataManager.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/TileThemeManager.h"
#include "engine/events/EventBus.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/EditorScene.h"
#include "support/UiDriver.h"

#include <algorithm>

using namespace engine;

namespace {

// Runs the editing screens inside the whole editor scene, so that the bars, the tool loop, the
// theme manager and the edit history answer each other as they do in use. SetUp opens a copy of a
// shipped level, lets the bars come to rest and only then makes the click driver, whose frames are
// the test's own. The tests reach the screens through the session's UI manager and read results
// from the screens' fields, the recorded events and the notice trace. Theme and tool history are
// static, so they outlive the scene's objects.
class LdScreensSceneTest : public engine::testing::EditorSceneTest {
protected:
    void SetUp() override {
        EditorSceneTest::SetUp();
        OpenEditor();
        CopyShippedLevel("Gadgets/Rooms", "Rooms");
        // A fatal failure here leaves SetUp at once, and the test body is then skipped, so no test
        // goes on without an opened level or with a null driver.
        ASSERT_TRUE(EditLevel("Rooms"));
        // The bars' slides.
        StepSeconds(0.7);
        driver = std::make_unique<engine::testing::UiDriver>([this] { StepFrames(1); });
    }
    LdUiManager& screens() { return *session()->uiManager; }
    // Searches the whole recording, not just the events since some point. Arguments are compared
    // as recorded text, so a string argument must carry its quotes, as "\"Ld Level Save\"" does
    // below.
    bool SawEvent(const std::string& name, const std::string& args) const {
        return std::any_of(events().begin(), events().end(),
                           [&](const EventRecord& e) { return e.name == name && e.args == args; });
    }
    std::unique_ptr<engine::testing::UiDriver> driver;
};

TEST_F(LdScreensSceneTest, AnOpenedLevelBringsTheBarsInAndAPaletteClickSelectsForTheToolLoop) {
    LdUiManager& ui = screens();
    EXPECT_FLOAT_EQ(ui.sideBar->anchoredPosition.x, ui.sideBar->rect().width);
    LdToolBarUi& bar = *ui.toolBarUi;
    EXPECT_FLOAT_EQ(bar.thisRectTF->anchoredPosition.y, LdToolBarUi::kOneRowY);
    auto* theme = dynamic_cast<ThemeSwitchButton*>(ui.themeSwitchButton.Get());
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(theme->indexLabel->text, std::to_string(TileThemeManager::ThemeNumber));

    // An ASSERT cannot leave a lambda that returns a reference, so a missing button throws
    // instead, which fails the test as well.
    LdUnitUiButton& crate = [&]() -> LdUnitUiButton& {
        for (const auto& ref : bar.fixToolBox->buttonList)
            if (ref && ref->type == UnitType::Crate)
                return *ref;
        throw std::runtime_error("no Crate in the Main palette");
    }();
    driver->Click(*crate.GetComponent<ui::RectTransform>());
    EXPECT_TRUE(SawEvent("LDEvent.SelectUnitType", std::to_string(static_cast<int>(UnitType::Crate))));
    const std::vector<std::string> notices = TraceOf("notice");
    EXPECT_NE(std::find_if(notices.begin(), notices.end(),
                           [](const std::string& line) {
                               return line.find("\"Select Unit: Crate\"") != std::string::npos;
                           }),
              notices.end());
    EXPECT_TRUE(crate.IsSelected());

    // The expanded bar pauses the tool loop; collapsed, it runs again.
    LdToolUpdateLoop& loop = *session()->updateLoop;
    // Checked first so that the false after expanding is a real change.
    ASSERT_TRUE(loop.isToolUpdating);
    bar.ToggleExpand();
    EXPECT_FALSE(loop.isToolUpdating);
    bar.ToggleExpand();
    EXPECT_TRUE(loop.isToolUpdating);
}

TEST_F(LdScreensSceneTest, TheThemeSwitchMarksTheLevelUnsavedSoLeavingAsks) {
    LdUiManager& ui = screens();
    ASSERT_FALSE(history()->isEdited());
    // A copy, because the click changes the static key; a reference would end up compared with
    // itself.
    const std::string before = TileThemeManager::ThemeKey;
    auto* theme = dynamic_cast<ThemeSwitchButton*>(ui.themeSwitchButton.Get());
    ASSERT_NE(theme, nullptr);
    driver->Click(*theme->GetComponent<ui::RectTransform>());
    EXPECT_NE(TileThemeManager::ThemeKey, before);
    EXPECT_TRUE(history()->isEdited());
    StepSeconds(0.2);
    EXPECT_TRUE(ui.undoUiManager->saveButtonFlag->activeSelf());

    // Asking to leave only raises the dialog: the game mode must still be the editing one
    // afterwards.
    Dispatch(nullptr, LDEvent::TryExitEditLevel);
    StepFrames(2);
    EXPECT_TRUE(SawEvent("LDEvent.ShowGeneralDialog", "\"Ld Level Save\""));
    EXPECT_EQ(GameLauncher::GameMode, GameMode::LdEditLevel);
}

// A palette that scrolls back to its start (every pick into the Quick history does) keeps its first
// button where the other palettes' rows begin, inside the screen.
TEST_F(LdScreensSceneTest, ThePalettesFirstButtonsStayOnTheScreenAfterScrollingBack) {
    LdToolBarUi& bar = *screens().toolBarUi;
    // Looks at activeInHierarchy, not activeSelf, so buttons inside a hidden palette do not count,
    // and a palette with nothing on screen throws rather than giving a stale position.
    const auto leftOfFirst = [](const LdUnitToolView& view) {
        for (const auto& ref : view.buttonList)
            if (ref && ref->gameObject()->activeInHierarchy()) {
                Vector2 corners[4];
                ref->GetComponent<ui::RectTransform>()->GetWorldCorners(corners);
                return corners[0].x;
            }
        throw std::runtime_error("a palette without a shown button");
    };
    bar.fixToolBox->ScrollToStart();
    StepFrames(1);
    // Measured before the bar expands, since expanding puts the Quick palette in place of the
    // fixed one and leftOfFirst would then find no shown button.
    const float fixed = leftOfFirst(*bar.fixToolBox);

    LdDataManager::ToolSelectionHistory = {UnitType::Wall, UnitType::Crate, UnitType::Glass};
    bar.ToggleExpand();
    StepSeconds(0.5);
    bar.recentToolBox->ReverseList();
    StepFrames(1);
    const float quick = leftOfFirst(*bar.recentToolBox);
    // Only the fixed palette is held against the screen's edge; the equality that follows carries
    // the result over to Quick.
    EXPECT_GE(fixed, 0.0f);
    EXPECT_FLOAT_EQ(quick, fixed);
    Vector2 row[4];
    bar.toolRowEntries.front()->GetComponent<ui::RectTransform>()->GetWorldCorners(row);
    EXPECT_FLOAT_EQ(quick, row[0].x);
    LdDataManager::ToolSelectionHistory.clear();
}

} // namespace
