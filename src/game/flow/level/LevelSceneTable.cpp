/*
 * Finds the level files exactly two folders below a root, reads the settings beside each, and
 * turns them into scenes to register or into a report of content problems. ScanFolder and
 * CheckFolder walk the same files in the same order and both go through ReadSource, so a level
 * that one refuses for its settings is refused by the other too. ScanFolder stops at the settings
 * and the name, and its sources are in the form Register takes. CheckFolder goes on to parse the
 * level records and to follow the scene names they mention. The class keeps no state of its own:
 * errors and warnings travel through the parameters.
 */
#include "game/flow/level/LevelSceneTable.h"

#include "Vesk.LD.Runtime/model/LevelData.h"
#include "Vesk.LD.Runtime/model/TilesThemeSetting.h"
#include "engine/core/ContentCheck.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/SaveFile.h"
#include "engine/save/SaveReadError.h"
#include "game/flow/worldmap/LevelMapNodeSetting.h"
#include "game/gadgets/collectibles/UnlockableItemUnit.h"
#include "game/gadgets/exits/ExitPortalUnit.h"
#include "game/services/GameProgress.h"
#include "game/services/LevelMapSetting.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace fs = std::filesystem;

namespace {

// A folder that is missing or cannot be opened gives an empty list instead of an exception,
// because each file system call here takes an error code.
std::vector<fs::path> SortedFolders(const fs::path& folder) {
    std::vector<fs::path> folders;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec))
            folders.push_back(it->path());
    // Directory iteration has no defined order. Sorting makes the outcome the same on each
    // machine, which matters because the first level to claim a scene name keeps it. The order is
    // by text, so "10" comes before "2".
    std::sort(folders.begin(), folders.end());
    return folders;
}

// The level files below the root, in folder order.
std::vector<fs::path> LevelFiles(const fs::path& root) {
    // A level file lying directly in the root or in a world folder is not found, nor is one nested
    // deeper.
    std::vector<fs::path> files;
    std::error_code ec;
    for (const fs::path& world : SortedFolders(root))
        for (const fs::path& level : SortedFolders(world))
            if (fs::is_regular_file(level / LevelSceneTable::kLevelFile, ec))
                files.push_back(level / LevelSceneTable::kLevelFile);
    return files;
}

// Folds a missing file, a read error and any other standard exception into one empty result. In
// each case `error` begins with the file's path and ": ", the shape CheckFolder splits on.
std::optional<std::string> ReadBytes(const fs::path& file, std::size_t limit, std::string& error) {
    try {
        auto bytes = engine::save::ReadFileLimited(file, limit, file.string());
        if (!bytes)
            error = fmt::format("{}: no such file", file.string());
        return bytes;
    } catch (const engine::save::SaveReadError& e) {
        error = fmt::format("{}: {}", file.string(), e.why());
        return std::nullopt;
    } catch (const std::exception& e) {
        error = fmt::format("{}: {}", file.string(), e.what());
        return std::nullopt;
    }
}

} // namespace

fs::path LevelSceneTable::ContentRoot() {
    return engine::Resources::ContentPath("levels");
}

