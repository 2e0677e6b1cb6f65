#pragma once
// Downloads a level pack (a zip whose "Levels Upload" folder holds one folder per library item) and
// brings its items into the level library "Levels" of the data folder; also deletes that library. The
// component must stand in a loaded scene for a download: the download is its task and ends with it.
//
// The library changes only once the whole pack has arrived with a success status and every entry has
// been checked and extracted into a staging folder; a refused or failed pack leaves it as it was.

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"

#include <cstddef>
#include <string>

namespace engine {
class ConsoleCommands;
class GameObject;
} // namespace engine

class LevelDownloader : public engine::Behaviour {
public:
    static constexpr const char* DOWNLOAD_FILE = "Levels.zip";
    static constexpr const char* EXTRACT_FOLDER = "Levels Upload";
    static constexpr const char* DOWNLOAD_PATH = "Levels";
    // Where a pack is extracted and checked, beside the library; removed after every download.
    static constexpr const char* STAGING_FOLDER = "Levels Download";
    static constexpr std::size_t kMaxPackBytes = std::size_t(512) << 20;
    // A transfer that stays below one byte a second this long ends (tests lower it).
    static int StallSeconds;

    enum class Into {
        // Items new to the library move in; existing ones are merged file by file.
        Merge,
        // The library is replaced by the pack's items.
        Replace,
    };

    // Removes "Levels" below localPath and logs it; nothing (and no log) when it is missing.
    static void DeleteTargetPath(const std::string& localPath);
    // The download of the configured pack address into localPath.
    static engine::Task<void> DownloadFromFixUrl(std::string localPath, Into into = Into::Merge,
                                                 engine::CancellationToken token = {});
    static engine::Task<void> DownloadFromUrl(std::string url, std::string localPath, Into into = Into::Merge,
                                              engine::CancellationToken token = {});
    // Starts the download as this component's task, ended by its destruction.
    void StartDownload(std::string url, std::string localPath, Into into);
    static bool IsDownloading();

    // delete_levels, download_levels and delete_n_download_levels.
    static void RegisterCommands(engine::ConsoleCommands& commands);
};

// The downloader's object in the editor's scene.
LevelDownloader* BuildLevelDownloader();
