/*
 * Drives HttpClient against a real server on the loopback interface, covering statuses, redirects,
 * refused addresses, file and line sinks, limits and cancelling. The fixture restricts the network
 * to loopback for the length of a test and then restores the setting. Waiting comes in two forms:
 * in lockstep, frames are stepped and results are expected in a set frame; with lockstep off,
 * WaitUntil polls in real time. Tests that must catch a transfer half-way turn lockstep off first.
 * The line splitter is tested by itself at the end, with no network.
 */
#include "engine/services/HttpClient.h"

#include "engine/async/Lockstep.h"
#include "engine/async/Task.h"
#include "engine/save/AtomicFile.h"
#include "support/EngineTest.h"
#include "support/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>
#include <unistd.h>

namespace engine::services {
namespace {

namespace fs = std::filesystem;
using engine::testing::LoopbackHttpServer;

// Waits on the condition with a real-time bound, never a frame count.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::seconds bound = std::chrono::seconds(20)) {
    // The condition is tested before the clock, so one that already holds returns without
    // sleeping. No frame is stepped here, so the condition has to come true through other threads
    // or through the polling itself. The steady clock keeps the bound right if the system time is
    // changed.
    const auto end = std::chrono::steady_clock::now() + bound;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

LoopbackHttpServer::Answer Answer(std::string body, int status = 200) {
    LoopbackHttpServer::Answer answer;
    answer.status = status;
    answer.body = std::move(body);
    return answer;
}

// Serves the body in pieces of pieceSize bytes with a pause between them, so that a test can look
// at a transfer under way. With declareLength off, the client is not told the size in advance.
LoopbackHttpServer::Answer Paced(std::string body, size_t pieceSize, int pauseMs, bool declareLength = true) {
    LoopbackHttpServer::Answer answer = Answer(std::move(body));
    answer.pieceSize = pieceSize;
    answer.pauseMs = pauseMs;
    answer.declareLength = declareLength;
    return answer;
}

HttpRequest Get(const std::string& url) {
    HttpRequest request;
    request.url = url;
    return request;
}

class HttpClientTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The value is copied before setenv runs, since the pointer from getenv may not survive a
        // change to the environment.
        const char* network = std::getenv("ZURI_NETWORK");
        savedNetwork_ = network ? std::optional<std::string>(network) : std::nullopt;
        ::setenv("ZURI_NETWORK", "loopback", 1);
    }
    void TearDown() override {
        // Done here and not in the tests that switch lockstep off, so that it also happens when a
        // failed ASSERT ends one of them early.
        SetLockstepEnabled(true);
        if (savedNetwork_)
            ::setenv("ZURI_NETWORK", savedNetwork_->c_str(), 1);
        else
            ::unsetenv("ZURI_NETWORK");
        EngineTest::TearDown();
    }

    // Sends and awaits the end on the main loop, as the program does; in lockstep the transfer's end
    // is delivered in the next frame.
    HttpTransfer SendAndAwait(HttpRequest request) {
        HttpTransfer transfer = HttpClient::Send(std::move(request));
        // The coroutine gets its own share of the flag and takes the awaiter by value, so it does
        // not depend on the locals of this function.
        auto resumed = std::make_shared<bool>(false);
        auto wait = [](HttpDoneAwaiter done, std::shared_ptr<bool> out) -> Task<void> {
            co_await std::move(done);
            *out = true;
        };
        Task<void> task = wait(transfer.Done(), resumed);
        StepFrames(1);
        EXPECT_TRUE(*resumed) << "the end comes in the frame after the start";
        EXPECT_TRUE(transfer.done());
        return transfer;
    }

    // Files of the data folder, the temporaries included.
    std::vector<std::string> DataFiles() {
        std::vector<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(dataDir()))
            if (entry.is_regular_file())
                files.push_back(fs::relative(entry.path(), dataDir()).generic_string());
        // Directories are listed in no fixed order, so the names are sorted before they are
        // compared with a literal list.
        std::sort(files.begin(), files.end());
        return files;
    }

