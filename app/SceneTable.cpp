/*
 * Joins a fixed table of scenes with the level, map and ride scenes found in the content, then
 * lists them, looks names up in them and hands them to the engine. Each content list is a
 * function-local static: the first call scans and logs, and later calls return the same list for
 * the rest of the run. One more level can be set through UseLevel, which has to come before
 * RegisterAll to reach the engine. Names and Contains read the lists directly, so they need no
 * registration first.
 */
#include "app/SceneTable.h"

#include "Drumel.Common/GameLauncher.h"
#include "Drumel.Common/LoadingManager.h"
#include "app/ButtonPromptCheck.h"
#include "app/EngineCheck.h"
#include "app/LevelDesignScene.h"
#include "app/MenuKitCheck.h"
#include "devtools/ControllerTest.h"
#include "engine/core/Log.h"
#include "game/flow/dialog/DialogLayerPart.h"
#include "game/flow/level/LevelSceneTable.h"
#include "game/flow/screen/ScreenHelperParts.h"
#include "game/flow/worldmap/LevelMapScene.h"
#include "game/gadgets/surfaces/CloudWallVisualPart.h"
#include "game/hub/HubWindowsPart.h"
#include "game/hub/PlayerSkinManagerPart.h"
#include "game/hub/ride/RollerScene.h"
#include "game/services/PublisherStartScene.h"
#include "game/services/ZuriScenes.h"
#include "game/story/PfSliceTwo00VideoTransition.h"
#include "game/ui/ButtonPromptPart.h"
#include "game/ui/CharacterEffectsPart.h"
#include "game/ui/menus/MainMenuScene.h"
#include "game/ui/menus/PauseMenuPart.h"
#include "game/ui/touch/TouchControlsPart.h"

#include <algorithm>
#include <optional>

namespace SceneTable {

const std::vector<Definition>& All() {
    // The order of the rows is the order in which Names lists them and RegisterAll registers them.
    // The folder is also part of the path that Contains accepts.
    static const std::vector<Definition> table = {
        {PublisherStartScene::kSceneName, "Publisher", &PublisherStartScene::Build},
        {GameLauncher::GAME_LAUNCHER, "Game", &ZuriScenes::BuildGameLauncher},
        {LoadingManager::LOADING_SCREEN, "Game", &ZuriScenes::BuildLoadingScreen},
        {GameLauncher::MAIN_MENU, "Game", &MainMenuScene::Build},
        {"Engine Check", "Engine", &EngineCheck::Build},
        {MenuKitCheck::kSceneName, "Developer", &MenuKitCheck::Build},
        {ButtonPromptCheck::kSceneName, "Developer", &ButtonPromptCheck::Build},
        {PfSliceTwo00VideoTransition::kSceneName, "Story", &PfSliceTwo00VideoTransition::BuildScene},
        {GameLauncher::LEVEL_DESIGN, "Editor", &LevelDesignScene::Build},
        {ControllerTest::kSceneName, "Developer", &ControllerTest::BuildScene},
    };
    return table;
}

namespace {

// Holds the one level set by UseLevel and is empty until then. Returning a reference lets the same
// function serve for reading and writing.
std::optional<LevelScene::Source>& Chosen() {
    static std::optional<LevelScene::Source> chosen;
    return chosen;
}

// For example, folder "Engine" and name "Engine Check" give "Assets/Scenes/Engine/Engine
// Check.scene".
std::string PathOf(const std::string& folder, const std::string& name) {
    return "Assets/Scenes/" + folder + "/" + name + ".scene";
}

} // namespace

const std::vector<LevelScene::Source>& Levels() {
    static const std::vector<LevelScene::Source> levels = [] {
        // Runs on the first call only, so a level file added later in the run does not appear.
        // Errors are logged apart from warnings because an error means that a scene is missing
        // from the list.
        LevelSceneTable::Scan scan = LevelSceneTable::ScanFolder(LevelSceneTable::ContentRoot());
        for (const std::string& warning : scan.warnings)
            engine::Log::Warning("Level scene settings {}", warning);
        for (const std::string& error : scan.errors)
            engine::Log::Error("Level scene left out: {}", error);
        return scan.scenes;
    }();
    return levels;
}

const std::vector<LevelMapScene::Source>& Maps() {
    static const std::vector<LevelMapScene::Source> maps = [] {
        LevelMapScene::Scan scan = LevelMapScene::ScanContent();
        for (const std::string& error : scan.errors)
            engine::Log::Error("Map scene left out: {}", error);
        return scan.maps;
    }();
    return maps;
}

// The ride scenes, scanned once like the maps.
const std::vector<RollerCourse>& Rides() {
    static const std::vector<RollerCourse> rides = [] {
        RollerScene::Scan scan = RollerScene::ScanContent();
        for (const std::string& warning : scan.warnings)
            engine::Log::Warning("Ride course {}", warning);
        for (const std::string& error : scan.errors)
            engine::Log::Error("Ride scene left out: {}", error);
        return scan.courses;
    }();
    return rides;
}

void UseLevel(LevelScene::Source source) {
    // Only stores the level, and a second call replaces the first. After RegisterAll it would
    // still change what Names and Contains answer, but not what the engine has registered.
    Chosen() = std::move(source);
}

std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (auto& definition : All())
        names.push_back(definition.name);
    for (auto& level : Levels())
        names.push_back(level.name);
    for (auto& map : Maps())
        names.push_back(map.name);
    for (auto& ride : Rides())
        names.push_back(ride.scene);
    // A chosen level that shares its name with a listed scene gets no second entry. Repeats among
    // the other lists are not removed.
    if (Chosen() && std::find(names.begin(), names.end(), Chosen()->name) == names.end())
        names.push_back(Chosen()->name);
    return names;
}

