/*
 * Drives the console window with simulated keys and typed text, and checks what it shows, how it
 * holds the UI selection and how its log scrolls. A test starts with the window created but
 * closed, and with the scene First loaded, whose build selected its entry button. Key states go in
 * through InputMapping and typed characters through Input, and the helpers step frames so that the
 * window can react before a check reads it. The checks then read the panel, the field, the shown
 * rows and the EventSystem directly.
 */
#include "engine/ui/ConsoleWindow.h"
#include "engine/input/Input.h"
#include "engine/input/InputMapping.h"
#include "engine/services/LogConsole.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/EngineTest.h"
#include "support/UiDriver.h"

#include <SDL_scancode.h>

#include <algorithm>

namespace engine::ui {
namespace {

class ConsoleWindowTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        driver_ = std::make_unique<testing::UiDriver>([this] { StepFrames(1); });
        // Each scene selects its first entry as it is built, as the game's menus do.
        for (const char* name : {"First", "Second"})
            RegisterScene(name, [name](Scene&) {
                // Components made while a scene is built wake later, so the rects are added here.
                GameObject* canvas = testing::UiDriver::MakeCanvas();
                canvas->AddComponent<RectTransform>();
                GameObject* entry = GameObject::Create(std::string(name) + " Entry", canvas->transform());
                entry->AddComponent<RectTransform>()->sizeDelta = {300, 50};
                entry->AddComponent<Image>();
                entry->AddComponent<Button>();
                EventSystem::Get().SetSelectedGameObject(entry);
            });
        // Created before the scene loads, so the window has to outlive loads in Single mode: the
        // tests go on using this raw pointer after them.
        window_ = ConsoleWindow::Create();
        LoadSceneNow("First", LoadSceneMode::Single);
        StepFrames(1);
    }
    // Press and release get a frame each, so calling Key twice with one scancode makes two
    // separate presses. The F1, F1 pair that opens and closes the window relies on this.
    void Key(int scancode) {
        input::InputMapping::Get().SetKey(scancode, true);
        StepFrames(1);
        input::InputMapping::Get().SetKey(scancode, false);
        StepFrames(1);
    }
    // Typed characters are fed apart from the key states that Key sets: "\n" here is a character
    // in the input string, not a press of the return key.
    void Type(std::string_view typed) {
        Input::AddInputString(typed);
        StepFrames(1);
    }

    std::unique_ptr<testing::UiDriver> driver_;
    ConsoleWindow* window_ = nullptr;
};