private:
    // Empty when the variable was not set, in which case TearDown removes it instead of leaving an
    // empty value behind.
    std::optional<std::string> savedNetwork_;
};

TEST_F(HttpClientTest, StatusesRedirectsAndTheRedirectLimit) {
    LoopbackHttpServer server;
    server.SetAnswer("/ok", Answer("hello"));
    server.SetAnswer("/empty", Answer("", 204));
    server.SetRedirect("/moved", "/ok", 301);
    server.SetAnswer("/missing", Answer("no such thing", 404));
    server.SetAnswer("/broken", Answer("oops", 500));
    // Builds a chain from /hop0 to /hop6. Starting at /hop1 takes five redirects to reach the end,
    // starting at /hop0 takes six.
    for (int i = 0; i < 6; ++i)
        server.SetRedirect("/hop" + std::to_string(i), "/hop" + std::to_string(i + 1));
    server.SetAnswer("/hop6", Answer("end of the chain"));

    struct Case {
        std::string path;
        HttpFailure failure;
        long status;
        std::string body;
    };
    const Case cases[] = {
        {"/ok", HttpFailure::None, 200, "hello"},
        {"/empty", HttpFailure::None, 204, ""},
        {"/moved", HttpFailure::None, 200, "hello"},
        {"/missing", HttpFailure::None, 404, "no such thing"},
        {"/broken", HttpFailure::None, 500, "oops"},
        // Five redirects are followed, a sixth is not.
        {"/hop1", HttpFailure::None, 200, "end of the chain"},
        {"/hop0", HttpFailure::Transfer, 302, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        HttpTransfer transfer = SendAndAwait(Get(server.url() + c.path));
        EXPECT_EQ(transfer.failure(), c.failure) << transfer.error();
        EXPECT_EQ(transfer.status(), c.status);
        // With the default sink, a 404 or 500 is a finished transfer with a readable body, not a
        // failure. The file sink differs: there a 404 ends as HttpStatus.
        if (c.failure == HttpFailure::None) {
            EXPECT_EQ(transfer.body(), c.body);
            EXPECT_EQ(transfer.progress(), 1.0);
        }
    }

    HttpRequest post = Get(server.url() + "/moved");
    post.method = HttpMethod::Post;
    post.body = R"({"model":"m"})";
    post.headers = {{"Content-Type", "application/json"}, {"Authorization", "Bearer secret"}};
    // The server has already recorded the requests of the cases above, so the POST is counted from
    // here. Exactly one more means that the redirect target was not contacted.
    const size_t before = server.requests().size();
    HttpTransfer posted = SendAndAwait(post);
    EXPECT_EQ(posted.failure(), HttpFailure::None);
    EXPECT_EQ(posted.status(), 301) << "a POST follows no redirect";
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), before + 1);
    EXPECT_EQ(requests.back().method, "POST");
    EXPECT_EQ(requests.back().body, post.body);
    // Set as "Authorization" and looked up in lower case, as header names do not depend on case.
    EXPECT_EQ(requests.back().Header("authorization"), "Bearer secret");
    EXPECT_EQ(requests.back().Header("content-type"), "application/json");
}

