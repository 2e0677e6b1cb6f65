/*
 * Fetches a level pack over HTTP and installs it into the level library. A console command goes
 * through StartDownload into the coroutine DownloadFromUrl, which writes the archive to disk,
 * polls the transfer and then hands over to Install for the extraction and the move into the
 * library. The flag downloading admits one run at a time; DownloadScope holds it and clears the
 * archive and the staging folder before and after the run. Transfer and install failures are
 * logged and end the task without reaching the caller.
 */
#include "devtools/LevelDownloader.h"

#include "Drumel.Common/GameLauncher.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LdDataManager.h"
#include "devtools/DeveloperSettings.h"
#include "devtools/LevelPack.h"
#include "engine/async/Lockstep.h"
#include "engine/async/Waits.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/StaticReset.h"
#include "engine/events/EventBus.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/FolderTree.h"
#include "engine/services/ConsoleCommands.h"
#include "engine/services/HttpClient.h"
#include "engine/services/ZipArchive.h"

#include <exception>
#include <filesystem>
#include <string>
#include <utility>

namespace fs = std::filesystem;
using engine::services::HttpClient;
using engine::services::HttpFailure;
using engine::services::HttpRequest;
using engine::services::HttpSink;
using engine::services::HttpTransfer;

int LevelDownloader::StallSeconds = 60;

namespace {

bool downloading = false;
// Puts the default back on a static reset, so that a lowered value does not carry over. The 60 has
// to match the initial value above.
const bool kReset = engine::StaticReset::Register([] { LevelDownloader::StallSeconds = 60; });

// Only reports: it neither throws nor ends the task, so each caller follows it with co_return.
void Failed(const std::string& reason) {
    engine::Log::Error(": Error: {}", reason);
    engine::PlayTrace::Write("download", "failed " + engine::PlayTrace::Quote(reason));
}

// Whatever a download leaves (the archive, the staging folder, a staging folder of a run that died)
// goes, on every way out of the task.
struct Leftovers {
    fs::path archive;
    fs::path staging;

