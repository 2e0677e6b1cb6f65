#pragma once
// The level scenes of the content: every "levels/<Folder>/<Level>/main.zlv" is a scene named by
// its "scene.json" (else "Level <Folder>-<Level>") at "Assets/Scenes/<sceneFolder>/<name>.scene"
// ("Levels" unless the file names another folder), built by the level scene builder. A level whose
// "scene.json" cannot be taken, or one of whose components refuses its fields, is left out with one
// error; a repeated name keeps the first. Also reads the level of `--level PATH`, and registers the checks of
// the level content.

#include "game/flow/level/LevelScene.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class ContentReport;
}

class LevelSceneTable {
public:
    LevelSceneTable() = delete;

    static constexpr const char* kSceneFolder = LevelSceneSettings::kDefaultSceneFolder;
    // The mini-games' and the ride's scenes: the cabinet's paths and the level flow's roller path.
    static constexpr const char* kMiniGameFolder = "_Mini Games";
    static constexpr const char* kLevelFile = "main.zlv";

    struct Scan {
        std::vector<LevelScene::Source> scenes;
        // "FILE: FIELD: reason" of each level left out.
        std::vector<std::string> errors;
        std::vector<std::string> warnings;
    };

    // The levels below `root` ("<root>/<Folder>/<Level>/main.zlv"), folders in name order.
    static Scan ScanFolder(const std::filesystem::path& root);
    // The content's "levels" folder.
    static std::filesystem::path ContentRoot();

    // The level file's scene: the settings of the "scene.json" beside it, when there is one, and its
    // name. None with `error` when the settings cannot be taken.
    static std::optional<LevelScene::Source> ReadSource(const std::filesystem::path& levelFile,
                                                        std::string& error,
                                                        std::vector<std::string>& warnings);
    // The level file itself, read as the builder reads it: its records, for the builder to take
    // (LevelScene::Source::level), or none with "FILE: reason" for a missing, unreadable or damaged
    // file, or one over the reader's limits.
    static std::shared_ptr<LevelData> CheckLevelFile(const std::filesystem::path& levelFile,
                                                     std::string& error);

    // Registers (or replaces) one scene with the scene manager.
    static void Register(const LevelScene::Source& source);
    // "Assets/Scenes/<folder>/<name>.scene".
    static std::string ScenePath(const LevelScene::Source& source);

    // Whether a scene that is none of the checked levels can be opened by its name or path. The check
    // runs without an engine, so the program answers from its own scene table, not the scene manager.
    using SceneLookup = std::function<bool(const std::string&)>;

    // The level content's checks: every "scene.json" reads and its components take their fields;
    // scene names (and so paths) are unique; each level reads
    // within the limits, re-saves to the same bytes and names a theme that has a palette; every scene
    // an exit portal or a map node names is one of the levels or known to `otherScenes`; placeholders
    // are listed.
    static void RegisterChecks(SceneLookup otherScenes);
    static void CheckFolder(const std::filesystem::path& root, engine::ContentReport& report,
                            const SceneLookup& otherScenes = {});
};