TEST_F(HttpClientTest, RefusedAddressesSendNothing) {
    LoopbackHttpServer server;
    // The first request to these paths is allowed, and only the redirect leads to a forbidden
    // scheme or host. Redirect targets must therefore pass the same checks as the address given by
    // the caller.
    server.SetRedirect("/to-file", "file:///etc/passwd");
    server.SetRedirect("/to-ftp", "ftp://127.0.0.1/x");
    server.SetRedirect("/to-outside", "http://192.0.2.1/pack.zip");
    struct Case {
        std::string url;
        HttpFailure failure;
    };
    const Case cases[] = {
        {"", HttpFailure::BadAddress},
        {"not an address", HttpFailure::BadAddress},
        {"file:///etc/passwd", HttpFailure::BadAddress},
        {"ftp://127.0.0.1/x", HttpFailure::BadAddress},
        {server.url() + "/to-file", HttpFailure::BadAddress},
        {server.url() + "/to-ftp", HttpFailure::BadAddress},
        // A documentation address: the loopback switch refuses it before a socket opens.
        {"http://192.0.2.1/pack.zip", HttpFailure::NotLoopback},
        {server.url() + "/to-outside", HttpFailure::NotLoopback},
        // The plain server cannot speak TLS, and verification is never off.
        {"https://127.0.0.1:" + std::to_string(server.port()) + "/x", HttpFailure::Transfer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        HttpTransfer transfer = SendAndAwait(Get(c.url));
        EXPECT_EQ(transfer.failure(), c.failure) << transfer.error();
        EXPECT_FALSE(transfer.error().empty());
        EXPECT_EQ(transfer.progress(), 0.0);
    }
    // The message must name the refused host, so that a reader of the log can tell which address
    // was meant.
    EXPECT_NE(SendAndAwait(Get("http://192.0.2.1/")).error().find("192.0.2.1"), std::string::npos);
}

TEST_F(HttpClientTest, FileSinkRenamesOnlyAWholeSuccessfulBody) {
    // The server answers /pack.zip with this folder packed as an archive, which is why the size is
    // later compared with ZipFolder. "B" holds no file and so does not show up in the final
    // listing.
    const fs::path served = dataDir() / "served";
    fs::create_directories(served / "pack.zip.d" / "Levels Upload" / "B");
    fs::create_directories(served / "pack.zip.d" / "Levels Upload" / "A");
    std::ofstream(served / "pack.zip.d" / "Levels Upload" / "A" / "level.json") << "{}";
    std::ofstream(served / "file.txt") << "the file's bytes";
    LoopbackHttpServer server(served);
    LoopbackHttpServer::Answer dropped = Answer(std::string(10000, 'x'));
    // The connection ends after 3000 of 10000 bytes, which leaves the client with an incomplete
    // body.
    dropped.dropAfter = 3000;
    server.SetAnswer("/dropped", dropped);

    HttpRequest request = Get(server.url() + "/file.txt");
    request.sink = HttpSink::File;
    // Relative to the data folder. Nothing here creates "downloads", so the client has to.
    request.file = "downloads/file.txt";
    HttpTransfer ok = SendAndAwait(request);
    ASSERT_EQ(ok.failure(), HttpFailure::None) << ok.error();
    std::ifstream in(dataDir() / "downloads" / "file.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the file's bytes");

    request.url = server.url() + "/pack.zip";
    request.file = "downloads/pack.zip";
    HttpTransfer zip = SendAndAwait(request);
    ASSERT_EQ(zip.failure(), HttpFailure::None) << zip.error();
    EXPECT_EQ(fs::file_size(dataDir() / "downloads" / "pack.zip"),
              LoopbackHttpServer::ZipFolder(served / "pack.zip.d").size());

    struct Case {
        std::string path;
        HttpFailure failure;
        std::string error;
    };
    const Case failures[] = {
        {"/missing.zip", HttpFailure::HttpStatus, "HTTP 404"},
        {"/dropped", HttpFailure::Transfer, ""},
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(c.path);
        request.url = server.url() + c.path;
        // Both failures aim at the same name, and the listing at the end must not contain it.
        request.file = "downloads/failed.bin";
        HttpTransfer failed = SendAndAwait(request);
        EXPECT_EQ(failed.failure(), c.failure) << failed.error();
        // An empty expected text means that the wording is left open and only the kind of failure
        // is checked.
        if (!c.error.empty()) {
            EXPECT_EQ(failed.error(), c.error);
        }
    }
    // The address still points at /dropped, so getting File and not Transfer shows that the target
    // path is judged ahead of the broken body.
    request.file = "../outside.bin";
    EXPECT_EQ(SendAndAwait(request).failure(), HttpFailure::File);
    EXPECT_EQ(DataFiles(),
              (std::vector<std::string>{"downloads/file.txt", "downloads/pack.zip", "served/file.txt",
                                        "served/pack.zip.d/Levels Upload/A/level.json"}))
        << "no partial file, temporary or refused target is left";
}

TEST_F(HttpClientTest, CancelAndDestroyRemoveThePartialFile) {
    SetLockstepEnabled(false);
    LoopbackHttpServer server;
    // 200 pieces with 50 ms between them take about ten seconds, which leaves ample time to
    // interrupt the transfer.
    server.SetAnswer("/slow", Paced(std::string(200000, 'x'), 1000, 50));
    const fs::path target = dataDir() / "downloads" / "slow.bin";
    // The temporary name follows from the target and the process id, so the test can look for the
    // very file being written.
    const fs::path temporary = save::TemporaryPathOf(target, long(::getpid()));
    // Both passes use the same paths, so the second also depends on the first having left nothing
    // behind.
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "cancelled");
        HttpRequest request = Get(server.url() + "/slow");
        request.sink = HttpSink::File;
        request.file = "downloads/slow.bin";
        auto transfer = std::make_unique<HttpTransfer>(HttpClient::Send(request));
        // Progress above 0 means that part of the body has arrived. Stopping any earlier could
        // find no temporary file to remove, and its absence would prove nothing.
        ASSERT_TRUE(WaitUntil([&] { return transfer->progress() > 0; }));
        EXPECT_LT(transfer->progress(), 1.0) << "the size is declared, so progress moves between 0 and 1";
        EXPECT_TRUE(fs::exists(temporary));
        if (destroy) {
            transfer.reset();
        } else {
            transfer->Cancel();
            EXPECT_TRUE(transfer->done());
            EXPECT_EQ(transfer->failure(), HttpFailure::Cancelled);
        }
        EXPECT_FALSE(fs::exists(temporary)) << "gone when the call returns";
        EXPECT_FALSE(fs::exists(target));
    }
}