    // Runs in DownloadScope's destructor, where an escaping exception would terminate the program;
    // a failed removal is therefore logged and the run's outcome stands.
    void Remove() const {
        try {
            engine::save::RemoveFileDurably(archive);
            engine::save::DeleteTree(staging);
        } catch (const std::exception& error) {
            engine::Log::Error("The level download's leftovers cannot be removed: {}", error.what());
        }
    }
};

// Ties the flag and the cleanup to the coroutine's frame, so they are settled on a normal end, an
// early co_return, an exception or the destruction of a suspended task. The cleanup at the start
// matters too: LevelPack::Extract fails when the staging folder already exists.
struct DownloadScope {
    Leftovers leftovers;
    explicit DownloadScope(Leftovers files) : leftovers(std::move(files)) {
        downloading = true;
        leftovers.Remove();
    }
    // The flag falls last, so a new run is not admitted while the old files are still being
    // removed.
    ~DownloadScope() {
        leftovers.Remove();
        downloading = false;
    }
    // A copy's destructor would delete the files and clear the flag while the run still needs
    // both.
    DownloadScope(const DownloadScope&) = delete;
    DownloadScope& operator=(const DownloadScope&) = delete;
};

// Brings the checked items of the staging folder into the library; answers how many.
std::size_t Install(const fs::path& archivePath, const fs::path& staging, const fs::path& library,
                    LevelDownloader::Into into) {
    std::string error;
    const int fd = engine::save::OpenRegularFile(archivePath, LevelDownloader::DOWNLOAD_FILE);
    if (fd < 0)
        throw LevelPackError("the download left no file");
    std::optional<engine::services::ZipArchive> archive =
        engine::services::ZipArchive::FromDescriptor(fd, error);
    if (!archive)
        throw LevelPackError("the download is not a zip archive: " + error);
    const std::vector<std::string> items = LevelPack::Extract(*archive, staging);
    const fs::path extracted = staging / LevelPack::EXTRACT_FOLDER;
    if (into == LevelDownloader::Into::Replace) {
        // The old library is set aside inside the staging folder, so that on success DownloadScope
        // deletes it along with that folder.
        const fs::path old = staging / "Replaced Levels";
        const bool hadLibrary = engine::save::FolderExists(library);
        if (hadLibrary)
            engine::save::MoveTree(library, old);
        try {
            engine::save::MoveTree(extracted, library);
        } catch (...) {
            // The old library has to go back here, before the exception travels on: the cleanup at
            // the end of the task deletes the staging folder and whatever still lies in it.
            if (hadLibrary && !engine::save::FolderExists(library))
                engine::save::MoveTree(old, library);
            throw;
        }
        if (hadLibrary) {
            engine::Log::Info("Delete target path: {}", library.string());
            engine::PlayTrace::Write("download",
                                     "deleted " + engine::PlayTrace::Quote(LevelDownloader::DOWNLOAD_PATH));
        }
        return items.size();
    }
    engine::save::CreateFolders(library);
    // With A and B in the library and B and C in the pack, A is left alone, B is copied over the
    // existing folder and C is moved in.
    for (const engine::save::FolderEntry& item : engine::save::ListFolder(extracted)) {
        if (!item.isFolder)
            continue;
        const fs::path target = library / item.name;
        if (engine::save::FolderExists(target))
            engine::save::CopyTree(item.path, target);
        else
            engine::save::MoveTree(item.path, target);
    }
    // Counts the pack's items, not the new ones: B and C above give 2, though only C is new.
    return items.size();
}

// The event goes out last, so its handlers run after RefreshData has returned. In other game modes
// nothing is reloaded.
void RefreshBrowseScreen() {
    if (GameLauncher::GameMode != GameMode::LdBrowse)
        return;
    LdDataManager::CheckDefaultLevelFolder();
    LdDataManager::RefreshData();
    engine::Dispatch(nullptr, LDEvent::DiskDataLoaded, true);
}

void LogProgress(const HttpTransfer& transfer) {
    // In lockstep the transfer is only looked at through its wait, so that both runs log alike.
    const double progress = engine::LockstepActive() ? 0.0 : transfer.progress();
    engine::Log::Info("Download progress: {}", int(progress * 100));
}

} // namespace

// The log line precedes the deletion and the trace follows it, so a deletion that throws leaves no
// "deleted" in the trace.
void LevelDownloader::DeleteTargetPath(const std::string& localPath) {
    const fs::path library = fs::path(localPath) / DOWNLOAD_PATH;
    if (!engine::save::FolderExists(library))
        return;
    engine::Log::Info("Delete target path: {}", library.string());
    engine::save::DeleteTree(library);
    engine::PlayTrace::Write("download", "deleted " + engine::PlayTrace::Quote(DOWNLOAD_PATH));
}

// Not a coroutine itself: the configured address is read at the call, not when the returned task
// runs.
engine::Task<void> LevelDownloader::DownloadFromFixUrl(std::string localPath, Into into,
                                                       engine::CancellationToken token) {
    return DownloadFromUrl(DeveloperSettings::Get().levelPackUrl, std::move(localPath), into,
                           std::move(token));
}

