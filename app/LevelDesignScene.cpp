/*
 * Assembles the level editor's scene in code: cameras, the tool and its helpers, the links to the
 * game for play-tests, the canvas and the screens on it. Build passes one LdEditorScene through
 * the steps, which create objects, wire their pointers and record what later steps read, so the
 * order of the steps matters. LdToolControl is the hub that many of the parts point to and are
 * reached from. Its disableOnPlay and enableOnPlay lists name the objects that a play-test
 * switches off or on.
 */
#include "app/LevelDesignScene.h"

#include "Drumel.Common/CameraManager.h"
#include "DrumelRunTime/AdaptOrthoSize.h"
#include "Vesk.LD.Runtime/editor/LdCameraManager.h"
#include "Vesk.LD.Runtime/editor/LdCurtain.h"
#include "Vesk.LD.Runtime/editor/LdEditorScene.h"
#include "Vesk.LD.Runtime/editor/LdLevelAnalyzer.h"
#include "Vesk.LD.Runtime/editor/LdLevelAnalyzerGui.h"
#include "Vesk.LD.Runtime/editor/LdToolUpdateLoop.h"
#include "Vesk.LD.Runtime/editor/history/LdEditCommandManager.h"
#include "Vesk.LD.Runtime/editor/menu/LdActionMenus.h"
#include "Vesk.LD.Runtime/editor/menu/UnitEditMenuBuild.h"
#include "Vesk.LD.Runtime/editor/tools/LdEditorTools.h"
#include "Vesk.LD.Runtime/editor/ui/LdDialogManager.h"
#include "Vesk.LD.Runtime/editor/ui/LdInfoPanel.h"
#include "Vesk.LD.Runtime/editor/ui/LdScreens.h"
#include "Vesk.LD.Runtime/library/LevelCreator.h"
#include "Vesk.LD.Runtime/library/browse/LdBrowseScreen.h"
#include "Vesk.LD.Runtime/library/browse/LevelListPanel.h"
#include "Vesk.LD.Runtime/library/map/MdSceneBuild.h"
#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/LdCursor.h"
#include "Vesk.LD.Runtime/model/LdDataControl.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/PixelCamera.h"
#include "Vesk.LD.Runtime/model/ShapeLine.h"
#include "Vesk.LD.Runtime/model/ShapeRect.h"
#include "Vesk.LD.Runtime/model/TextNotification.h"
#include "Vesk.LD.Runtime/model/TileThemeControl.h"
#include "Vesk.LD.Runtime/model/TileThemeManager.h"
#include "Vesk.LD.Runtime/model/TilesThemeSetting.h"
#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "Vesk.LD.Runtime/model/WorldGrid.h"
#include "Vesk.LD.Runtime/model/WorldGridRenderer.h"
#include "devtools/LevelDownloader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/Material.h"
#include "engine/render/TileMap.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriAbilitySettingManager.h"
#include "game/characters/ZuriInputManager.h"
#include "game/characters/ZuriPlayerManager.h"
#include "game/flow/editor/LdCameraBoundsControl.h"
#include "game/flow/editor/LdEditQuickActionControl.h"
#include "game/flow/editor/LdPlayLevelHelper.h"
#include "game/flow/level/PixelCameraControl.h"
#include "game/flow/level/ZuriLdDecorator.h"
#include "game/flow/level/ZuriLdEditFlowControl.h"
#include "game/flow/level/ZuriLdGameFlowControl.h"
#include "game/gadgets/CameraBoundsManager.h"
#include "game/gadgets/players/PlayerUnit.h"
#include "game/services/LdInputManager.h"
#include "game/services/VeInputManager.h"

#include <memory>

using engine::GameObject;

