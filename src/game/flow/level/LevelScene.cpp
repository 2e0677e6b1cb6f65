#include "game/flow/level/LevelScene.h"

#include "Drumel.Common/CameraManager.h"
#include "Drumel.Common/GameLauncher.h"
#include "DrumelRunTime/AdaptOrthoSize.h"
#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/LdDataControl.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/LevelData.h"
#include "Vesk.LD.Runtime/model/PixelCamera.h"
#include "Vesk.LD.Runtime/model/TextNotification.h"
#include "Vesk.LD.Runtime/model/TileThemeControl.h"
#include "Vesk.LD.Runtime/model/TileThemeManager.h"
#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "Vesk.LD.Runtime/model/WorldGrid.h"
#include "devtools/playtest/PlaytestOnScreenInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/OutlineRenderer.h"
#include "engine/render/TileMap.h"
#include "engine/render/VirtualCamera.h"
#include "engine/render/Volume.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/SaveFile.h"
#include "engine/save/SaveReadError.h"
#include "engine/text/ShownName.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriAbilitySettingManager.h"
#include "game/characters/ZuriInputManager.h"
#include "game/characters/ZuriPlayerManager.h"
#include "game/flow/level/LevelContainer.h"
#include "game/flow/level/LevelSceneLoader.h"
#include "game/flow/level/TitleContainerFlow.h"
#include "game/flow/level/ZuriLdDecorator.h"
#include "game/flow/level/ZuriLdEditFlowControl.h"
#include "game/gadgets/CameraBoundsManager.h"
#include "game/gadgets/LevelCustomizer.h"
#include "game/gadgets/exits/SpawnPortalManager.h"
#include "game/gadgets/players/PlayerUnit.h"
#include "game/services/GameProgress.h"
#include "game/services/LevelMapSetting.h"
#include "game/services/LevelTimer.h"
#include "game/services/ZuriAudioListener.h"
#include "game/services/ZuriVolumeManager.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

using engine::GameObject;

