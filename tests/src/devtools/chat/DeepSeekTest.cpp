/*
 * Drives chat requests, streamed and whole, against a loopback server and checks what is sent,
 * what reaches the callbacks and what is logged. The fixture points the service addresses and keys
 * at that server through environment variables, and the tests choose the branch through the static
 * DeepSeek::Provider. Requests are coroutines, so helpers start them, put their results into
 * shared state and step frames until they are done. Errors are announced with ExpectError before
 * the request that causes them. The remaining tests cover the message history, the two parsers,
 * the redaction of keys and a replay of the fuzz corpus.
 */
#include "devtools/chat/DeepSeek.h"

#include "devtools/DeveloperSettings.h"
#include "devtools/chat/ChatResponse.h"
#include "devtools/chat/MessagesObject.h"
#include "engine/async/Lockstep.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Time.h"
#include "engine/services/HttpClient.h"
#include "engine/text/Utf8.h"
#include "support/EngineTest.h"
#include "support/FuzzCorpus.h"
#include "support/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>

namespace {

namespace fs = std::filesystem;
using engine::testing::LoopbackHttpServer;

// Made up, of the OpenRouter key's form: nine characters, then 64 lower-case hexadecimal digits.
const std::string kKey = "zz-test-1" + std::string(32, 'a') + std::string(32, '0');
// The replay of the corpus searches the redacted text for this run of 32 b's, so the two have to
// change together.
const std::string kOtherKey = "zzk" + std::string(32, 'b');

LoopbackHttpServer::Answer Answer(std::string body, int status = 200) {
    LoopbackHttpServer::Answer answer;
    answer.status = status;
    answer.body = std::move(body);
    return answer;
}

std::string Piece(const std::string& content) {
    return R"(data: {"id":"x","model":"m","created":1,"choices":[{"delta":{"role":"assistant","content":")" +
           content + R"("},"index":0,"finish_reason":null}]})";
}