namespace {

// The static is built at the first call and shared from then on. It holds a function that adds a
// TileMap to an object, not a finished tile map.
std::shared_ptr<engine::Template> TileMapTemplate() {
    static const std::shared_ptr<engine::Template> shared = std::make_shared<engine::Template>(
        engine::Template{"Tile Map", [](GameObject& object) { object.AddComponent<engine::TileMap>(); }});
    return shared;
}

// Loads a unit's template, puts a copy under root and returns the copy's T component. A template
// that cannot be loaded is logged and gives null, and the scene is still built, so callers must
// allow for a missing unit.
template <typename T>
T* AddPlayerUnit(const char* path, GameObject& root) {
    std::shared_ptr<engine::Template> source = engine::Template::Load(path);
    if (!source) {
        engine::Log::Error("The editor scene has no player unit \"{}\"", path);
        return nullptr;
    }
    return engine::Instantiate(*source, root.transform())->GetComponent<T>();
}

// Creates the main camera, driven through a brain and a virtual camera, and a pixel camera that
// takes the main one as its source. It must run before the rest of BuildRuntime, which reads the
// agent, the camera manager and the pixel camera from editor.
void BuildCameras(LdEditorScene& editor) {
    GameObject* eye = GameObject::Create("Main Camera");
    eye->tag = "MainCamera";
    eye->transform()->SetPosition({0, 0, -10});
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = engine::Color(0.12f, 0.13f, 0.16f, 1);
    editor.mainCamera = camera;
    auto* brain = eye->AddComponent<engine::CameraBrain>();
    GameObject* agent = GameObject::Create("Camera Agent");
    GameObject* rig = GameObject::Create("Main Virtual Camera");
    auto* virtualCamera = rig->AddComponent<engine::VirtualCamera>();
    // The same agent transform also goes to the CameraManager, the editor record and the grid
    // renderer, so the view and the grid follow one point.
    virtualCamera->follow = agent->transform();
    rig->AddComponent<AdaptOrthoSize>();
    auto* cameras = GameObject::Create("Camera Manager")->AddComponent<CameraManager>();
    cameras->cameraAgent = agent->transform();
    cameras->normalCam = virtualCamera;
    cameras->brain = brain;
    editor.cameraAgent = agent->transform();
    editor.normalCam = virtualCamera;
    editor.cameras = cameras;

    GameObject* pixelObject = GameObject::Create("Pixel Camera");
    pixelObject->AddComponent<engine::Camera>()->depth = 1;
    auto* pixel = pixelObject->AddComponent<PixelCamera>();
    pixel->sourceCamera = camera;
    editor.pixelCamera = pixel;
    // The level is drawn at the game's pixel height, as a play-test shows it.
    GameObject* outliner = GameObject::Create("Outliner", pixelObject->transform());
    auto* pixelControl = pixelObject->AddComponent<PixelCameraControl>();
    pixelControl->outlinerGO = outliner;
    pixelControl->pixelCamera = pixel;
}

// Works in two passes: first the components are created, then they are linked. The links wait
// because they run both ways: the tool holds the layers, theme, data and commander, and each of
// those holds the tool.
void BuildRuntime(LdEditorScene& editor) {
    // Every later look-up of templates, icons, tool entries and tabs relies on these two.
    TilesThemeSetting::InitSingleton();
    UnitSettings::InitSingleton();
    BuildCameras(editor);

    GameObject* root = GameObject::Create("Ld Tool");
    editor.root = root;
    auto* tool = root->AddComponent<LdToolControl>();
    editor.tool = tool;
    auto* layers = GameObject::Create("Layers", root->transform())->AddComponent<LayerGridManager>();
    GameObject* gridObject = GameObject::Create("World Grid", root->transform());
    auto* world = gridObject->AddComponent<WorldGrid>();
    // The lines sit on a child of the grid object, so switching that object off takes them with
    // it.
    auto lines = GameObject::Create("Base Grid", gridObject->transform())->AddComponent<WorldGridLines>();
    lines->SetSharedMaterial(std::make_shared<engine::Material>());
    // Faint, so that the units stand out from the cells.
    lines->color = engine::Color(1, 1, 1, 0.12f);
    auto* gridRenderer = gridObject->AddComponent<WorldGridRenderer>();
    gridRenderer->baseGrid = lines;
    gridRenderer->followTarget = editor.cameraAgent;
    // Wide enough to fill the view fully zoomed out.
    gridRenderer->gridSize = {200, 120};
    auto* pointer = GameObject::Create("Cursor", root->transform())->AddComponent<LdCursor>();
    auto* theme = GameObject::Create("Tile Theme", root->transform())->AddComponent<TileThemeControl>();
    auto* tiles = GameObject::Create("Tile Themes", root->transform())->AddComponent<TileThemeManager>();
    tiles->tilemapPrefab = TileMapTemplate();
    theme->manager = tiles;
    auto* data = GameObject::Create("Data Control", root->transform())->AddComponent<LdDataControl>();
    auto* commander =
        GameObject::Create("Commander", root->transform())->AddComponent<LdEditCommandManager>();
    GameObject::Create("Shape Rect", root->transform())->AddComponent<ShapeRect>();
    GameObject::Create("Shape Line", root->transform())->AddComponent<ShapeLine>();
    // Created without a parent, unlike the objects around it, so what happens to the tool's root
    // does not carry over to the input.
    auto* input = GameObject::Create("Ld Input")->AddComponent<LdInputManager>();
    LdCameraManager* camera =
        BuildLdCamera(root->transform(), editor.cameras.Get(), editor.pixelCamera.Get());
    // Fully zoomed in a room fills the view; fully out, its neighbours come in.
    camera->ldOrthZoomRange = {8.0f, 40.0f};
    // Called after the range is assigned, so that it works with 8 to 40 and not with the
    // component's defaults.
    camera->SetZoomByLerp(0.0f);
    // The loop is handed the tool, the camera and the input, so it is built after them. Its cursor
    // and grid are filled in with the other links below.
    LdToolUpdateLoop* loop = BuildLdToolLoop(root->transform(), tool, camera, input);

    tool->layerManager = layers;
    tool->worldGrid = world;
    tool->cursor = pointer;
    tool->tileThemeControl = theme;
    tool->dataControl = data;
    tool->commander = commander;
    tool->updateLoop = loop;
    loop->cursor = pointer;
    loop->worldGrid = world;
    tool->ldCameraManager = camera;
    tool->input = input;
    // Forwards to a static function and captures nothing, so it stays valid however long the tool
    // keeps it.
    tool->setMovementXFlipped = [](bool flipped) { VeInputManager::SetMovementXFlipped(flipped); };
    // Captures a Ref because the input is not a child of the tool's root and may go at a different
    // time. With a null input the answer is that the key is not down.
    tool->quickCommitDown = [input = engine::Ref<LdInputManager>(input)] {
        const LdInputManager* keys = input.Get();
        return keys && keys->QuickCommitButtonDown();
    };
    // These four are the links back to the tool.
    layers->tool = tool;
    theme->ldTool = tool;
    data->tool = tool;
    commander->tool = tool;
    // Recorded for the steps that follow: BuildGameHooks reads the layers and the input,
    // BuildOverlays reads the input, and the later builders get the whole record.
    editor.layers = layers;
    editor.worldGrid = world;
    editor.cursor = pointer;
    editor.tileTheme = theme;
    editor.data = data;
    editor.commander = commander;
    editor.updateLoop = loop;
    editor.input = input;
    // Nothing of the level shows before a level is open.
    gridObject->SetActive(false);
    pointer->gameObject()->SetActive(false);
    // A play-test shows the level as play does: no cells, no cursor.
    tool->disableOnPlay.push_back(gridObject);
    tool->disableOnPlay.push_back(pointer->gameObject());
}

// Links the editor to the game's own classes for play-tests: the edit flow, the players, the
// camera bounds and the level flow. It needs the tool, root, layers, input and pixel camera that
// BuildRuntime stored. Either player unit may be null from here on, so test it before following
// its pointer.
void BuildGameHooks(LdEditorScene& editor) {
    LdToolControl* tool = editor.tool.Get();
    GameObject* root = editor.root.Get();
    auto* flow = GameObject::Create("Edit Flow", root->transform())->AddComponent<ZuriLdEditFlowControl>();
    auto* decorator = GameObject::Create("Decorator", root->transform())->AddComponent<ZuriLdDecorator>();
    decorator->tool = tool;
    tool->editFlowControl = flow;
    tool->decorator = decorator;
    flow->layerGridManager = editor.layers;
    flow->tool = tool;

    // The players' input: the game's actions during a play-test.
    auto* input = GameObject::Create("Player Input")->AddComponent<ZuriInputManager>();
    auto* catUnit = AddPlayerUnit<PlayerZuriUnit>("Units/PlayerKitty", *root);
    auto* toastUnit = AddPlayerUnit<PlayerToastUnit>("Units/PlayerToast", *root);
    // The toast comes out of its own unit, so both units must have loaded before the cat's unit
    // can be given it.
    if (catUnit && toastUnit)
        catUnit->originPlayerToast = toastUnit->playerToast;
    flow->kittyUnit = catUnit;
    flow->toastUnit = toastUnit;
    GameObject* playersObject = GameObject::Create("Player Manager");
    auto* players = playersObject->AddComponent<ZuriPlayerManager>();
    // The units go in before playerZuri and playerToast are called below, since those calls ask
    // this manager for the players.
    players->mainPlayerUnit = catUnit;
    players->toastPlayerUnit = toastUnit;
    players->abilityManager = playersObject->AddComponent<ZuriAbilitySettingManager>();
    players->input = input;
    flow->playerManager = players;
    // Scripted runs follow the players of a play-test.
    if (PlayerZuri* cat = players->playerZuri())
        engine::PlayTrace::TrackPosition("cat", cat->gameObject());
    // Each player is tested by itself, so with one unit missing the other is still traced.
    if (PlayerToast* toast = players->playerToast())
        engine::PlayTrace::TrackPosition("toast", toast->gameObject());
    auto* rooms = GameObject::Create("Camera Bounds Manager")->AddComponent<CameraBoundsManager>();
    rooms->zuriPlayerManager = players;
    flow->boundsManager = rooms;

    auto* bounds =
        GameObject::Create("Camera Bounds Control", root->transform())->AddComponent<LdCameraBoundsControl>();
    bounds->toolControl = tool;
    flow->boundsControl = bounds;

    // The play-test's resets, deaths and its end by "UI Start" or "Enter Play".
    auto* gameFlow = GameObject::Create("Level Flow")->AddComponent<ZuriLdGameFlowControl>();
    gameFlow->tool = tool;
    // Two different inputs go in: this is the players' ZuriInputManager made above, and ldInput is
    // the editor's own LdInputManager.
    gameFlow->input = input;
    gameFlow->ldInput = editor.input;
    gameFlow->mainPlayerUnit = catUnit;
    gameFlow->toastPlayerUnit = toastUnit;
    // Taken from the manager and not from the units, so the flow, the helper below and the trace
    // refer to the same players.
    gameFlow->playerZuri = players->playerZuri();
    gameFlow->playerToast = players->playerToast();

    auto* quick =
        GameObject::Create("Quick Actions", root->transform())->AddComponent<LdEditQuickActionControl>();
    quick->tool = tool;
    quick->decorator = decorator;
    auto* helper = GameObject::Create("Play Level Helper")->AddComponent<LdPlayLevelHelper>();
    helper->pixelCam = editor.pixelCamera;
    helper->layers = editor.layers;
    helper->cat = players->playerZuri();
    helper->toast = players->playerToast();
    // Only a play-test clicks the level's switches and drags the toast.
    helper->gameObject()->SetActive(false);
    // The opposite of the grid and the cursor: the helper starts switched off and is listed to be
    // switched on for a play-test.
    tool->enableOnPlay.push_back(helper->gameObject());
}

// Creates the canvas under which the later interface steps build, and the level analyzer with its
// panel. It reads the tool and root, so it follows BuildRuntime, and it must come before the steps
// that take editor.canvas.
void BuildCanvas(LdEditorScene& editor) {
    GameObject* canvas = GameObject::Create("Ld Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    // The result is not used; the call is made so that the event system is there before the
    // widgets are.
    engine::ui::EventSystem::Get();
    editor.canvas = canvas;
    TextNotification::CreateUnder(canvas->transform());

    GameObject* extra = GameObject::Create("Extra Canvas", canvas->transform());
    auto* analyzer =
        GameObject::Create("Level Analyzer", editor.root->transform())->AddComponent<LdLevelAnalyzer>();
    analyzer->tool = editor.tool;
    analyzer->extraCanvas = extra;
    auto* gui = extra->AddComponent<LdLevelAnalyzerGui>();
    analyzer->gui = gui;
    // Switched off once the panel is added and linked. The analyzer itself sits under the tool's
    // root, so it stays active while this canvas is hidden.
    extra->SetActive(false);
    editor.tool->levelAnalyzer = analyzer;
    editor.tool->extraCanvas = extra;
    editor.analyzer = analyzer;
}

// Dialogs and the info panel over the screen, the curtain over everything.
void BuildOverlays(LdEditorScene& editor) {
    GameObject* canvas = editor.canvas.Get();
    // The action menus below the dialogs, so that a question covers an open menu.
    BuildLdActionMenus(canvas);
    BuildLdDialogs(canvas, editor.input.Get());
    editor.tool->ldInfoPanel = BuildLdInfoPanel(canvas);
}

// The browse screen: the library's controller, which reads the levels when the scene starts.
void BuildLibrary(LdEditorScene& editor) {
    auto* creator = GameObject::Create("Level Creator")->AddComponent<LevelCreator>();
    creator->ldTool = editor.tool;
    // The tool and the creator hold each other, so both links have to be kept in step.
    editor.tool->creator = creator;
}

} // namespace

namespace LevelDesignScene {

// The record is a local and is gone when this returns, so a step may copy pointers out of it but
// must not keep its address.
void Build(engine::Scene& scene) {
    LdEditorScene editor;
    editor.scene = &scene;
    BuildRuntime(editor);
    BuildGameHooks(editor);
    BuildCanvas(editor);
    // Built before the screens because it goes into their options. The browse screen and the map
    // designer get the same pointer, so they share one list panel.
    LevelListPanel* list = BuildLevelListPanel(editor.canvas.Get());
    LdScreensOptions screens;
    screens.listPanel = list;
    // The tools, the unit menu, the browse screen and the map designer take this result, so the
    // screens must exist before them.
    LdScreens built = BuildLdScreens(editor, screens);
    BuildLdTools(editor, built);
    BuildUnitEditMenu(editor, built);
    BuildOverlays(editor);
    // Gives the tool its creator before the browse screen and the map designer are built, as both
    // receive the editor record and can reach the creator through its tool.
    BuildLibrary(editor);
    LdBrowseScreen::Build(editor, built, list);
    BuildMapDesigner(editor, built, list);
    // Comes after the other steps that fill the canvas, because later children of a canvas are
    // drawn over earlier ones. A panel added to the canvas below this line would lie over the
    // curtain.
    BuildLdCurtain(editor.canvas.Get());
    // Takes nothing from the editor record, so it does not depend on the steps above.
    BuildLevelDownloader();
}

} // namespace LevelDesignScene