std::optional<LevelScene::Source> LevelSceneTable::ReadSource(const fs::path& levelFile, std::string& error,
                                                              std::vector<std::string>& warnings) {
    LevelScene::Source source;
    source.levelFile = levelFile;
    const fs::path folder = levelFile.parent_path();
    const fs::path settingsFile = folder / LevelSceneSettings::kFileName;
    std::error_code ec;
    // A level without a settings file is valid and keeps the default settings. A file that exists
    // but cannot be taken refuses the whole level, so a broken file does not pass for a missing
    // one.
    if (fs::exists(settingsFile, ec)) {
        const auto text = ReadBytes(settingsFile, LevelSceneSettings::kMaxFileSize, error);
        if (!text)
            return std::nullopt;
        auto settings = LevelSceneSettings::Parse(*text, settingsFile.string(),
                                                  LevelScene::IsComponentRegistered, error, warnings);
        if (!settings)
            return std::nullopt;
        // An empty flow means that none was named, so it is not looked up.
        if (!settings->flow.empty() && !LevelScene::IsFlowRegistered(settings->flow)) {
            error = fmt::format("{}: flow: no flow type \"{}\"", settingsFile.string(), settings->flow);
            return std::nullopt;
        }
        for (size_t i = 0; i < settings->components.size(); ++i) {
            const LevelSceneSettings::Component& component = settings->components[i];
            if (auto why = LevelScene::CheckComponent(component.type, component.fields)) {
                // The index tells apart two components of the same type: the third entry is
                // reported as "components[2]".
                error = fmt::format("{}: components[{}].{}", settingsFile.string(), i, *why);
                return std::nullopt;
            }
        }
        source.settings = std::move(*settings);
    }
    // The default name comes from real folder names, so a relative path must be resolved first.
    // Run from "levels/1/2", the path "../3/main.zlv" would give ".." as its world; made absolute
    // and normalised it ends in "levels/1/3" and gives "Level 1-3".
    const fs::path absolute = fs::absolute(folder, ec).lexically_normal();
    const std::string levelName = absolute.filename().string();
    const std::string worldName = absolute.parent_path().filename().string();
    source.name = source.settings.scene.value_or(fmt::format("Level {}-{}", worldName, levelName));
    return source;
}

// Parses the whole level, unlike ReadSource, which does not open the level file. `error` is
// written only when the result is null.
std::shared_ptr<LevelData> LevelSceneTable::CheckLevelFile(const fs::path& levelFile, std::string& error) {
    std::error_code ec;
    // Tested before the read so that a folder gets a message of its own.
    if (fs::is_directory(levelFile, ec)) {
        error = fmt::format("{}: a folder, not a level file", levelFile.string());
        return nullptr;
    }
    const auto bytes = ReadBytes(levelFile, engine::save::SaveFile::kMaxFileSize, error);
    if (!bytes)
        return nullptr;
    std::string reason;
    auto level = LevelData::ReadFile(*bytes, levelFile.string(), reason);
    if (!level)
        error = reason;
    return level;
}

LevelSceneTable::Scan LevelSceneTable::ScanFolder(const fs::path& root) {
    Scan scan;
    // Scene name to the level file that claimed it first, so that a later claimant's error can
    // name the holder.
    std::map<std::string, fs::path> taken;
    for (const fs::path& file : LevelFiles(root)) {
        std::string error;
        auto source = ReadSource(file, error, scan.warnings);
        if (!source) {
            scan.errors.push_back(error);
            continue;
        }
        // The name alone decides, so two levels with the same name clash even when their scene
        // folders differ. The later one in folder order is left out and the scan goes on.
        if (auto it = taken.find(source->name); it != taken.end()) {
            scan.errors.push_back(fmt::format("{}: scene: the scene name \"{}\" is taken by {}",
                                              (file.parent_path() / LevelSceneSettings::kFileName).string(),
                                              source->name, it->second.string()));
            continue;
        }
        // Must come before the move below, which takes the name out of `source`.
        taken.emplace(source->name, file);
        scan.scenes.push_back(std::move(*source));
    }
    return scan;
}

void LevelSceneTable::Register(const LevelScene::Source& source) {
    // Records read ahead go with the registration alone, so that its first build takes the only copy.
    LevelScene::Source kept = source;
    // The caller's source loses its records although it is passed as const. Registering the same
    // source a second time therefore hands none on.
    source.level.reset();
    // The callback owns its copy of the source, because the build can run after the caller's
    // source is gone.
    engine::SceneManager::Register(kept.name, kept.settings.sceneFolder,
                                   [kept](engine::Scene& scene) { LevelScene::Build(scene, kept); });
}

// With the folder "Levels" and the name "Level 2-5" this gives "Assets/Scenes/Levels/Level
// 2-5.scene". CheckFolder compares the whole string, so a reference by path must match it exactly.
std::string LevelSceneTable::ScenePath(const LevelScene::Source& source) {
    return fmt::format("Assets/Scenes/{}/{}.scene", source.settings.sceneFolder, source.name);
}

