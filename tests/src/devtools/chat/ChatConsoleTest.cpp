/*
 * Runs the chat commands through the log console against a loopback server that streams a canned
 * answer. A chat request runs across frames, so the tests step until IsChatting turns false and
 * only then look at the tagged commands found in the answer. The provider choice is a static of
 * DeepSeek that the commands read and set.
 */
#include "devtools/chat/ChatConsole.h"

#include "devtools/chat/DeepSeek.h"
#include "engine/services/LogConsole.h"
#include "support/EngineTest.h"
#include "support/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class ChatConsoleTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ::setenv("ZURI_NETWORK", "loopback", 1);
        // The served path is the configured base address plus chat/completions. The answer comes
        // in two pieces with one tag each, and the second piece begins with a line break.
        fs::create_directories(dataDir() / "served/api/v1/chat");
        std::ofstream(dataDir() / "served/api/v1/chat/completions.sse", std::ios::binary)
            << R"(data: {"choices":[{"delta":{"content":"Run <veskcmd>git</veskcmd> status"}}]})"
               "\n"
            << R"(data: {"choices":[{"delta":{"content":"\nthen <veskcmd>continue</veskcmd> on"}}]})"
               "\n"
            << "data: [DONE]\n";
        server_ = std::make_unique<engine::testing::LoopbackHttpServer>(dataDir() / "served");
        ::setenv("ZURI_CHAT_OPENROUTER_URL", (server_->url() + "/api/v1").c_str(), 1);
        ::setenv("ZURI_CHAT_OPENROUTER_KEY", "zzk0123456789abcdef0123456789abcdef", 1);
        ChatConsole::RegisterCommands(engine::LogConsole::Commands());
    }
    void TearDown() override {
        server_.reset();
        ::unsetenv("ZURI_CHAT_OPENROUTER_URL");
        ::unsetenv("ZURI_CHAT_OPENROUTER_KEY");
        EngineTest::TearDown();
    }
    std::unique_ptr<engine::testing::LoopbackHttpServer> server_;
};

TEST_F(ChatConsoleTest, AnAnswerListsItsTaggedCommandsAndOnlyOneChatRunsAtATime) {
    engine::LogConsole::Run("chat \"hello\"");
    EXPECT_TRUE(ChatConsole::IsChatting());
    // Still in the frame of the first chat, so this one is turned away with a warning. The request
    // count below confirms that it did not reach the server.
    engine::LogConsole::Run("chat \"again\"");
    EXPECT_TRUE(HasLog("A chat request is already running", engine::LogLevel::Warning));
    ASSERT_TRUE(StepUntil([] { return !ChatConsole::IsChatting(); }, 400));
    EXPECT_TRUE(HasLog("Tagged command 1: git"));
    EXPECT_TRUE(HasLog("Tagged command 2: continue"));
    EXPECT_EQ(server_->requests().size(), 1u);
    // The row that grew holds the whole answer.
    bool row = false;
    for (const auto& line : engine::LogConsole::Buffer().Lines())
        row =
            row || (line.row != 0 &&
                    line.message == "Run <veskcmd>git</veskcmd> status\nthen <veskcmd>continue</veskcmd> on");
    EXPECT_TRUE(row);

    // Cleared so that the next check sees only what chat_run logs. The two spaces in "then  on"
    // stood on either side of the tag that was taken out.
    ClearLogs();
    engine::LogConsole::Run("chat_run 2");
    EXPECT_TRUE(HasLog("then  on"));
    engine::LogConsole::Run("chat_run 3");
    EXPECT_TRUE(HasLog("The last answer has no tagged command 3", engine::LogLevel::Warning));
}

TEST_F(ChatConsoleTest, TheProviderIsListedSetAndNeverUnknown) {
    engine::LogConsole::Run("chat_provider");
    EXPECT_TRUE(HasLog("* deepseek/deepseek-chat-v3-0324"));
    EXPECT_EQ(CountLogs("  "), 7);
    engine::LogConsole::Run("chat_provider qwen-max-latest");
    EXPECT_EQ(DeepSeek::Provider, "qwen-max-latest");
    engine::LogConsole::Run("chat_provider nope");
    // An unknown name leaves the provider set before it in place.
    EXPECT_EQ(DeepSeek::Provider, "qwen-max-latest");
    EXPECT_TRUE(HasLog("There is no chat provider \"nope\"", engine::LogLevel::Warning));
}

} // namespace