TEST_F(HttpClientTest, SizeCapAndLowSpeedLimit) {
    SetLockstepEnabled(false);
    LoopbackHttpServer server;
    // The body of 5000 bytes is over the cap of 4096. With a declared length the excess can be
    // known from the headers; without one it shows only by counting, when the fifth piece takes
    // the total from 4000 to 5000.
    server.SetAnswer("/declared", Answer(std::string(5000, 'x')));
    server.SetAnswer("/undeclared", Paced(std::string(5000, 'x'), 1000, 0, false));
    // Two bytes are far below the cap, but the pause of 2.5 seconds outlasts the low-speed limit
    // of one second.
    server.SetAnswer("/stalled", Paced("ab", 1, 2500));
    struct Case {
        std::string path;
        HttpFailure failure;
    };
    const Case cases[] = {
        {"/declared", HttpFailure::TooLarge},
        {"/undeclared", HttpFailure::TooLarge},
        {"/stalled", HttpFailure::Transfer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        HttpRequest request = Get(server.url() + c.path);
        request.sizeCap = 4096;
        request.lowSpeedSeconds = 1;
        HttpTransfer transfer = HttpClient::Send(request);
        ASSERT_TRUE(WaitUntil([&] { return transfer.done(); }));
        EXPECT_EQ(transfer.failure(), c.failure) << transfer.error();
    }
}

TEST_F(HttpClientTest, LinesArriveAsTheyComeAndInLockstep) {
    SetLockstepEnabled(false);
    LoopbackHttpServer server;
    // Pieces of 7 bytes fall exactly on the line ends: "first" with its two-character break,
    // "second" with its single one, then "last". The 700 ms pause leaves time to read the first
    // line while the body is still open.
    server.SetAnswer("/paced", Paced("first\r\nsecond\nlast", 7, 700, false));
    HttpRequest request = Get(server.url() + "/paced");
    request.sink = HttpSink::Lines;
    HttpTransfer paced = HttpClient::Send(request);
    std::string line;
    ASSERT_TRUE(WaitUntil([&] { return paced.NextLine(line); }));
    EXPECT_EQ(line, "first");
    EXPECT_FALSE(paced.done()) << "the first line is handed on before the body ends";
    ASSERT_TRUE(WaitUntil([&] { return paced.done(); }));
    std::vector<std::string> rest;
    // NextLine returns false at once when no line is waiting, so after the end this loop drains
    // what is left, including "last", which has no line break.
    while (paced.NextLine(line))
        rest.push_back(line);
    EXPECT_EQ(rest, (std::vector<std::string>{"second", "last"}));

    // In lockstep each line comes in the frame after its wait began, from a stream of events.
    SetLockstepEnabled(true);
    const fs::path served = dataDir() / "served";
    fs::create_directories(served / "api");
    // Served as the answer to /api/chat. The text holds three lines, the middle one empty.
    std::ofstream(served / "api" / "chat.sse") << "data: one\n\ndata: two\n";
    LoopbackHttpServer files(served);
    request.url = files.url() + "/api/chat";
    request.method = HttpMethod::Post;
    HttpTransfer events = HttpClient::Send(request);
    std::vector<std::string> lines;
    bool ended = false;
    // An empty line is still a value, so the blank one does not stop the loop; only the empty
    // optional at the end of the body does.
    auto read = [](HttpTransfer* t, std::vector<std::string>* out, bool* end) -> Task<void> {
        while (auto next = co_await t->Line())
            out->push_back(*next);
        *end = true;
    };
    Task<void> task = read(&events, &lines, &ended);
    // One line per frame, however much of the body has already arrived: three frames for the lines
    // and a fourth for the end.
    for (size_t expected = 1; expected <= 3; ++expected) {
        StepFrames(1);
        EXPECT_EQ(lines.size(), expected);
    }
    StepFrames(1);
    EXPECT_TRUE(ended);
    EXPECT_EQ(lines, (std::vector<std::string>{"data: one", "", "data: two"}));
    EXPECT_EQ(events.status(), 200);
}

TEST(HttpLineSplitter, LinesAcrossReadsLineBreaksAndTheCap) {
    struct Case {
        std::vector<std::string> reads;
        std::vector<std::string> lines;
        bool fits = true;
    };
    // The second case cuts both a word and a two-character line break across reads, and keeps the
    // blank line. In the third, the lone "\r" at the end is dropped from "tail". With a cap of 5,
    // "12345" fits and six characters do not, even when they come in two reads without a line
    // break.
    const std::vector<Case> cases = {
        {{"a\nb\n"}, {"a", "b"}},
        {{"da", "ta\r", "\n\nd: 2"}, {"data", "", "d: 2"}},
        {{"x\r\n", "tail\r"}, {"x", "tail"}},
        {{"12345\n"}, {"12345"}},
        {{"123456\n"}, {}, false},
        {{"123", "456"}, {}, false},
    };
    for (const Case& c : cases) {
        HttpLineSplitter splitter(5);
        std::vector<std::string> lines;
        bool fits = true;
        // Once Feed refuses, the remaining reads are skipped, and Finish is not asked either.
        for (const std::string& read : c.reads)
            fits = fits && splitter.Feed(read, lines);
        std::string last;
        if (fits && splitter.Finish(last))
            lines.push_back(last);
        EXPECT_EQ(fits, c.fits) << c.reads.front();
        if (c.fits) {
            EXPECT_EQ(lines, c.lines) << c.reads.front();
        }
    }
}

} // namespace
} // namespace engine::services