namespace {

struct Part {
    std::string name;
    int order = 0;
    LevelScene::PartBuilder build;
};

std::vector<Part>& Parts() {
    static std::vector<Part> parts;
    return parts;
}

std::map<std::string, LevelScene::ComponentBuilder, std::less<>>& Components() {
    static std::map<std::string, LevelScene::ComponentBuilder, std::less<>> components;
    return components;
}

std::map<std::string, LevelScene::ComponentCheck, std::less<>>& ComponentChecks() {
    static std::map<std::string, LevelScene::ComponentCheck, std::less<>> checks;
    return checks;
}

// Why the scene's `world` and `node` name no node of a world's map setting; empty when they do (or
// name nothing). A level started on its own makes that node current, so a wrong name would become the
// progress's world.
std::string MapNodeProblem(const LevelSceneSettings& settings) {
    if (settings.world.empty() && settings.node.empty())
        return {};
    if (settings.world.empty())
        return fmt::format("node \"{}\" is given without a world", engine::ShownName(settings.node));
    for (const std::string& path : engine::Resources::Paths<LevelMapSetting>(LevelMapSetting::kFolder)) {
        const auto setting = engine::Resources::Load<LevelMapSetting>(path);
        if (!setting || setting->worldKey != settings.world)
            continue;
        if (settings.node.empty() || setting->ContainsLevel(settings.node))
            return {};
        return fmt::format("node \"{}\" is no node of world \"{}\"", engine::ShownName(settings.node),
                           engine::ShownName(settings.world));
    }
    return fmt::format("world \"{}\" names no world setting", engine::ShownName(settings.world));
}

std::shared_ptr<LevelData> ReadLevel(const std::filesystem::path& file) {
    try {
        const auto bytes =
            engine::save::ReadFileLimited(file, engine::save::SaveFile::kMaxFileSize, file.string());
        if (!bytes) {
            engine::Log::Error("The level file \"{}\" does not exist", file.string());
            return nullptr;
        }
        return LevelData::ReadFile(*bytes, file.string());
    } catch (const engine::save::SaveReadError& error) {
        engine::Log::Error("The level file \"{}\" cannot be read: {}", file.string(), error.why());
        return nullptr;
    } catch (const std::exception& error) {
        engine::Log::Error("The level file \"{}\" cannot be read: {}", file.string(), error.what());
        return nullptr;
    }
}

template <typename T>
T* AddPlayerUnit(const char* path, GameObject& root) {
    std::shared_ptr<engine::Template> source = engine::Template::Load(path);
    if (!source) {
        engine::Log::Error("The level scene has no player unit \"{}\"", path);
        return nullptr;
    }
    return engine::Instantiate(*source, root.transform())->GetComponent<T>();
}

std::shared_ptr<engine::Template> TileMapTemplate() {
    static const std::shared_ptr<engine::Template> shared = std::make_shared<engine::Template>(
        // Its copy is "Tilemap(Clone)", the name the tile merge and the cheat menu find.
        engine::Template{"Tilemap", [](GameObject& object) { object.AddComponent<engine::TileMap>(); }});
    return shared;
}

std::map<std::string, LevelScene::FlowBuilder, std::less<>>& Flows() {
    static std::map<std::string, LevelScene::FlowBuilder, std::less<>> flows;
    return flows;
}

bool IsTitleBackdrop(const LevelScene::Source& source) {
    return source.name == GameLauncher::LEVEL_OPEN_SCENE;
}

// The title's backdrop keeps the title's picture effects and the scene's ear; its players hear
// nothing, so that the menu's keys move only the menu.
void BuildTitleExtras(ZuriInputManager& input) {
    input.SetEnabled(false);
    GameObject* volumeObject = GameObject::Create("Post Processing");
    auto* volume = volumeObject->AddComponent<engine::Volume>();
    volume->isGlobal = true;
    auto& tv = volume->profile->Add(ZuriVolumeManager::TV_SCREEN);
    tv.colors["color"] = engine::Color(0, 0, 0, 1);
    tv.floats["intensity"] = 0.18f;
    auto& bleed = volume->profile->Add(ZuriVolumeManager::COLOR_BLEED);
    bleed.colors["color"] = engine::Color(1.0f, 0.3f, 0.2f, 1);
    bleed.floats["intensity"] = 0.06f;
    auto& noise = volume->profile->Add(ZuriVolumeManager::NOISE);
    noise.colors["color"] = engine::Color(0.6f, 0.6f, 0.6f, 1);
    noise.floats["intensity"] = 0.05f;
    auto* volumes = GameObject::Create("Volume Manager")->AddComponent<ZuriVolumeManager>();
    volumes->generalVolume = volume;
    volumes->hideInLowEndDevice = false;
    GameObject::Create("Audio Listener")->AddComponent<ZuriAudioListener>();
}

void BuildRuntime(LevelScene::Context& context) {
    // The catalogue links the unit kinds to their templates; the bake needs it.
    UnitSettings::InitSingleton();
    // The first object of the scene, so that the bake runs before anything else wakes.
    GameObject* loaderObject = GameObject::Create("Level Loader");
    auto* container = loaderObject->AddComponent<LevelContainer>();
    auto* loader = loaderObject->AddComponent<LevelSceneLoader>();
    loader->container = container;
    context.loader = loader;
    GameObject* eye = GameObject::Create("Main Camera");
    eye->tag = "MainCamera";
    eye->transform()->SetPosition({0, 0, -10});
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = engine::Color(0.08f, 0.08f, 0.1f, 1);
    context.mainCamera = camera;
    auto* customizer = eye->AddComponent<LevelCustomizer>();
    customizer->mainCamera = camera;
    // The console's `outline` switches the characters' borders through it.
    eye->AddComponent<engine::OutlineRenderer>();
    // The rooms move the camera through its rig: an agent that the live virtual camera follows, and
    // the brain that places the main camera on it every frame. Without it the camera stays at the
    // origin and the level is never in view.
    auto* brain = eye->AddComponent<engine::CameraBrain>();
    GameObject* agent = GameObject::Create("Camera Agent");
    GameObject* rig = GameObject::Create("Main Virtual Camera");
    auto* virtualCamera = rig->AddComponent<engine::VirtualCamera>();
    virtualCamera->follow = agent->transform();
    rig->AddComponent<AdaptOrthoSize>();
    auto* cameras = GameObject::Create("Camera Manager")->AddComponent<CameraManager>();
    cameras->cameraAgent = agent->transform();
    cameras->normalCam = virtualCamera;
    cameras->brain = brain;

    GameObject* pixelObject = GameObject::Create("Pixel Camera");
    pixelObject->AddComponent<engine::Camera>()->depth = 1;
    auto* pixel = pixelObject->AddComponent<PixelCamera>();
    pixel->sourceCamera = camera;
    context.pixelCamera = pixel;
    GameObject* outliner = GameObject::Create("Outliner", pixelObject->transform());
    context.outliner = outliner;
    auto* pixelControl = pixelObject->AddComponent<PixelCameraControl>();
    pixelControl->outlinerGO = outliner;
    pixelControl->pixelCamera = pixel;
    context.pixelCameraControl = pixelControl;

    GameObject* root = GameObject::Create("Ld Tool");
    auto* tool = root->AddComponent<LdToolControl>();
    auto* layers = GameObject::Create("Layers", root->transform())->AddComponent<LayerGridManager>();
    auto* world = GameObject::Create("World Grid", root->transform())->AddComponent<WorldGrid>();
    auto* theme = GameObject::Create("Tile Theme", root->transform())->AddComponent<TileThemeControl>();
    // The bake spawns the level's tile map from it; the walls of a theme draw as its tiles.
    auto* tiles = GameObject::Create("Tile Themes", root->transform())->AddComponent<TileThemeManager>();
    tiles->tilemapPrefab = TileMapTemplate();
    theme->manager = tiles;
    auto* data = GameObject::Create("Data Control", root->transform())->AddComponent<LdDataControl>();
    auto* flow = GameObject::Create("Edit Flow", root->transform())->AddComponent<ZuriLdEditFlowControl>();
    tool->layerManager = layers;
    tool->worldGrid = world;
    tool->tileThemeControl = theme;
    tool->dataControl = data;
    tool->editFlowControl = flow;
    auto* decorator = GameObject::Create("Decorator", root->transform())->AddComponent<ZuriLdDecorator>();
    decorator->tool = tool;
    tool->decorator = decorator;
    container->root = layers->transform();
    container->ldTool = tool;
    container->dataControl = data;
    container->levelCustomizer = customizer;
    layers->tool = tool;
    theme->ldTool = tool;
    data->tool = tool;
    flow->layerGridManager = layers;
    flow->tool = tool;
    context.tool = tool;
    context.layers = layers;
    context.worldGrid = world;
    context.tileTheme = theme;
    context.data = data;
    context.editFlow = flow;

    // The players' input: the restart, zoom and character buttons.
    auto* input = GameObject::Create("Player Input")->AddComponent<ZuriInputManager>();
    context.input = input;

    // The level's cat and toast: the scene's own units, which the file's records are copied into,
    // made from the character files the scene names.
    PlayerUnit::CharacterVariants().clear();
    for (const auto& [shipped, variant] : context.source->settings.characters) {
        if (engine::Template::Load(variant))
            PlayerUnit::CharacterVariants()[shipped] = variant;
        else
            engine::Log::Error("Level scene \"{}\": characters: no character \"{}\"; the shipped one plays",
                               context.source->name, variant);
    }
    auto* catUnit = AddPlayerUnit<PlayerZuriUnit>("Units/PlayerKitty", *root);
    auto* toastUnit = AddPlayerUnit<PlayerToastUnit>("Units/PlayerToast", *root);
    PlayerUnit::CharacterVariants().clear();
    if (catUnit && toastUnit)
        catUnit->originPlayerToast = toastUnit->playerToast;
    flow->kittyUnit = catUnit;
    flow->toastUnit = toastUnit;
    GameObject* playersObject = GameObject::Create("Player Manager");
    auto* players = playersObject->AddComponent<ZuriPlayerManager>();
    players->mainPlayerUnit = catUnit;
    players->toastPlayerUnit = toastUnit;
    players->abilityManager = playersObject->AddComponent<ZuriAbilitySettingManager>();
    players->input = input;
    context.players = players;
    // Scripted runs follow the player's characters.
    if (PlayerZuri* cat = players->playerZuri())
        engine::PlayTrace::TrackPosition("cat", cat->gameObject());
    if (PlayerToast* toast = players->playerToast())
        engine::PlayTrace::TrackPosition("toast", toast->gameObject());

    // Alone on its object: the token keys are shared by every behaviour of an object.
    auto* gameFlow = GameObject::Create("Level Flow")->AddComponent<ZuriLdGameFlowControl>();
    gameFlow->tool = tool;
    gameFlow->pixelCameraControl = pixelControl;
    gameFlow->input = input;
    gameFlow->mainPlayerUnit = catUnit;
    gameFlow->toastPlayerUnit = toastUnit;
    gameFlow->playerZuri = players->playerZuri();
    gameFlow->playerToast = players->playerToast();
    gameFlow->resetDelay = context.source->settings.resetDelay;
    context.gameFlow = gameFlow;

    const LevelSceneSettings& settings = context.source->settings;
    const bool title = IsTitleBackdrop(*context.source);
    LevelContainerFlow* containerFlow = nullptr;
    if (auto named = Flows().find(settings.flow); !title && !settings.flow.empty() && named != Flows().end())
        containerFlow = named->second(context);
    if (!containerFlow)
        containerFlow = title
                            ? GameObject::Create("Title Container Flow")->AddComponent<TitleContainerFlow>()
                            : GameObject::Create("Level Container Flow")->AddComponent<LevelContainerFlow>();
    containerFlow->sceneName = context.source->name;
    containerFlow->playBGM = settings.playBGM;
    containerFlow->stopBGM = settings.stopBGM;
    containerFlow->playTestRecord = settings.playTestRecord;
    containerFlow->forceDirectSpawn = settings.forceDirectSpawn;
    containerFlow->useCameraBoundsOnAwake = settings.useCameraBoundsOnAwake;
    containerFlow->levelKey = settings.levelKey;
    containerFlow->extraLevelKey = settings.extraLevelKey;
    containerFlow->playerManager.ExitPlayMode = [players = engine::Ref<ZuriPlayerManager>(players)] {
        if (ZuriPlayerManager* registry = players.Get())
            registry->ExitPlayMode();
    };
    containerFlow->playerManager.EnterPlayMode = [players =
                                                      engine::Ref<ZuriPlayerManager>(players)](bool direct) {
        if (ZuriPlayerManager* registry = players.Get())
            registry->EnterPlayMode(direct);
    };
    auto* rooms = GameObject::Create("Camera Bounds Manager")->AddComponent<CameraBoundsManager>();
    rooms->zuriPlayerManager = players;
    flow->playerManager = players;
    flow->boundsManager = rooms;
    containerFlow->cameraBoundsManager = [rooms = engine::Ref<CameraBoundsManager>(rooms)] {
        if (CameraBoundsManager* manager = rooms.Get())
            manager->Init();
    };
    context.containerFlow = containerFlow;

    GameObject::Create("Spawn Portals")->AddComponent<SpawnPortalManager>();

    context.visual = GameObject::Create("Visual");
    if (title)
        BuildTitleExtras(*input);

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    // The pointer reaches the canvas's buttons only through the event system, which a level started
    // without the title (the program's --scene, a test) would otherwise get only with its first menu.
    engine::ui::EventSystem::Get();
    context.canvas = canvas;
    context.notifications = TextNotification::CreateUnder(canvas->transform());
    if (!title) {
        // The run, world and level clocks run in every playable scene, their speed-run label beside.
        GameObject::Create("Level Timer")->AddComponent<LevelTimer>();
        PlaytestOnScreenInfo::Build(canvas);
    }
}

void BuildComponents(LevelScene::Context& context) {
    const LevelScene::Source& source = *context.source;
    for (const LevelSceneSettings::Component& component : source.settings.components) {
        auto it = Components().find(component.type);
        if (it == Components().end()) {
            engine::Log::Error("Level scene \"{}\": no component type \"{}\"", source.name, component.type);
            continue;
        }
        try {
            it->second(context, component.fields);
        } catch (const std::exception& error) {
            engine::Log::Error("Level scene \"{}\": the component \"{}\" failed: {}", source.name,
                               component.type, error.what());
        }
    }
}

} // namespace