// Waits by the wall clock, for the time when lockstep is off and a number of frames says nothing
// about how long the network had. The condition may do work of its own, such as stepping a frame,
// and false means that 20 seconds went by.
bool WaitUntil(const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class DeepSeekTest : public engine::testing::EngineTest {
protected:
    // The server has to run before the variables are set, since its address is known only then.
    // The OpenRouter variable holds a base to which the request adds /chat/completions, while the
    // DeepSeek one holds the full address.
    void SetUp() override {
        EngineTest::SetUp();
        ::setenv("ZURI_NETWORK", "loopback", 1);
        served_ = dataDir() / "served";
        fs::create_directories(served_ / "api/v1/chat");
        server_ = std::make_unique<LoopbackHttpServer>(served_);
        SetVariable("ZURI_CHAT_OPENROUTER_URL", server_->url() + "/api/v1");
        SetVariable("ZURI_CHAT_OPENROUTER_KEY", kKey);
        SetVariable("ZURI_CHAT_DEEPSEEK_URL", server_->url() + "/deepseek/chat/completions");
        SetVariable("ZURI_CHAT_DEEPSEEK_KEY", kOtherKey);
        DeepSeek::Provider = "deepseek/deepseek-chat-v3-0324";
        engine::PlayTrace::OpenMemory();
    }
    // Lockstep and the provider are global and some tests change them, so both go back to the
    // values the next test expects. The server is stopped before the base class ends the engine.
    void TearDown() override {
        engine::SetLockstepEnabled(true);
        engine::PlayTrace::Close();
        server_.reset();
        for (const std::string& name : set_)
            ::unsetenv(name.c_str());
        DeepSeek::Provider = "deepseek/deepseek-chat-v3-0324";
        EngineTest::TearDown();
    }
    // Remembers the name so that TearDown can unset it. A test may set a variable again; its name
    // is then listed twice, and unsetting it a second time does nothing.
    void SetVariable(const std::string& name, const std::string& value) {
        ::setenv(name.c_str(), value.c_str(), 1);
        set_.push_back(name);
    }
    // A stream served one line every 20 ms.
    void Stream(const std::string& path, const std::vector<std::string>& lines) {
        // The leading slash is cut off because joining an absolute path to served_ would replace
        // it. "/api/v1/chat/completions" becomes api/v1/chat/completions.sse below the served
        // folder.
        std::ofstream out(served_ / (path.substr(1) + ".sse"), std::ios::binary);
        for (const std::string& line : lines)
            out << line << "\n";
    }

    // frames runs parallel to pieces and holds the frame in which each one arrived. An empty
    // failure means that the request ended without an exception.
    struct Streamed {
        bool started = false;
        std::vector<std::string> pieces;
        std::vector<int64_t> frames;
        bool finished = false;
        std::string failure;
    };

    // The state is passed as a shared pointer by value, so the coroutine and its callbacks keep it
    // alive even if the waiting test has given up and returned.
    static engine::Task<void> RunStream(std::shared_ptr<Streamed> out, engine::CancellationToken token) {
        std::function<void()> onStart = [out] { out->started = true; };
        std::function<void(const std::string&)> onChunk = [out](const std::string& piece) {
            out->pieces.push_back(piece);
            out->frames.push_back(engine::Time::frameCount());
        };
        // Nobody awaits this task, as the callers use Forget, so the exception is turned into text
        // here. finished is set after the handler and so ends the wait on success and failure
        // alike.
        try {
            engine::Task<void> request =
                DeepSeek::SendStreamingChatRequestAsync("sys", "hi", onStart, onChunk, token);
            co_await request;
        } catch (const std::exception& error) {
            out->failure = error.what();
        }
        out->finished = true;
    }

    // The empty token is one that nobody cancels. A request that has not ended after 2000 frames
    // fails the expectation, and the caller gets what has arrived so far.
    std::shared_ptr<Streamed> StreamAndWait() {
        auto out = std::make_shared<Streamed>();
        RunStream(out, {}).Forget();
        EXPECT_TRUE(StepUntil([&] { return out->finished; }, 2000));
        return out;
    }

    // The outer optional tells whether the request has ended, the inner one holds its result, with
    // nullopt for a failed request. A timeout also returns nullopt, but by then the expectation
    // has already failed the test.
    std::optional<std::string> Whole(std::vector<Message> messages) {
        auto out = std::make_shared<std::optional<std::optional<std::string>>>();
        // Takes everything as parameters and captures nothing: parameters are copied into the
        // coroutine, whereas captures would stay in the lambda object, which is gone once Whole
        // returns.
        const auto run =
            [](std::vector<Message> list,
               std::shared_ptr<std::optional<std::optional<std::string>>> into) -> engine::Task<void> {
            engine::Task<std::optional<std::string>> request =
                DeepSeek::SendChatRequestAsync(std::move(list));
            *into = co_await request;
        };
        run(std::move(messages), out).Forget();
        EXPECT_TRUE(StepUntil([&] { return out->has_value(); }, 2000));
        return out->value_or(std::nullopt);
    }

    // Looks through the log records and the play trace, since a text kept out of one could still
    // be in the other.
    bool AnyLogHolds(const std::string& text) const {
        for (const engine::LogRecord& record : logs())
            if (record.message.find(text) != std::string::npos)
                return true;
        for (const std::string& line : engine::PlayTrace::Lines())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    fs::path served_;
    std::unique_ptr<LoopbackHttpServer> server_;

private:
    std::vector<std::string> set_;
};

// Only lines that start with "data: ", space included, are read, so the blank line, the comment
// line and the piece without the space are passed over. An empty content is parsed and costs a
// pause but does not reach the caller, which leaves two pieces.
TEST_F(DeepSeekTest, AStreamDeliversTheNonEmptyPiecesInOrderWithAPausePerParsedPiece) {
    Stream("/api/v1/chat/completions", {
                                           Piece("Hel"),
                                           "",
                                           "data:" + Piece("skipped").substr(6),
                                           ": a comment line",
                                           R"(data: {"id":"no choices"})",
                                           Piece(""),
                                           Piece("lo \\u00e9"),
                                           "data: [DONE]",
                                       });
    const auto out = StreamAndWait();
    EXPECT_TRUE(out->started);
    EXPECT_EQ(out->failure, "");
    EXPECT_EQ(out->pieces, (std::vector<std::string>{"Hel", "lo \xc3\xa9"}));
    // Between the two pieces come two 50 ms pauses (after "Hel" and after the empty piece), none for
    // the piece without choices; a 50 ms pause is at least 3 frames of 1/64 s.
    ASSERT_EQ(out->frames.size(), 2u);
    EXPECT_GE(out->frames[1] - out->frames[0], 6);

    const auto requests = server_->requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& request = requests[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/api/v1/chat/completions");
    EXPECT_EQ(request.Header("authorization"), "Bearer " + kKey);
    EXPECT_EQ(request.Header("content-type"), "application/json; charset=utf-8");
    EXPECT_EQ(request.Header("http-referer"), "") << "the streamed request adds no header";
    // The body is compared as text, so the order of the fields counts. The empty showContent of
    // each message is sent along too.
    EXPECT_EQ(request.body, R"({"model":"deepseek/deepseek-chat-v3-0324","messages":[)"
                            R"({"role":"system","content":"sys","showContent":""},)"
                            R"({"role":"user","content":"hi","showContent":""}],"stream":true})");
}

TEST_F(DeepSeekTest, BadPiecesAndOversizeAnswersFailTheStream) {
    struct Case {
        std::vector<std::string> lines;
        std::string failure;
        std::vector<std::string> pieces;
    };
    // An empty failure marks a stream that must end well. In the two failing cases the piece "a"
    // has already been handed over when the bad line arrives, and it is not taken back. The second
    // case exceeds the limit on a line by the ten extra characters and the "data: " in front.
    const std::vector<Case> cases = {
        {{Piece("a"), "data: {not json"}, "not a JSON object", {"a"}},
        {{Piece("a"), "data: " + std::string(DeepSeek::kMaxLineBytes + 10, 'x')}, "larger than", {"a"}},
        // A piece that is not UTF-8 reaches the caller with replacement characters.
        {{"data: {\"choices\":[{\"delta\":{\"content\":\"ok\xff\"}}]}"}, "", {"ok\xef\xbf\xbd"}},
    };
    for (const Case& c : cases) {
        Stream("/api/v1/chat/completions", c.lines);
        ClearLogs();
        if (!c.failure.empty())
            ExpectError("[DeepSeek] Exception during request: ");
        const auto out = StreamAndWait();
        EXPECT_EQ(out->pieces, c.pieces);
        if (c.failure.empty())
            EXPECT_EQ(out->failure, "");
        else
            EXPECT_NE(out->failure.find(c.failure), std::string::npos) << out->failure;
    }
}

TEST_F(DeepSeekTest, AServiceThatStallsFailsTheRequest) {
    DeepSeek::StallSeconds = 1;
    LoopbackHttpServer::Answer stalled = Answer(Piece("first") + "\n" + Piece("second") + "\n");
    // One byte every 2.5 s: below the limit once the request's own upload has left curl's window of
    // recent speed.
    stalled.pieceSize = 1;
    stalled.pauseMs = 2500;
    server_->SetAnswer("/api/v1/chat/completions", stalled);
    ExpectError("[DeepSeek] Exception during request: ");
    const auto out = StreamAndWait();
    EXPECT_NE(out->failure.find("too slow"), std::string::npos) << out->failure;
    // The first line is far longer than the few bytes that arrive before the limit strikes, so no
    // complete line was ever there to parse.
    EXPECT_TRUE(out->pieces.empty());
}

TEST_F(DeepSeekTest, TheWholeRequestsBranchesByProvider) {
    server_->SetAnswer("/api/v1/chat/completions",
                       Answer(R"({"choices":[{"message":{"role":"assistant"}}]})"));
    // The whole request hands back the body as it came. The message here has no content, and that
    // is no error at this level.
    EXPECT_EQ(Whole({{Message::USER, "hi", ""}}), R"({"choices":[{"message":{"role":"assistant"}}]})");
    auto requests = server_->requests();
    ASSERT_EQ(requests.size(), 1u);
    // The referer and the title are added only on the OpenRouter branch of the whole request; the
    // streamed request and the other provider below do without them.
    EXPECT_EQ(requests[0].Header("http-referer"), DeepSeek::kRefererSite);
    EXPECT_EQ(requests[0].Header("x-title"), DeepSeek::kTitle);
    EXPECT_NE(requests[0].body.find(R"("stream":false)"), std::string::npos);

    // On this branch the body of a failed answer is read, logged and made part of the exception's
    // text.
    server_->SetAnswer("/api/v1/chat/completions", Answer("nope", 404));
    ExpectError("[DeepSeek] Error Response: nope");
    ExpectError("[DeepSeek] Exception during non-streaming request: API request failed with status NotFound: "
                "nope\nStackTrace: read");
    EXPECT_EQ(Whole({{Message::USER, "hi", ""}}), std::nullopt);

    // Other providers use the configured address as it stands and fail before reading the body.
    DeepSeek::Provider = "deepseek-v3";
    server_->SetAnswer("/deepseek/chat/completions", Answer("broken", 500));
    ExpectError(
        "API request failed: Response status code does not indicate success: 500 (InternalServerError)");
    EXPECT_EQ(Whole({{Message::USER, "hi", ""}}), std::nullopt);
    server_->SetAnswer("/deepseek/chat/completions", Answer("fine"));
    EXPECT_EQ(Whole({{Message::USER, "hi", ""}}), "fine");
    requests = server_->requests();
    // Two requests went to each service, so index 3 is the last one, the successful call to the
    // second address.
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[3].path, "/deepseek/chat/completions");
    EXPECT_EQ(requests[3].Header("authorization"), "Bearer " + kOtherKey);
    EXPECT_EQ(requests[3].Header("http-referer"), "");
    // The provider's name is not what is sent: "deepseek-v3" goes out as the model
    // "deepseek-chat".
    EXPECT_NE(requests[3].body.find(R"("model":"deepseek-chat")"), std::string::npos);
}

TEST_F(DeepSeekTest, AKeyEchoedByTheServiceReachesNoLogAndNoTrace) {
    // The answer holds the configured key and a second one that is configured nowhere and can be
    // recognised only by its form. Both must be gone from the error messages.
    server_->SetAnswer(
        "/api/v1/chat/completions",
        Answer(R"({"error":"bad key )" + kKey + R"(, also zzk)" + std::string(32, 'c') + "\"}", 401));
    ExpectError("[DeepSeek] Error Response: ");
    ExpectError(
        "[DeepSeek] Exception during non-streaming request: API request failed with status Unauthorized");
    EXPECT_EQ(Whole({{Message::USER, "hi", ""}}), std::nullopt);
    ExpectError("[DeepSeek] Error Response: ");
    ExpectError("[DeepSeek] Exception during request: API request failed with status Unauthorized");
    const auto out = StreamAndWait();
    // A refused request fails before the stream begins, so the start callback is not called.
    EXPECT_FALSE(out->started);
    // Shows that the answer was logged with the keys replaced; without this check, the two below
    // would also pass if nothing had been logged.
    EXPECT_TRUE(AnyLogHolds("[key]"));
    EXPECT_FALSE(AnyLogHolds(kKey));
    EXPECT_FALSE(AnyLogHolds(std::string(32, 'c')));
}

TEST_F(DeepSeekTest, NothingIsSentWithoutAnAddressAKeyOrASafeWayForTheKey) {
    // The settings are read at their first use, which is below.
    ::unsetenv("ZURI_CHAT_OPENROUTER_URL");
    // In an address the part before the @ is user information and the host follows it. This one
    // therefore counts as another machine reached without https, despite how it begins.
    SetVariable("ZURI_CHAT_DEEPSEEK_URL", "http://127.0.0.1@192.0.2.1/chat/completions");
    SetVariable("ZURI_CHAT_QWEN_URL", "http://192.0.2.1/compatible-mode/v1/chat/completions");
    SetVariable("ZURI_CHAT_QWEN_KEY", kOtherKey);
    // This provider gets an address but no key, so the missing key is what stops it.
    SetVariable("ZURI_CHAT_SILICONFLOW_URL", "https://127.0.0.1:1/v1/chat/completions");
    const struct {
        std::string provider;
        std::string error;
    } cases[] = {
        {"deepseek/deepseek-chat-v3-0324", "No address configured for deepseek/deepseek-chat-v3-0324"},
        {"deepseek-silicon-flow", "No key configured for siliconflow"},
        {"deepseek-r1", "The address of deepseek is neither https nor this machine, so its key is not sent"},
        {"qwen-max-latest", "The address of qwen is neither https nor this machine, so its key is not sent"},
    };
    for (const auto& c : cases) {
        DeepSeek::Provider = c.provider;
        // The whole request logs its failures with a different prefix on the OpenRouter branch
        // than on the others, while the streamed request uses one prefix for all.
        const bool openRouter = DeepSeek::isOpenRouter();
        ExpectError(
            (openRouter ? "[DeepSeek] Exception during non-streaming request: " : "API request failed: ") +
            c.error);
        EXPECT_EQ(Whole({{Message::USER, "hi", ""}}), std::nullopt);
        ExpectError("[DeepSeek] Exception during request: " + c.error);
        EXPECT_NE(StreamAndWait()->failure.find(c.error), std::string::npos);
    }
    // Each case fails before a request goes out, for the whole and the streamed form alike.
    EXPECT_TRUE(server_->requests().empty());
}

TEST_F(DeepSeekTest, TheAnimationShowsDotsUntilAnAnswerAndTurnsFailuresIntoNotices) {
    struct Seen {
        std::vector<std::pair<std::string, bool>> progress;
        std::optional<bool> result;
    };
    // The lambda captures nothing and takes the shared state as a parameter, so the coroutine
    // stays valid after the call that started it.
    const auto run = [](std::shared_ptr<Seen> seen, engine::CancellationToken token) -> engine::Task<void> {
        std::function<void(const std::string&, bool)> onProgress =
            [seen](const std::string& text, bool flag) { seen->progress.emplace_back(text, flag); };
        engine::Task<bool> request = DeepSeek::SendChatRequestAnimated("sys", "hi", onProgress, token);
        seen->result = co_await request;
    };

    // Cancelled while the service has not answered: the dots, then the notice.
    engine::SetLockstepEnabled(false);
    LoopbackHttpServer::Answer late = Answer(Piece("late") + "\n");
    late.pauseMs = 3000;
    server_->SetAnswer("/api/v1/chat/completions", late);
    engine::CancellationTokenSource cancel;
    auto seen = std::make_shared<Seen>();
    run(seen, cancel.Token()).Forget();
    StepFrames(40);
    cancel.Cancel();
    // Each check steps one frame, because the cancelled coroutine only gets on when frames run.
    ASSERT_TRUE(WaitUntil([&] {
        StepFrames(1);
        return seen->result.has_value();
    }));
    EXPECT_FALSE(*seen->result);
    // At least the two dots and the notice; how many dots come in between depends on timing and is
    // left open.
    ASSERT_GE(seen->progress.size(), 3u);
    EXPECT_EQ(seen->progress[0], std::make_pair(std::string("."), false));
    EXPECT_EQ(seen->progress[1], std::make_pair(std::string("."), false));
    EXPECT_EQ(seen->progress.back(), std::make_pair(std::string("\n\n请求已取消"), true));

    // A failure is logged by both layers and shown as the network notice.
    engine::SetLockstepEnabled(true);
    DeepSeek::Provider = "deepseek-v3";
    server_->SetAnswer("/deepseek/chat/completions", Answer("down", 503));
    ExpectError("[DeepSeek] Exception during request: Response status code does not indicate success: 503");
    ExpectError("Streaming request failed: Response status code does not indicate success: 503");
    // A fresh state, or the result of the cancelled request would end the wait at once.
    seen = std::make_shared<Seen>();
    run(seen, {}).Forget();
    ASSERT_TRUE(StepUntil([&] { return seen->result.has_value(); }, 400));
    EXPECT_FALSE(*seen->result);
    EXPECT_EQ(seen->progress.back(), std::make_pair(std::string("网络不太行啊💦"), true));

    // An answer: the start signal ends the dots, then the pieces.
    DeepSeek::Provider = "deepseek/deepseek-chat-v3-0324";
    Stream("/api/v1/chat/completions", {Piece("one"), Piece("two"), "data: [DONE]"});
    seen = std::make_shared<Seen>();
    run(seen, {}).Forget();
    ASSERT_TRUE(StepUntil([&] { return seen->result.has_value(); }, 400));
    EXPECT_TRUE(*seen->result);
    const std::vector<std::pair<std::string, bool>> expected = {{"", true}, {"one", false}, {"two", false}};
    // The complete list is compared, so a dot reported before the empty start signal would fail
    // the test as well.
    EXPECT_EQ(seen->progress, expected);
}

TEST_F(DeepSeekTest, HistoryAndWholeAnswers) {
    MessagesObject history = MessagesObject::Load();
    // With nothing saved, Load starts the history with one system message, which ClearMessages
    // keeps.
    ASSERT_EQ(history.messages.size(), 1u);
    EXPECT_TRUE(history.messages[0].isSystem());
    EXPECT_FALSE(history.messages[0].content.empty());
    history.ClearMessages();
    EXPECT_EQ(history.messages.size(), 1u) << "a history of one message stays as it is";
    // AddMessage fills only the text to show and leaves the content empty. AddAssistantMessage
    // with one text uses it as the shown text too, and with two it shows the second.
    history.AddMessage(Message::ASSISTANT, "shown only");
    history.AddUserMessage("asked");
    history.AddAssistantMessage("said");
    history.AddAssistantMessage("said", "shown");
    EXPECT_EQ(history.messages[1].content, "");
    EXPECT_EQ(history.messages[1].GetShowContent(), "shown only");
    EXPECT_EQ(history.messages[2].GetShowContent(), "asked");
    EXPECT_EQ(history.messages[3].showContent, "said");
    EXPECT_EQ(history.messages[4].GetShowContent(), "shown");
    history.ClearMessages();
    EXPECT_EQ(history.messages.size(), 1u);
    EXPECT_TRUE(history.messages[0].isSystem());

    const auto answer =
        ChatResponse::Parse(R"({"choices":[{"message":{"role":"assistant","content":"hi"}},3]})");
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->choices.size(), 2u);
    EXPECT_EQ(answer->choices[0].message.content, "hi");
    // The number 3 in the list still counts as a choice, with empty fields, so the positions of
    // the others do not shift.
    EXPECT_EQ(answer->choices[1].message.role, "");
    // Text that is no JSON object gives an empty result here, whereas StreamResponse::Parse
    // throws.
    EXPECT_FALSE(ChatResponse::Parse("[1]"));
    EXPECT_FALSE(ChatResponse::Parse("{"));
}

