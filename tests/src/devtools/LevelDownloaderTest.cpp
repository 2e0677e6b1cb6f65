#include "devtools/LevelDownloader.h"

#include "Drumel.Common/GameLauncher.h"
#include "devtools/DeveloperSettings.h"
#include "engine/async/Lockstep.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/StaticReset.h"
#include "engine/services/LogConsole.h"
#include "support/EngineTest.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestZip.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using engine::testing::LoopbackHttpServer;
using namespace engine::testing::zip_items;

LoopbackHttpServer::Answer Answer(std::string body, int status = 200) {
    LoopbackHttpServer::Answer answer;
    answer.status = status;
    answer.body = std::move(body);
    return answer;
}

void Write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// Every file and folder below the folder, with the files' bytes.
std::map<std::string, std::string> Tree(const fs::path& folder) {
    std::map<std::string, std::string> tree;
    if (!fs::exists(folder))
        return tree;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string path = fs::relative(entry.path(), folder).generic_string();
        if (entry.is_directory()) {
            tree[path + "/"] = "";
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        tree[path] = bytes.str();
    }
    return tree;
}

// Waits on the condition with a real-time bound, never a frame count.
bool WaitUntil(const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::string Pack() {
    return MakeZip({
        File("Levels Upload/Pack A/old.txt", "new"),
        File("Levels Upload/Pack A/L1/main.zlv", "pack level"),
        File("Levels Upload/Main/Bridge/main.zlv", "bridge"),
        File("Save V2/Default.es3", "not for the library"),
    });
}

class LevelDownloaderTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const char* network = std::getenv("ZURI_NETWORK");
        savedNetwork_ = network ? std::optional<std::string>(network) : std::nullopt;
        ::setenv("ZURI_NETWORK", "loopback", 1);
        engine::PlayTrace::OpenMemory();
        Write(library() / "Main/Cave/main.zlv", "cave");
        Write(library() / "Pack A/old.txt", "old");
        Write(library() / "Pack A/keep.txt", "keep");
        server_.SetAnswer("/Levels.zip", Answer(Pack()));
    }
    void TearDown() override {
        engine::SetLockstepEnabled(true);
        engine::PlayTrace::Close();
        ::unsetenv(DeveloperSettings::kLevelPackVariable);
        if (savedNetwork_)
            ::setenv("ZURI_NETWORK", savedNetwork_->c_str(), 1);
        else
            ::unsetenv("ZURI_NETWORK");
        EngineTest::TearDown();
    }

    fs::path library() const { return dataDir() / "Levels"; }
    std::string url(const std::string& path = "/Levels.zip") const { return server_.url() + path; }

    // Runs a whole download on the main loop; in lockstep each wait on the transfer is delivered in the
    // frame after it began, so the frame bound is not a real-time wait.
    void Download(const std::string& address, LevelDownloader::Into into = LevelDownloader::Into::Merge) {
        engine::Task<void> task = LevelDownloader::DownloadFromUrl(address, dataDir().string(), into);
        ASSERT_TRUE(StepUntil([] { return !LevelDownloader::IsDownloading(); }, 400));
    }

    std::vector<std::string> Traced(const std::string& kind) const {
        std::vector<std::string> lines;
        for (const std::string& line : engine::PlayTrace::Lines()) {
            const std::size_t blank = line.find(' ');
            if (blank != std::string::npos && line.compare(blank + 1, kind.size() + 1, kind + " ") == 0)
                lines.push_back(line.substr(blank + 1));
        }
        return lines;
    }

    // Nothing of a download may stay beside the library.
    void ExpectNoLeftovers() {
        for (const char* name : {LevelDownloader::DOWNLOAD_FILE, LevelDownloader::EXTRACT_FOLDER,
                                 LevelDownloader::STAGING_FOLDER})
            EXPECT_FALSE(fs::exists(dataDir() / name)) << name;
        for (const auto& entry : fs::directory_iterator(dataDir()))
            EXPECT_EQ(entry.path().filename().string().find("zuri-tmp"), std::string::npos) << entry.path();
    }

    LoopbackHttpServer server_;

private:
    std::optional<std::string> savedNetwork_;
};

TEST_F(LevelDownloaderTest, APackMergesIntoTheLibraryAndLeavesNothingBehind) {
    // A staging folder left by a run that died is cleared first.
    Write(dataDir() / LevelDownloader::STAGING_FOLDER / "Levels Upload/Ghost/main.zlv", "stale");
    Download(url());
    const std::map<std::string, std::string> expected = {
        {"Main/", ""},
        {"Main/Bridge/", ""},
        {"Main/Bridge/main.zlv", "bridge"},
        {"Main/Cave/", ""},
        {"Main/Cave/main.zlv", "cave"},
        {"Pack A/", ""},
        {"Pack A/L1/", ""},
        {"Pack A/L1/main.zlv", "pack level"},
        {"Pack A/keep.txt", "keep"},
        {"Pack A/old.txt", "new"},
    };
    EXPECT_EQ(Tree(library()), expected);
    EXPECT_FALSE(fs::exists(dataDir() / "Save V2/Default.es3"));
    ExpectNoLeftovers();
    const std::vector<std::string> lines = {
        "Downloading from " + url() + " to " + dataDir().string(),
        "Download progress: 0",
        "Download complete!",
    };
    EXPECT_EQ(Messages(engine::LogLevel::Info), lines);
    EXPECT_EQ(Traced("download"),
              (std::vector<std::string>{"download start \"" + url() + "\"", "download done 2"}));
}