// The strings are taken by value because the coroutine's frame must own them: StartDownload
// returns while the task may still be waiting.
engine::Task<void> LevelDownloader::DownloadFromUrl(std::string url, std::string localPath, Into into,
                                                    engine::CancellationToken token) {
    // No co_await lies between this test and the scope that raises the flag, so two tasks on one
    // thread cannot both pass.
    if (downloading) {
        engine::Log::Warning("A level download is already running");
        co_return;
    }
    const fs::path folder(localPath);
    const fs::path archivePath = folder / DOWNLOAD_FILE;
    const fs::path staging = folder / STAGING_FOLDER;
    const fs::path library = folder / DOWNLOAD_PATH;
    // Declared before the transfer and thus destroyed after it: the transfer object is gone by the
    // time the archive file is removed.
    DownloadScope scope(Leftovers{archivePath, staging});
    engine::Log::Info("Downloading from {} to {}", url, localPath);
    engine::PlayTrace::Write("download", "start " + engine::PlayTrace::Quote(url));

    HttpRequest request;
    request.url = url;
    request.sink = HttpSink::File;
    request.file = archivePath.string();
    request.sizeCap = kMaxPackBytes;
    request.lowSpeedSeconds = StallSeconds;
    HttpTransfer transfer = HttpClient::Send(std::move(request));
    // In lockstep the first half decides alone, so done(), whose answer depends on network timing,
    // is not asked.
    if (engine::LockstepActive() || !transfer.done())
        LogProgress(transfer);
    // Normally this polls after each delay and logs progress until the transfer is done. In
    // lockstep it makes one pass: one delay, then a wait for the end, so the number of progress
    // lines does not depend on the network's speed.
    for (;;) {
        if (!engine::LockstepActive() && transfer.done())
            break;
        co_await engine::Delay(1000, false, engine::Timing::Update, token);
        if (engine::LockstepActive()) {
            co_await transfer.Done(token);
            break;
        }
        if (transfer.done())
            break;
        LogProgress(transfer);
    }
    if (transfer.failure() != HttpFailure::None) {
        // The 512 in this text is written out by hand and has to follow kMaxPackBytes.
        Failed(transfer.failure() == HttpFailure::TooLarge ? "the pack is larger than 512 MiB"
                                                           : transfer.error());
        co_return;
    }
    engine::Log::Info("Download complete!");
    std::size_t merged = 0;
    // A LevelPackError and a failed file operation both end here as a logged reason, so the caller
    // of a forgotten task needs no handler.
    try {
        merged = Install(archivePath, staging, library, into);
    } catch (const std::exception& error) {
        Failed(error.what());
        co_return;
    }
    engine::PlayTrace::Write("download", "done " + std::to_string(merged));
    // The scope is still alive here, so IsDownloading() answers true to handlers of the refresh
    // event.
    RefreshBrowseScreen();
}

// Nobody awaits the task; its outcome shows only in the log and the trace.
void LevelDownloader::StartDownload(std::string url, std::string localPath, Into into) {
    DownloadFromUrl(std::move(url), std::move(localPath), into, destroyToken()).Forget();
}

bool LevelDownloader::IsDownloading() {
    return downloading;
}

void LevelDownloader::RegisterCommands(engine::ConsoleCommands& commands) {
    using engine::ConsoleArgs;
    using engine::ConsoleParam;
    // Shared by both download commands. It captures nothing, so the handlers can keep copies of it
    // after RegisterCommands has returned.
    const auto download = [](int code, Into into) {
        if (code != DeveloperSettings::Get().developerCode)
            return;
        LevelDownloader* downloader = engine::GameObject::FindObjectOfType<LevelDownloader>();
        if (!downloader)
            return;
        const std::string& url = DeveloperSettings::Get().levelPackUrl;
        if (url.empty()) {
            engine::Log::Warning("No level pack address is configured");
            return;
        }
        downloader->StartDownload(url, engine::Application::dataPath().string(), into);
    };
    commands.Register("delete_levels", "delete levels", {},
                      [](const ConsoleArgs&) { DeleteTargetPath(engine::Application::dataPath().string()); });
    commands.Register("download_levels", "down load levels", {ConsoleParam::Int},
                      [download](const ConsoleArgs& args) { download(args.Int(0), Into::Merge); });
    // With the right code the library is replaced only once the pack has arrived whole; a wrong code
    // still deletes it, as the command always did.
    commands.Register("delete_n_download_levels", "delete and down load levels", {ConsoleParam::Int},
                      [download](const ConsoleArgs& args) {
                          if (args.Int(0) != DeveloperSettings::Get().developerCode) {
                              DeleteTargetPath(engine::Application::dataPath().string());
                              return;
                          }
                          download(args.Int(0), Into::Replace);
                      });
}

// The download commands look this component up in the scene and do nothing when it is absent.
LevelDownloader* BuildLevelDownloader() {
    return engine::GameObject::Create("Level Downloader")->AddComponent<LevelDownloader>();
}