TEST(StreamResponse, PiecesReadAsTheirDocumentWouldHaveThem) {
    // An unset choices means that the piece has no list at all, which differs from an empty list
    // of size 0. The content is checked on the last choice, the index and the finish reason on the
    // first.
    struct Case {
        std::string text;
        std::optional<std::size_t> choices;
        std::string content;
        std::string id;
        int index = 0;
        std::string finish;
    };
    // Values of an unexpected type do not fail the piece: the id 7 is read as "7", an id that is
    // an object as empty, and the index "1" given as text as 0. Entries that are no objects keep
    // their place, so [1,[2],{...}] has three choices, and of two "choices" lists the last one
    // counts.
    const std::vector<Case> cases = {
        {R"({"id":"a","created":17,"choices":[{"delta":{"content":"x"},"index":2,"finish_reason":"stop"}]})",
         1, "x", "a", 2, "stop"},
        {R"({"id":7,"choices":[]})", 0, "", "7", 0, ""},
        {R"({"choices":null})", std::nullopt, "", "", 0, ""},
        {R"({"choices":{"delta":{"content":"x"}}})", std::nullopt, "", "", 0, ""},
        {R"({"choices":[1,[2],{"delta":{"content":"third"}}]})", 3, "third", "", 0, ""},
        {R"({"choices":[{"delta":[1],"index":"1","finish_reason":null}]})", 1, "", "", 0, ""},
        {R"({"choices":[{"delta":{"content":{"nested":1}}}]})", 1, "", "", 0, ""},
        {R"({"choices":[{"delta":{"content":"first"}}],"choices":[{"delta":{"content":"last"}}]})", 1, "last",
         "", 0, ""},
        {R"({"id":{"deep":[1,2]},"model":"m","choices":[{"delta":{"role":"assistant","content":"\u00e9"}}]})",
         1, "\xc3\xa9", "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const DeepSeek::StreamResponse piece = DeepSeek::StreamResponse::Parse(c.text);
        ASSERT_EQ(piece.choices.has_value(), c.choices.has_value());
        EXPECT_EQ(piece.id, c.id);
        if (!c.choices)
            continue;
        ASSERT_EQ(piece.choices->size(), *c.choices);
        // An empty list has no front or back to read, so the checks stop here.
        if (piece.choices->empty())
            continue;
        EXPECT_EQ(piece.choices->back().delta.content, c.content);
        EXPECT_EQ(piece.choices->front().index, c.index);
        EXPECT_EQ(piece.choices->front().finish_reason, c.finish);
    }
    // The last text holds a byte that is not UTF-8. Parse rejects it, while the same byte in a
    // stream reaches the caller as a replacement character, so the replacement happens before the
    // parser is called.
    for (const char* bad : {"", "[]", "1", "\"text\"", "{", R"({"a":1} trailing)", "{\"a\":\"\xff\"}"})
        EXPECT_THROW(DeepSeek::StreamResponse::Parse(bad), std::runtime_error) << bad;
}

TEST_F(DeepSeekTest, RedactionCoversTheConfiguredKeysAndTheKeyForms) {
    // The quotes, the comma and the word "Bearer" around a key stay as they are. The 40
    // hexadecimal digits of a commit stay as well, so a long run of such digits is not enough to
    // be taken for a key.
    const struct {
        std::string text;
        std::string redacted;
    } cases[] = {
        {"Bearer " + kKey, "Bearer [key]"},
        {"\"" + kOtherKey + "\"", "\"[key]\""},
        {"xy-" + std::string(48, 'q') + " end", "[key] end"},
        {"abc" + std::string(32, 'e') + ",", "[key],"},
        {"a commit 0123456789abcdef0123456789abcdef01234567 stays",
         "a commit 0123456789abcdef0123456789abcdef01234567 stays"},
        {"plain words stay", "plain words stay"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeepSeek::Redact(c.text), c.redacted);
}

TEST_F(DeepSeekTest, FuzzCorpusReplaysThroughTheStreamReaders) {
    for (const engine::testing::CorpusFile& file : engine::testing::ReadFuzzCorpus("chat_stream")) {
        SCOPED_TRACE(file.name);
        // Uses the limit of the real stream, and Feed must accept each corpus file under it.
        engine::services::HttpLineSplitter splitter(DeepSeek::kMaxLineBytes);
        std::vector<std::string> lines;
        ASSERT_TRUE(splitter.Feed(file.bytes, lines));
        std::string last;
        // A last line without a line break is held back by the splitter until Finish.
        if (splitter.Finish(last))
            lines.push_back(last);
        ASSERT_FALSE(lines.empty());
        for (const std::string& line : lines) {
            EXPECT_EQ(line.find('\r'), std::string::npos);
            // Parsing must succeed only for valid UTF-8 lines that start like an object. This
            // demands that every such line in the corpus be a complete JSON object, which matters
            // when adding files. substr(6) cuts off "data: ".
            if (line.rfind("data: {", 0) == 0 && engine::Utf8::IsValid(line)) {
                EXPECT_NO_THROW(DeepSeek::StreamResponse::Parse(std::string_view(line).substr(6))) << line;
            }
        }
        // The result is ignored on purpose: any bytes may come in, and an exception would fail the
        // test.
        ChatResponse::Parse(file.bytes);
        EXPECT_EQ(DeepSeek::Redact(file.bytes).find(std::string(32, 'b')), std::string::npos);
    }
}

} // namespace