TEST_F(LevelDownloaderTest, ARefusedPackLeavesTheLibraryExactlyAsItWas) {
    LoopbackHttpServer::Answer dropped = Answer(Pack());
    dropped.dropAfter = 100;
    server_.SetAnswer("/dropped.zip", dropped);
    server_.SetAnswer("/missing.zip", Answer("no such pack", 404));
    server_.SetAnswer("/broken.zip", Answer("oops", 500));
    server_.SetAnswer("/text.zip", Answer("this is not a zip archive"));
    server_.SetAnswer("/empty.zip", Answer(""));
    server_.SetAnswer("/none.zip", Answer(MakeZip({File("Other/x.txt", "x")})));
    server_.SetAnswer("/bad.zip",
                      Answer(MakeZip({File("Levels Upload/Main/Good/main.zlv", "g"),
                                      File("Levels Upload/Main/../../Save V2/Default.es3", "x")})));
    server_.SetRedirect("/to-file.zip", "file:///etc/passwd");
    const std::string closedPort = [] {
        LoopbackHttpServer gone;
        return gone.url();
    }();
    const std::string https = "https://127.0.0.1:" + std::to_string(server_.port()) + "/Levels.zip";
    struct Case {
        std::string address;
        std::string error;
    };
    const std::vector<Case> cases = {
        {url("/missing.zip"), ": Error: HTTP 404"},
        {url("/broken.zip"), ": Error: HTTP 500"},
        {url("/text.zip"), ": Error: the download is not a zip archive"},
        {url("/empty.zip"), ": Error: the download is not a zip archive"},
        {url("/none.zip"), ": Error: The pack holds no level folders"},
        {url("/bad.zip"),
         ": Error: the pack's entry \"Levels Upload/Main/../../Save V2/Default.es3\" is refused"},
        {url("/dropped.zip"), ": Error: "},
        {url("/to-file.zip"), ": Error: "},
        {closedPort + "/Levels.zip", ": Error: "},
        {https, ": Error: "},
        {"ftp://127.0.0.1/Levels.zip", ": Error: "},
        {"", ": Error: "},
        {"http://", ": Error: "},
        {"http://192.0.2.1/Levels.zip", ": Error: "},
    };
    const auto before = Tree(library());
    for (const LevelDownloader::Into into : {LevelDownloader::Into::Merge, LevelDownloader::Into::Replace}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.address);
            ClearLogs();
            ExpectError(c.error);
            const std::size_t traced = Traced("download").size();
            Download(c.address, into);
            EXPECT_EQ(Tree(library()), before);
            ExpectNoLeftovers();
            EXPECT_FALSE(HasLog("Download complete!") && c.error.find("HTTP") != std::string::npos);
            const std::vector<std::string> lines = Traced("download");
            ASSERT_EQ(lines.size(), traced + 2);
            EXPECT_EQ(lines.back().rfind("download failed \"", 0), 0u) << lines.back();
        }
    }
    EXPECT_FALSE(fs::exists(dataDir() / "Save V2/Default.es3"));
}

TEST_F(LevelDownloaderTest, AServerThatStallsEndsTheDownloadAndChangesNothing) {
    LevelDownloader::StallSeconds = 1;
    LoopbackHttpServer::Answer stalled = Answer(Pack());
    stalled.pieceSize = 64;
    stalled.pauseMs = 4000;
    server_.SetAnswer("/stalled.zip", stalled);
    const auto before = Tree(library());
    ExpectError(": Error: ");
    Download(url("/stalled.zip"), LevelDownloader::Into::Replace);
    EXPECT_EQ(Tree(library()), before);
    ExpectNoLeftovers();
    EXPECT_FALSE(HasLog("Download complete!"));
}

TEST_F(LevelDownloaderTest, ReplacingSwapsTheLibraryForThePackOnlyOnceItArrivedWhole) {
    Download(url(), LevelDownloader::Into::Replace);
    const std::map<std::string, std::string> expected = {
        {"Main/", ""},
        {"Main/Bridge/", ""},
        {"Main/Bridge/main.zlv", "bridge"},
        {"Pack A/", ""},
        {"Pack A/L1/", ""},
        {"Pack A/L1/main.zlv", "pack level"},
        {"Pack A/old.txt", "new"},
    };
    EXPECT_EQ(Tree(library()), expected);
    EXPECT_TRUE(HasLog("Delete target path: " + library().string()));
    ExpectNoLeftovers();
}