void LevelScene::AddPart(std::string name, int order, PartBuilder build) {
    RemovePart(name);
    auto& parts = Parts();
    auto at =
        std::find_if(parts.begin(), parts.end(), [order](const Part& part) { return part.order > order; });
    parts.insert(at, Part{std::move(name), order, std::move(build)});
}

void LevelScene::RemovePart(std::string_view name) {
    std::erase_if(Parts(), [name](const Part& part) { return part.name == name; });
}

void LevelScene::RegisterComponent(std::string type, ComponentBuilder build) {
    ComponentChecks().erase(type);
    Components()[std::move(type)] = std::move(build);
}

void LevelScene::RegisterComponent(std::string type, ComponentBuilder build, ComponentCheck check) {
    ComponentChecks()[type] = std::move(check);
    Components()[std::move(type)] = std::move(build);
}

std::optional<std::string> LevelScene::CheckComponent(std::string_view type,
                                                      const engine::save::Json& fields) {
    auto it = ComponentChecks().find(type);
    if (it == ComponentChecks().end() || !it->second)
        return std::nullopt;
    return it->second(fields);
}

bool LevelScene::IsComponentRegistered(std::string_view type) {
    return Components().find(type) != Components().end();
}

void LevelScene::RegisterFlow(std::string type, FlowBuilder build) {
    Flows()[std::move(type)] = std::move(build);
}

