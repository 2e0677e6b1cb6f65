/*
 * Exercises the file dialogs, clipboard, system name and bundled texts in an engine run that has
 * no desktop behind it. The dialog tests register a dialog with FileDialogs, start a coroutine
 * that awaits Show, and step frames until the answer resumes it. Keys reach the panel through
 * InputMapping, and what it displays is read back from scene objects looked up by name.
 */
#include "engine/core/Resources.h"
#include "engine/input/InputMapping.h"
#include "engine/services/Clipboard.h"
#include "engine/services/FileDialog.h"
#include "engine/services/FileDialogPanel.h"
#include "engine/services/ResourceText.h"
#include "engine/services/SystemInfo.h"
#include "engine/ui/Text.h"
#include "support/EngineTest.h"

#include <SDL_scancode.h>

namespace engine::services {
namespace {

class DesktopServicesTest : public testing::EngineTest {
protected:
    // Holds the key for one frame and releases it for another, so the same key pressed twice is
    // seen as two presses. Shift is released whether or not it was pressed, so it cannot carry
    // over into the next call.
    void Press(int scancode, bool shift = false) {
        auto& mapping = input::InputMapping::Get();
        if (shift)
            mapping.SetKey(SDL_SCANCODE_LSHIFT, true);
        mapping.SetKey(scancode, true);
        StepFrames(1);
        mapping.SetKey(scancode, false);
        mapping.SetKey(SDL_SCANCODE_LSHIFT, false);
        StepFrames(1);
    }
    static std::string TextOf(const char* name) {
        GameObject* object = GameObject::Find(name);
        auto* text = object ? object->GetComponent<ui::Text>() : nullptr;
        return text ? text->text : "<none>";
    }
    static FileDialogRequest Request() {
        FileDialogRequest request;
        request.title = "Save Level";
        request.loadButtonText = "Save";
        request.initialPath = "/data";
        request.initialFilename = "lv";
        return request;
    }
};

TEST_F(DesktopServicesTest, WithoutADialogARequestIsCancelledAtOnce) {
    ASSERT_EQ(FileDialogs::Get().dialog(), nullptr);
    FileDialogRequest request;
    request.title = "Load Level";
    auto task = FileDialogs::Get().Show(request);
    // No frame has been stepped here: the task must already be complete when Show returns.
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_TRUE(HasLog("No file dialog in this run: \"Load Level\" is cancelled", LogLevel::Warning));
}

TEST_F(DesktopServicesTest, TheScriptedDialogAnswersInTurnAfterItsFramesThenCancels) {
    auto dialog = std::make_shared<ScriptedFileDialog>();
    FileDialogs::Get().Register(dialog);
    // The answer falls due on the third frame: two frames leave the coroutine suspended, one more
    // resumes it.
    dialog->Enqueue({true, {"/a", "/b"}}, 3);
    std::optional<FileDialogResult> first;
    // The coroutine reaches its captures through this lambda object, so `run` has to stay alive
    // until the task ends.
    auto run = [&]() -> Task<void> {
        FileDialogRequest request;
        request.title = "first";
        first = co_await FileDialogs::Get().Show(request);
    };
    auto task = run();
    StepFrames(2);
    EXPECT_FALSE(first.has_value());
    StepFrames(1);
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(first->success);
    EXPECT_EQ(first->paths, (std::vector<std::string>{"/a", "/b"}));
    FileDialogRequest request;
    request.title = "second";
    auto second = FileDialogs::Get().Show(request);
    // The one queued answer is spent, so this request ends without a frame, yet it is still
    // recorded as the second.
    ASSERT_TRUE(second.IsCompleted());
    ASSERT_EQ(dialog->requests().size(), 2u);
    EXPECT_EQ(dialog->requests()[1].title, "second");
}

TEST_F(DesktopServicesTest, ThePanelShowsTheRequestTakesTypedKeysAndAnswersOnReturn) {
    FileDialogs::Get().Register(std::make_shared<FileDialogPanel>());
    std::optional<FileDialogResult> result;
    auto run = [&]() -> Task<void> {
        FileDialogRequest request = Request();
        result = co_await FileDialogs::Get().Show(request);
    };
    auto task = run();
    StepFrames(1);
    EXPECT_EQ(TextOf("Title"), "Save Level");
    EXPECT_EQ(TextOf("Path"), "/data/lv");
    EXPECT_EQ(TextOf("Text"), "Save");
    // Starting from "/data/lv", backspace removes "v", then shifted B, shifted minus and 2 append
    // "B_2", which gives "/data/lB_2".
    Press(SDL_SCANCODE_BACKSPACE);
    Press(SDL_SCANCODE_B, true);
    Press(SDL_SCANCODE_MINUS, true);
    Press(SDL_SCANCODE_2);
    EXPECT_EQ(TextOf("Path"), "/data/lB_2");
    EXPECT_FALSE(result.has_value());
    Press(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->success);
    EXPECT_EQ(result->paths, std::vector<std::string>{"/data/lB_2"});
    StepFrames(1);
    EXPECT_EQ(GameObject::Find("File Dialog"), nullptr);
}

TEST_F(DesktopServicesTest, ThePanelCancelsOnEscapeAndAnswersFromItsButton) {
    FileDialogs::Get().Register(std::make_shared<FileDialogPanel>());
    std::optional<FileDialogResult> result;
    auto run = [&]() -> Task<void> {
        FileDialogRequest request = Request();
        result = co_await FileDialogs::Get().Show(request);
    };
    auto escaped = run();
    StepFrames(1);
    Press(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->success);
    EXPECT_TRUE(result->paths.empty());

    // Without the reset, the answer left by Escape would satisfy the check after the click.
    result.reset();
    auto clicked = run();
    StepFrames(1);
    GameObject* button = GameObject::Find("Button");
    ASSERT_NE(button, nullptr);
    ui::PointerEventData click;
    // The click goes straight to the component, with no pointer position involved. Nothing was
    // typed, so the answer is the initial folder and file name joined.
    button->GetComponent<FileDialogButton>()->OnPointerClick(click);
    StepFrames(1);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->paths, std::vector<std::string>{"/data/lv"});
}

TEST_F(DesktopServicesTest, ClipboardTextIsRecordedHeadless) {
    Clipboard::Get().SetText("Main\nMain/Archive");
    Clipboard::Get().SetText("Other");
    EXPECT_EQ(Clipboard::Get().text(), "Other");
    EXPECT_EQ(Clipboard::Get().history().size(), 2u);
}

TEST_F(DesktopServicesTest, SystemAndResourceTexts) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(SystemInfo::OperatingSystem().rfind("Linux ", 0), 0u);
    const auto info = ResourceText::Load("Info Text/Vesk Maker Info");
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->rfind("Vesk Maker", 0), 0u);
    EXPECT_FALSE(ResourceText::Load("Info Text/None").has_value());
    EXPECT_FALSE(ResourceText::Load("../README").has_value());
    // One warning for each of the two failed loads, the absent name and the path that climbs out
    // with "..".
    EXPECT_EQ(CountLogs("not found", LogLevel::Warning), 2);
}

} // namespace
} // namespace engine::services