TEST_F(LevelDownloaderTest, DestroyingTheDownloaderEndsTheTransferAndRemovesWhatItWrote) {
    engine::SetLockstepEnabled(false);
    LoopbackHttpServer::Answer slow = Answer(Pack() + std::string(400000, '\0'));
    slow.pieceSize = 2000;
    slow.pauseMs = 20;
    server_.SetAnswer("/slow.zip", slow);
    const auto before = Tree(library());
    auto* object = engine::GameObject::Create("Level Downloader");
    auto* downloader = object->AddComponent<LevelDownloader>();
    downloader->StartDownload(url("/slow.zip"), dataDir().string(), LevelDownloader::Into::Replace);
    EXPECT_TRUE(LevelDownloader::IsDownloading());
    downloader->StartDownload(url(), dataDir().string(), LevelDownloader::Into::Merge);
    EXPECT_TRUE(HasLog("A level download is already running", engine::LogLevel::Warning));
    // Part of the body has arrived under the download's temporary name.
    ASSERT_TRUE(WaitUntil([&] {
        for (const auto& entry : fs::directory_iterator(dataDir()))
            if (entry.path().filename().string().rfind(LevelDownloader::DOWNLOAD_FILE, 0) == 0 &&
                fs::file_size(entry.path()) > 0)
                return true;
        return false;
    }));
    StepFrames(2);
    engine::DestroyImmediate(object);
    StepFrames(1);
    EXPECT_FALSE(LevelDownloader::IsDownloading());
    EXPECT_EQ(Tree(library()), before);
    ExpectNoLeftovers();
    EXPECT_FALSE(HasLog("Download complete!"));
}

TEST_F(LevelDownloaderTest, ProgressIsPolledOncePerSecondOfGameTime) {
    engine::SetLockstepEnabled(false);
    LoopbackHttpServer::Answer slow = Answer(Pack());
    slow.pieceSize = 64;
    slow.pauseMs = 10;
    server_.SetAnswer("/slow.zip", slow);
    engine::Task<void> task = LevelDownloader::DownloadFromUrl(url("/slow.zip"), dataDir().string());
    EXPECT_TRUE(HasLog("Download progress: 0"));
    StepFrames(63);
    EXPECT_EQ(CountLogs("Download progress: "), 1);
    ASSERT_TRUE(WaitUntil([&] {
        StepFrames(1);
        return !LevelDownloader::IsDownloading();
    }));
    EXPECT_TRUE(HasLog("Download complete!"));
    EXPECT_EQ(Tree(library())["Main/Bridge/main.zlv"], "bridge");
}

TEST_F(LevelDownloaderTest, TheCommandsNeedTheCodeAndADownloaderAndNeverLoseTheLibraryOnAFailure) {
    ::setenv("ZURI_LEVEL_PACK_URL", url("/missing.zip").c_str(), 1);
    LevelDownloader::RegisterCommands(engine::LogConsole::Commands());
    const auto before = Tree(library());
    const auto run = [&](const std::string& line) {
        engine::LogConsole::Run(line);
        StepUntil([] { return !LevelDownloader::IsDownloading(); }, 400);
    };

    // No downloader in the loaded scenes, then a wrong code: nothing is asked for.
    run("download_levels 315");
    run("delete_n_download_levels 315");
    auto* downloader = engine::GameObject::Create("Level Downloader")->AddComponent<LevelDownloader>();
    ASSERT_NE(downloader, nullptr);
    run("download_levels 314");
    EXPECT_TRUE(server_.requests().empty());
    EXPECT_EQ(Tree(library()), before);

    // The right code and a pack that is not there: the library stays whole, also when replacing.
    ExpectError(": Error: HTTP 404");
    run("download_levels 315");
    ExpectError(": Error: HTTP 404");
    run("delete_n_download_levels 315");
    EXPECT_EQ(server_.requests().size(), 2u);
    EXPECT_EQ(Tree(library()), before);

    // A wrong code still deletes, as the command always did.
    ClearLogs();
    run("delete_n_download_levels 314");
    EXPECT_FALSE(fs::exists(library()));
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Delete target path: " + library().string()}));
    EXPECT_EQ(server_.requests().size(), 2u);
    ClearLogs();
    run("delete_levels");
    EXPECT_TRUE(Messages().empty());
}

TEST_F(LevelDownloaderTest, WithoutAnAddressNothingIsDownloaded) {
    LevelDownloader::RegisterCommands(engine::LogConsole::Commands());
    engine::GameObject::Create("Level Downloader")->AddComponent<LevelDownloader>();
    engine::LogConsole::Run("download_levels 315");
    EXPECT_TRUE(HasLog("No level pack address is configured", engine::LogLevel::Warning));
    EXPECT_FALSE(LevelDownloader::IsDownloading());
    EXPECT_TRUE(server_.requests().empty());
}

TEST_F(LevelDownloaderTest, TheBrowseScreenIsToldOfTheNewLevels) {
    GameLauncher::GameMode = GameMode::LdBrowse;
    Download(url());
    GameLauncher::GameMode = GameMode::Unknown;
    bool told = false;
    for (const std::string& line : engine::PlayTrace::Lines())
        told = told || line.find("event LDEvent.DiskDataLoaded true") != std::string::npos;
    EXPECT_TRUE(told);
}

} // namespace