// Collects problems instead of stopping at the first. The levels are walked first, which fills
// `taken` and `namedScenes`; the scene names used by exit portals and map nodes are looked up
// after that, since a portal may lead to a level that comes later in folder order.
void LevelSceneTable::CheckFolder(const fs::path& root, engine::ContentReport& report,
                                  const SceneLookup& otherScenes) {
    // Name → (file, path).
    std::map<std::string, std::pair<fs::path, std::string>> taken;
    // File, item, scene: checked once every level's scene name is known.
    std::vector<std::tuple<std::string, std::string, std::string>> namedScenes;
    // Blueprint walls are hidden in play, so a level whose theme has no palette shows no wall at all.
    const std::string themesFile = engine::Resources::ContentPath(TilesThemeSetting::kContentFile).string();
    // When the themes cannot be loaded, that is reported once and the theme test is skipped for
    // each level, which would otherwise repeat the same cause.
    const std::shared_ptr<TilesThemeSetting> themes = TilesThemeSetting::ReadFromDisk();
    if (!themes)
        report.AddProblem(themesFile, "(file)", "the tile theme settings cannot be loaded");
    for (const fs::path& file : LevelFiles(root)) {
        const std::string settingsFile = (file.parent_path() / LevelSceneSettings::kFileName).string();
        std::string error;
        std::vector<std::string> warnings;
        auto source = ReadSource(file, error, warnings);
        if (!source) {
            // "FILE: FIELD: reason" from the reader.
            const size_t first = error.find(": ");
            // For `L/scene.json: flow: no flow type "x"` the separators are at 12 and 18, so the
            // field is the 4 characters from 14, "flow". A message with fewer than two separators,
            // such as a plain read error, is reported whole under "(file)".
            const size_t second = first == std::string::npos ? first : error.find(": ", first + 2);
            if (second == std::string::npos)
                report.AddProblem(settingsFile, "(file)", error);
            else
                report.AddProblem(error.substr(0, first), error.substr(first + 2, second - first - 2),
                                  error.substr(second + 2));
        } else {
            const std::string path = ScenePath(*source);
            // The same name in the same scene folder gives the same path and is reported as a path
            // clash; the same name in another folder falls to the next branch. Either way the
            // first holder stays in `taken`.
            if (auto it = taken.find(source->name); it != taken.end() && it->second.second == path)
                report.AddProblem(
                    settingsFile, "scene",
                    fmt::format("the scene path \"{}\" is taken by {}", path, it->second.first.string()));
            else if (it != taken.end())
                // The scene manager knows a scene by its name as well as by its path.
                report.AddProblem(settingsFile, "scene",
                                  fmt::format("the scene name \"{}\" is taken by {}", source->name,
                                              it->second.first.string()));
            else
                taken.emplace(source->name, std::make_pair(file, path));
            // A placeholder is listed as a note, not as a problem.
            if (source->settings.placeholder)
                report.AddNote(fmt::format("placeholder: {} (scene \"{}\")", file.string(), source->name));
        }

        std::string readError;
        // Runs even when the settings were refused, so one pass shows the faults of both files.
        const auto bytes = ReadBytes(file, engine::save::SaveFile::kMaxFileSize, readError);
        if (!bytes) {
            report.AddProblem(file.string(), "(file)", readError);
            continue;
        }
        std::string reason;
        const auto level = LevelData::ReadFile(*bytes, file.string(), reason);
        if (!level) {
            report.AddProblem(file.string(), "LevelData", reason);
            continue;
        }
        // `themeKey` is optional and is dereferenced in the next branch, so the test for a missing
        // key has to come first.
        if (themes && !level->themeKey)
            report.AddProblem(file.string(), "themeKey", "the level names no theme");
        else if (themes && !themes->PaletteOf(*level->themeKey))
            report.AddProblem(
                file.string(), "themeKey",
                fmt::format("the theme key \"{}\" has no palette in {}", *level->themeKey, themesFile));
        // Each comparison below adds 1 when it holds. A level needs exactly one PlayerKitty and
        // one PlayerToast, and at least one CameraBounds.
        int cats = 0;
        int toasts = 0;
        int rooms = 0;
        for (const UnitData& record : level->unitDataList) {
            cats += record.type == UnitType::PlayerKitty;
            toasts += record.type == UnitType::PlayerToast;
            rooms += record.type == UnitType::CameraBounds;
            if (record.type == UnitType::ExitPortal)
                if (auto scene = ExitPortalUnit::NamedScene(record))
                    namedScenes.emplace_back(file.string(), fmt::format("unit {}", record.uid), *scene);
            if (auto reason = UnlockableItemUnit::UnknownItemKey(record))
                report.AddProblem(file.string(), fmt::format("unit {}", record.uid), *reason);
        }
        if (cats != 1)
            report.AddProblem(file.string(), "PlayerKitty",
                              fmt::format("{} cat records, one expected", cats));
        if (toasts != 1)
            report.AddProblem(file.string(), "PlayerToast",
                              fmt::format("{} toast records, one expected", toasts));
        if (rooms == 0)
            report.AddProblem(file.string(), "CameraBounds", "the level has no room");
        // `source` is empty when the settings were refused, and then there are no components to
        // look at.
        if (source)
            for (const LevelSceneSettings::Component& component : source->settings.components)
                if (!LevelScene::IsComponentRegistered(component.type))
                    report.AddProblem(settingsFile, "components",
                                      fmt::format("no component type \"{}\"", component.type));
        // Writes the parsed records out and compares them with the file byte for byte, which shows
        // data that reading and saving would drop or change. An exception from the writer becomes
        // a problem of this level, so the remaining levels are still checked.
        try {
            if (level->WriteFile() != *bytes)
                report.AddProblem(file.string(), "LevelData", "saving it again gives other bytes");
        } catch (const std::exception& e) {
            report.AddProblem(file.string(), "LevelData", fmt::format("cannot be saved again: {}", e.what()));
        }
    }
    // A scene may be referred to by name or by path. `taken` is keyed by name, so a path needs the
    // search through the values. `otherScenes` is tested before the call because its default is an
    // empty function, and calling that would throw.
    const auto known = [&](const std::string& scene) {
        if (taken.count(scene) != 0 || (otherScenes && otherScenes(scene)))
            return true;
        return std::any_of(taken.begin(), taken.end(),
                           [&](const auto& entry) { return entry.second.second == scene; });
    };
    for (const auto& [file, item, scene] : namedScenes)
        if (!known(scene))
            report.AddProblem(file, item, fmt::format("the target scene \"{}\" is not registered", scene));
    // Every map node's scene is one of these levels or a registered scene.
    for (const char* world : GameProgress::WORLD_KEYS) {
        const std::string relative = fmt::format("settings/{}/{}.json", LevelMapSetting::kFolder, world);
        // A world without a map settings file has no nodes to check.
        const auto text = engine::Resources::ReadContentText(relative);
        if (!text)
            continue;
        const auto setting = LevelMapSetting::Parse(*text, relative);
        if (!setting || !setting->nodeSettings)
            continue;
        for (const LevelMapNodeSetting& node : *setting->nodeSettings)
            if (node.scene && !known(*node.scene))
                report.AddProblem(engine::Resources::ContentPath(relative).string(),
                                  fmt::format("node \"{}\"", node.name),
                                  fmt::format("the node's scene \"{}\" is not registered", *node.scene));
    }
}

// The lookup is moved into the callback and lives as long as the registration. The content root is
// asked for when the check runs, not here.
void LevelSceneTable::RegisterChecks(SceneLookup otherScenes) {
    engine::ContentCheck::Register("levels",
                                   [otherScenes = std::move(otherScenes)](engine::ContentReport& report) {
                                       CheckFolder(ContentRoot(), report, otherScenes);
                                   });
}