bool LevelScene::IsFlowRegistered(std::string_view type) {
    return Flows().find(type) != Flows().end();
}

void LevelScene::Build(engine::Scene& scene, const Source& source) {
    Context context;
    context.scene = &scene;
    context.source = &source;
    context.level = source.level ? std::exchange(source.level, nullptr) : ReadLevel(source.levelFile);
    // Started without the launcher (the program's first scene), a level that names its map node makes
    // it current, so that its exit goes on as from the map.
    const LevelSceneSettings& settings = source.settings;
    const std::string mapProblem = MapNodeProblem(settings);
    if (!mapProblem.empty())
        engine::Log::Warning("{}: {}; the level is played without a map node",
                             (source.levelFile.parent_path() / LevelSceneSettings::kFileName).string(),
                             mapProblem);
    if (mapProblem.empty() && GameLauncher::notLoaded() && !settings.world.empty() &&
        !settings.node.empty()) {
        GameProgress::SetCurrentWorld(settings.world);
        GameProgress::SetCurrentLevel(settings.node);
    }
    BuildRuntime(context);
    // A copy: a part may register another part.
    const std::vector<Part> parts = Parts();
    for (const Part& part : parts) {
        try {
            part.build(context);
        } catch (const std::exception& error) {
            engine::Log::Error("Level scene \"{}\": the part \"{}\" failed: {}", source.name, part.name,
                               error.what());
        }
    }
    // The file's records become units when the loader wakes; the components follow them.
    if (LevelSceneLoader* loader = context.loader.Get()) {
        loader->level = context.level;
        // The source outlives the builder's call only through this copy.
        auto kept = std::make_shared<Source>(source);
        loader->afterBake = [context, kept]() mutable {
            context.source = kept.get();
            BuildComponents(context);
        };
    }
}