// Takes a bare name or a full scene path and compares it exactly, so case and spaces count.
bool Contains(const std::string& name) {
    auto& table = All();
    if (std::any_of(table.begin(), table.end(),
                    [&](const Definition& d) { return d.name == name || PathOf(d.folder, d.name) == name; }))
        return true;
    auto levelNamed = [&](const LevelScene::Source& level) {
        return level.name == name || LevelSceneTable::ScenePath(level) == name;
    };
    auto mapNamed = [&](const LevelMapScene::Source& map) {
        return map.name == name || PathOf(LevelMapScene::kSceneFolder, map.name) == name;
    };
    // The content is scanned only for a name the fixed table does not hold.
    if (Chosen() && levelNamed(*Chosen()))
        return true;
    // Each list is fetched only once the checks before it have failed, so a map's name is answered
    // without a first scan of the rides or levels.
    auto& maps = Maps();
    if (std::any_of(maps.begin(), maps.end(), mapNamed))
        return true;
    auto& rides = Rides();
    if (std::any_of(rides.begin(), rides.end(), [&](const RollerCourse& ride) {
            return ride.scene == name || PathOf(LevelSceneTable::kMiniGameFolder, ride.scene) == name;
        }))
        return true;
    auto& levels = Levels();
    return std::any_of(levels.begin(), levels.end(), levelNamed);
}

// Reads all three content lists, so a scan that has not happened yet happens here.
void RegisterAll() {
    PlayerSkinManagerPart::Register();
    HubWindowsPart::Register();
    PauseMenuPart::Register();
    DialogLayerPart::Register();
    CloudWallVisualPart::Register();
    ButtonPromptPart::Register();
    CharacterEffectsPart::Register();
    TouchControlsPart::Register();
    ScreenHelperParts::Register();
    for (auto& definition : All())
        engine::SceneManager::Register(definition.name, definition.folder, definition.builder);
    for (auto& level : Levels())
        LevelSceneTable::Register(level);
    for (auto& map : Maps())
        LevelMapScene::Register(map);
    for (auto& ride : Rides())
        RollerScene::Register(ride);
    // The file of `--level` wins over a content level of the same name.
    if (Chosen())
        LevelSceneTable::Register(*Chosen());
}

// The same name is in the table of All, so it is among the scenes RegisterAll registers.
std::string FirstScene() {
    return PublisherStartScene::kSceneName;
}

} // namespace SceneTable
