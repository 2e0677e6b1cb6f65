#include "engine/core/Resources.h"
#include "engine/services/Clipboard.h"
#include "engine/services/FileDialog.h"
#include "engine/services/ResourceText.h"
#include "engine/services/SystemInfo.h"
#include "support/EngineTest.h"

namespace engine::services {
namespace {

class DesktopServicesTest : public testing::EngineTest {};

TEST_F(DesktopServicesTest, WithoutADialogARequestIsCancelledAtOnce) {
    ASSERT_EQ(FileDialogs::Get().dialog(), nullptr);
    FileDialogRequest request;
    request.title = "Load Level";
    auto task = FileDialogs::Get().Show(request);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_TRUE(HasLog("No file dialog in this run: \"Load Level\" is cancelled", LogLevel::Warning));
}

TEST_F(DesktopServicesTest, TheScriptedDialogAnswersInTurnAfterItsFramesThenCancels) {
    auto dialog = std::make_shared<ScriptedFileDialog>();
    FileDialogs::Get().Register(dialog);
    dialog->Enqueue({true, {"/a", "/b"}}, 3);
    std::optional<FileDialogResult> first;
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
    ASSERT_TRUE(second.IsCompleted());
    ASSERT_EQ(dialog->requests().size(), 2u);
    EXPECT_EQ(dialog->requests()[1].title, "second");
}

TEST_F(DesktopServicesTest, ClipboardTextIsRecordedHeadless) {
    Clipboard::Get().SetText("Main\nMain/Archive");
    Clipboard::Get().SetText("Other");
    EXPECT_EQ(Clipboard::Get().text(), "Other");
    EXPECT_EQ(Clipboard::Get().history().size(), 2u);
}

TEST_F(DesktopServicesTest, SystemAndResourceTexts) {
    EXPECT_EQ(SystemInfo::OperatingSystem().rfind("Linux ", 0), 0u);
    const auto info = ResourceText::Load("Info Text/Vesk Maker Info");
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->rfind("Vesk Maker", 0), 0u);
    EXPECT_FALSE(ResourceText::Load("Info Text/None").has_value());
    EXPECT_FALSE(ResourceText::Load("../README").has_value());
    EXPECT_EQ(CountLogs("not found", LogLevel::Warning), 2);
}

} // namespace
} // namespace engine::services