TEST_F(ConsoleWindowTest, ExistsFromStartUpAndF1AndEscapeOpenAndClose) {
    EXPECT_TRUE(LogConsole::Exists());
    // A second Create hands back the existing window and builds no other.
    EXPECT_EQ(ConsoleWindow::Create(), window_);
    // Closed means that the panel is inactive; the window behind it still reacts to F1.
    EXPECT_FALSE(window_->panel.Get()->activeSelf());
    Key(SDL_SCANCODE_F1);
    EXPECT_TRUE(LogConsole::IsWindowShown());
    EXPECT_TRUE(window_->panel.Get()->activeSelf());
    EXPECT_TRUE(window_->field.Get()->isFocused());
    Key(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(LogConsole::IsWindowShown());
    EXPECT_FALSE(window_->panel.Get()->activeSelf());
    Key(SDL_SCANCODE_F1);
    Key(SDL_SCANCODE_F1);
    EXPECT_FALSE(LogConsole::IsWindowShown());
}

TEST_F(ConsoleWindowTest, TheFieldKeepsTheKeysAcrossASceneChangeAndGivesTheNewSelectionBack) {
    EXPECT_EQ(driver_->SelectedName(), "First Entry");
    Key(SDL_SCANCODE_F1);
    EXPECT_EQ(driver_->SelectedName(), "Command Line");
    LoadSceneNow("Second", LoadSceneMode::Single);
    StepFrames(1);
    // Building Second asked for its own entry to be selected. While the field holds the selection,
    // that request is put aside as keptSelection and the field stays selected.
    EXPECT_EQ(driver_->SelectedName(), "Command Line");
    EXPECT_EQ(EventSystem::Get().keptSelection()->name, "Second Entry");
    // Menu actions must neither move the selection off the field nor end its edit.
    driver_->Press("UI Move Down");
    driver_->Press("UI Submit");
    EXPECT_EQ(driver_->SelectedName(), "Command Line");
    EXPECT_TRUE(window_->field.Get()->isFocused());

    Type("help");
    EXPECT_EQ(window_->field.Get()->text(), "help");
    EXPECT_TRUE(window_->field.Get()->isFocused());
    Type("\n");
    // The history stores the line without the return that sent it. The field is then empty but
    // still focused, ready for the next command.
    EXPECT_EQ(LogConsole::History().lines(), (std::deque<std::string>{"help"}));
    EXPECT_EQ(window_->field.Get()->text(), "");
    EXPECT_TRUE(window_->field.Get()->isFocused());
    StepFrames(1);
    const auto rows = window_->ShownRows();
    EXPECT_NE(std::find(rows.begin(), rows.end(), "help - list every command"), rows.end());

    // Up brings the newest history line back into the emptied field.
    Key(SDL_SCANCODE_UP);
    EXPECT_EQ(window_->field.Get()->text(), "help");

    // Closing releases the hold and selects the entry put aside during the scene change, not First
    // Entry, which was selected when the window opened.
    Key(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(driver_->SelectedName(), "Second Entry");
    EXPECT_FALSE(EventSystem::Get().selectionHeld());
}

TEST_F(ConsoleWindowTest, PagesScrollBackThroughALongLogAndAMessageTakesARowPerLine) {
    // Logged first, this message ends up more than 200 rows above the newest line, so paging has
    // to reach the far end of the log to show it.
    Log::Info("first\nsecond");
    for (int i = 0; i < 200; ++i)
        Log::Info("line {}", i);
    Key(SDL_SCANCODE_F1);
    auto rows = window_->ShownRows();
    ASSERT_FALSE(rows.empty());
    // Rows run from older to newer, so with a scroll of 0 the newest line is the last row.
    EXPECT_EQ(rows.back(), "line 199");
    Key(SDL_SCANCODE_PAGEUP);
    EXPECT_GT(window_->scroll(), 0);
    rows = window_->ShownRows();
    EXPECT_NE(rows.back(), "line 199");
    for (int i = 0; i < 40; ++i)
        Key(SDL_SCANCODE_PAGEUP);
    rows = window_->ShownRows();
    auto first = std::find(rows.begin(), rows.end(), "first");
    ASSERT_NE(first, rows.end());
    EXPECT_EQ(*(first + 1), "second");
    for (int i = 0; i < 40; ++i)
        Key(SDL_SCANCODE_PAGEDOWN);
    // There were 41 pages up in all but 40 down. Reaching 0 shows that the scroll stops at the
    // oldest row and does not count the surplus pages, which would leave it one page short.
    EXPECT_EQ(window_->scroll(), 0);
}

// Answers are often tables: the rows and the typed line draw in the mono face, so that every
// character takes one column, while labels elsewhere keep the proportional one.
TEST_F(ConsoleWindowTest, RowsAndTheLineLineUpInColumns) {
    Key(SDL_SCANCODE_F1);
    std::vector<Text*> texts;
    for (const Ref<Text>& row : window_->rows)
        texts.push_back(row.Get());
    texts.push_back(window_->field.Get()->textComponent.Get());
    // The placeholder is held as a more general type, so it is cast; a null from a failed cast is
    // caught by the first assertion in the loop.
    texts.push_back(dynamic_cast<Text*>(window_->field.Get()->placeholder.Get()));
    for (Text* text : texts) {
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(text->monospace) << text->gameObject()->name;
        // Six narrow and six wide letters measure the same only if they share one advance.
        EXPECT_EQ(text->GetPreferredValues("iiiiii", 0).x, text->GetPreferredValues("WWWWWW", 0).x)
            << text->gameObject()->name;
    }
    Text* label = GameObject::Create("Label")->AddComponent<Text>();
    label->fontSize = ConsoleWindow::kFontSize;
    // The counter-check: at the same font size the default face gives different widths, so the
    // equality above comes from the mono face.
    EXPECT_LT(label->GetPreferredValues("iiiiii", 0).x, label->GetPreferredValues("WWWWWW", 0).x);
}

} // namespace
} // namespace engine::ui
