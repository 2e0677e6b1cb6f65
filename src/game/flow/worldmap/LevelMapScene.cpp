/*
 * Turns map settings and their layout files into world map scenes. ScanContent pairs a setting's
 * path with its parsed layout, Register wraps that pair in a builder for the scene manager, and
 * Build creates the nodes, lines, marker, camera and menu and wires them together by reference.
 * Order matters in Build: all nodes exist before links and lines are resolved, and the manager
 * holds its marker before MakeMenu reads it. CheckContent reads the same files on its own and
 * reports problems without building anything.
 */
#include "game/flow/worldmap/LevelMapScene.h"

#include "DrumelRunTime/Vibrator.h"
#include "engine/core/ContentCheck.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics3d/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/characters/ZuriInputManager.h"
#include "game/flow/worldmap/LevelMapCamera.h"
#include "game/flow/worldmap/LevelMapGuiLevelLabel.h"
#include "game/flow/worldmap/LevelMapInput.h"
#include "game/flow/worldmap/LevelMapLine.h"
#include "game/flow/worldmap/LevelMapMainMenu.h"
#include "game/flow/worldmap/LevelMapManager.h"
#include "game/flow/worldmap/LevelMapNode.h"
#include "game/flow/worldmap/LevelMapNodeCollider.h"
#include "game/flow/worldmap/LevelMapPlayer.h"
#include "game/flow/worldmap/LevelMapText.h"
#include "game/services/LevelMapSetting.h"

#include <fmt/format.h>

#include <set>

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
namespace ui = engine::ui;

// Sorting orders of the map's world renderers. Lines get the lowest, then nodes, hidden signs and
// labels, so the marker sorts above the node and label it stands on.
constexpr int kLineOrder = 1;
constexpr int kNodeOrder = 2;
constexpr int kSignOrder = 3;
constexpr int kLabelOrder = 4;
constexpr int kMarkerOrder = 10;
// Side of the square click box around a node. The dot of an empty node is 2 units wide, so its
// click area is five times as wide.
constexpr float kNodeClickSize = 10;

// The order is assigned after ApplyTo, so the caller's value is the one that stands.
engine::SpriteRenderer* Sprite(GameObject* object, const LevelMapLook& look, int order) {
    auto* renderer = object->AddComponent<engine::SpriteRenderer>();
    look.ApplyTo(*renderer);
    renderer->sortingOrder = order;
    return renderer;
}

// The position is relative to the parent, whereas MakeNode places nodes in world space.
GameObject* Child(const std::string& name, GameObject* parent, Vector3 local = {}) {
    GameObject* object = GameObject::Create(name, parent->transform());
    object->transform()->SetLocalPosition(local);
    return object;
}

// Builds one node with its child objects. Links and the connecting line are left to Build's second
// pass, because they refer to other nodes that may not exist yet.
LevelMapNode* MakeNode(const LevelMapLayoutNode& authored, engine::Transform* parent) {
    GameObject* object = GameObject::Create(authored.levelName, parent);
    object->transform()->SetPosition({authored.position.x, authored.position.y, 0});
    auto* node = object->AddComponent<LevelMapNode>();
    node->isEmpty = authored.isEmpty;
    node->isMain = authored.isMain;
    node->forceUnlock = authored.forceUnlock;
    node->hasHidden = authored.hasHidden;
    node->useDirectScene = authored.useDirectScene;
    node->scene = authored.scene;
    node->levelName = authored.levelName;

    GameObject* visual = Child("visual", object);
    node->visual = visual;
    node->bottomSpriteRenderer =
        Sprite(visual, authored.isMain ? node->mainLockSp : node->branchLockSp, kNodeOrder);
    // The sign hangs under the visual, so deactivating the visual hides the sign too.
    GameObject* sign = Child("hidden", visual, {3.5f, 3.5f, 0});
    node->hiddenSpriteRenderer = Sprite(sign, node->hiddenUnactiveSp, kSignOrder);
    sign->SetActive(false);

    // The dot is built for ordinary nodes as well and starts inactive.
    GameObject* empty = Child("emptyNode", object);
    auto* dot = empty->AddComponent<engine::SpriteRenderer>();
    dot->size = {2, 2};
    dot->color = LevelMapLook::Named("main lock").color;
    dot->sortingOrder = kNodeOrder;
    node->emptyNode = empty;
    empty->SetActive(false);

    // Seven units down puts the label's centre below the click box, which reaches 5 units from the
    // node's centre.
    GameObject* label = Child("label", object, {0, -7, 0});
    auto* text = label->AddComponent<LevelMapText>();
    text->sortingOrder = kLabelOrder;
    text->color = node->mainLabelUnplayColor;
    node->mainLabel = text;

    GameObject* click = Child("clickCollider", object);
    auto* box = click->AddComponent<engine::phys3d::BoxCollider>();
    box->size = {kNodeClickSize, kNodeClickSize, 2};
    // The back reference lets a hit on this box be traced to its node.
    click->AddComponent<LevelMapNodeCollider>()->node = node;
    node->clickCollider = click;

    // Runs last, when the visual, dot, label and click box are assigned, so that either call can
    // find the node's parts.
    if (authored.isEmpty)
        node->SetEmptyNode();
    else
        node->OnMainLabelChanged();
    return node;
}

// Both anchors share one point, so the rectangle does not stretch with its parent and sizeDelta is
// its real size. A RectTransform already on the object is reused.
ui::RectTransform* Place(GameObject* object, Vector2 anchor, Vector2 position, Vector2 size) {
    auto* rect = object->GetComponent<ui::RectTransform>();
    if (!rect)
        rect = object->AddComponent<ui::RectTransform>();
    rect->anchorMin = rect->anchorMax = anchor;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return rect;
}

ui::Text* Label(GameObject* parent, const std::string& text, Vector2 size) {
    GameObject* object = GameObject::Create("Text", parent->transform());
    Place(object, {0.5f, 0.5f}, {0, 0}, size);
    auto* label = object->AddComponent<ui::Text>();
    label->text = text;
    label->fontSize = 26;
    label->alignment = engine::TextAnchor::MiddleCenter;
    // Keeps the text out of pointer hits, so a click on a button's caption lands on the image
    // behind it.
    label->raycastTarget = false;
    return label;
}

// Anchored to the canvas's bottom right corner, so a negative x moves the button inwards. The
// callers space their buttons 60 units apart; at a height of 56 that leaves a gap of 4.
ui::Button* MenuButton(GameObject* canvas, const char* name, const char* text, Vector2 position) {
    GameObject* object = GameObject::Create(name, canvas->transform());
    Place(object, {1, 0}, position, {150, 56});
    object->AddComponent<ui::Image>()->color = engine::Color(0.22f, 0.24f, 0.32f, 1);
    Label(object, text, {140, 44});
    return object->AddComponent<ui::Button>();
}

// Copies the marker from the manager, so mapPlayer must be set before this is called.
void MakeMenu(LevelMapManager* manager) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<ui::Canvas>()->sortingOrder = 1;
    canvas->AddComponent<ui::RectTransform>();
    auto* scaler = canvas->AddComponent<ui::CanvasScaler>();
    scaler->uiScaleMode = ui::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};
    // A match of 1 scales by screen height alone. At 1080 pixels high the factor is 1080 / 720 =
    // 1.5, so a button 150 units wide covers 225 pixels at any screen width.
    scaler->matchWidthOrHeight = 1;

    GameObject* root = GameObject::Create("levelLabel", canvas->transform());
    Place(root, {0.5f, 0}, {0, 60}, {420, 64});
    root->AddComponent<ui::Image>()->color = engine::Color(0.1f, 0.1f, 0.15f, 0.85f);
    // The component sits on the canvas and not on the box it refers to, so deactivating the box
    // would not stop it.
    auto* label = canvas->AddComponent<LevelMapGuiLevelLabel>();
    label->rootGo = root;
    label->mainLabel = Label(root, "", {400, 56});

    auto* menu = canvas->AddComponent<LevelMapMainMenu>();
    menu->levelMapPlayer = manager->mapPlayer;
    // The click handlers keep a Ref instead of a raw pointer. Each asks it for the menu at the
    // time of the click and does nothing when it gives null.
    engine::Ref<LevelMapMainMenu> target = menu;
    MenuButton(canvas, "enter", "Enter", {-90, 150})->onClick.Add([target] {
        if (LevelMapMainMenu* owner = target.Get())
            owner->EnterCurrentLevelMapNode();
    });
    MenuButton(canvas, "hub", "Hub", {-90, 90})->onClick.Add([target] {
        if (LevelMapMainMenu* owner = target.Get())
            owner->GotoWorldBase();
    });
    MenuButton(canvas, "title", "Title", {-90, 30})->onClick.Add([target] {
        if (LevelMapMainMenu* owner = target.Get())
            owner->GotoMainMenu();
    });
}

} // namespace

// Links, line starts and a non-empty first node must be ids found in the layout, since the result
// of IndexOf is used directly as an index.
void LevelMapScene::Build(engine::Scene& scene, const LevelMapLayout& layout,
                          std::shared_ptr<LevelMapSetting> setting) {
    (void)ui::EventSystem::Get();
    // Said once here: the marker's walk only stops at a ring, however often it is walked into.
    for (const size_t start : layout.EmptyRings())
        engine::Log::Error("Level map \"{}\": the empty nodes from \"{}\" form a ring; a walk into it stops",
                           scene.name, layout.nodes[start].id);

    GameObject* inputObject = GameObject::Create("Input Manager");
    auto* zuriInput = inputObject->AddComponent<ZuriInputManager>();
    auto* mapInput = inputObject->AddComponent<LevelMapInput>();
    mapInput->input = zuriInput;

    GameObject* agent = GameObject::Create("camAgent");
    // The camera is a child of the agent, 10 units in front of the plane the nodes lie on. Moving
    // the agent moves the view and keeps that gap.
    GameObject* eye = Child("Main Camera", agent, {0, 0, -10});
    eye->tag = "MainCamera";
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = layout.orgOrthSize;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = engine::Color(0.1f, 0.12f, 0.2f, 1);
    auto* ratio = eye->AddComponent<LevelMapCamera>();
    ratio->mainCamera = camera;
    // The same value as the camera's starting size, so the two agree from the start.
    ratio->orgOrthSize = layout.orgOrthSize;
    GameObject* scrollCam = Child("scrollCam", agent);
    scrollCam->SetActive(false);

    GameObject* mapObject = GameObject::Create("Level Map");
    auto* manager = mapObject->AddComponent<LevelMapManager>();
    GameObject* parent = Child("nodeParent", mapObject);
    GameObject* lines = Child("lines", mapObject);

    // Filled in layout order, so nodes[i] belongs to layout.nodes[i] and an index from IndexOf
    // fits both lists.
    std::vector<LevelMapNode*> nodes;
    nodes.reserve(layout.nodes.size());
    for (const LevelMapLayoutNode& authored : layout.nodes)
        nodes.push_back(MakeNode(authored, parent->transform()));
    // A second pass is needed because a link may point forwards: node 0 can name node 3, which the
    // first pass creates later.
    for (size_t i = 0; i < layout.nodes.size(); ++i) {
        const LevelMapLayoutNode& authored = layout.nodes[i];
        // The link is added to this node alone. This loop adds no way back; the other node gets
        // one when its own links name this node.
        for (const std::string& link : authored.links)
            nodes[i]->connectedNodes.emplace_back(nodes[layout.IndexOf(link)]);
        if (!authored.line)
            continue;
        GameObject* lineObject = Child(fmt::format("line {}", authored.id), lines);
        auto* line = lineObject->AddComponent<LevelMapLine>();
        line->mainSpriteRenderer =
            Sprite(lineObject, authored.isMain ? line->mainLockSp : line->branchLockSp, kLineOrder);
        // The authored line names its starting node and ends at the node that declares it. That
        // end node keeps the reference, and its isMain picks the line's look.
        const LevelMapLayoutNode& from = layout.nodes[layout.IndexOf(*authored.line)];
        line->SetPosition({from.position.x, from.position.y, 0},
                          {authored.position.x, authored.position.y, 0});
        nodes[i]->connectedLine = line;
    }

    GameObject* markerObject = GameObject::Create("mapPlayer");
    auto* marker = markerObject->AddComponent<LevelMapPlayer>();
    // The sprite and its vibrator sit on a child, apart from the marker object whose transform the
    // manager receives as playerTF. At z -1 the sprite is nearer to the camera than the nodes.
    GameObject* markerSprite = Child("sprite", markerObject, {0, 0, -1});
    auto* markerLook = markerSprite->AddComponent<engine::SpriteRenderer>();
    markerLook->size = {4, 4};
    markerLook->color = engine::Color(1, 0.45f, 0.55f, 1);
    markerLook->sortingOrder = kMarkerOrder;
    auto* vibrator = markerSprite->AddComponent<Vibrator>();
    vibrator->_x = true;
    vibrator->shakeAmount = 1.0f;
    marker->input = mapInput;
    marker->vibrator = vibrator;
    marker->mainSpriteRenderer = markerLook;
    marker->levelMapManager = manager;

    manager->setting = std::move(setting);
    manager->nodeParent = parent->transform();
    // With no first node named in the layout, the manager's own firstNode is left as it was.
    if (!layout.firstNode.empty())
        manager->firstNode = nodes[layout.IndexOf(layout.firstNode)];
    manager->mapPlayer = marker;
    manager->mapSize = layout.mapSize;
    manager->camAgent = agent->transform();
    manager->playerTF = markerObject->transform();
    manager->scrollCam = scrollCam;

    MakeMenu(manager);
}

LevelMapScene::Scan LevelMapScene::ScanContent() {
    Scan scan;
    std::set<std::string> taken;
    for (const std::string& path : engine::Resources::Paths<LevelMapSetting>(LevelMapSetting::kFolder)) {
        auto setting = engine::Resources::Load<LevelMapSetting>(path);
        // The order of these tests matters: the setting and its scene name are checked before they
        // are read, and insert comes last. A name is taken before its layout is read, so a second
        // setting with the same scene is skipped even if the first layout fails, and the error is
        // listed once.
        if (!setting || !setting->mapScene || setting->mapScene->empty() ||
            !taken.insert(*setting->mapScene).second)
            continue;
        std::string error;
        auto layout = LevelMapLayout::ReadFile(LevelMapLayout::FileOf(*setting->mapScene), error);
        if (!layout) {
            scan.errors.push_back(error);
            continue;
        }
        // Keeps the setting's path and not the loaded setting; Register's builder loads it again
        // when the scene is built.
        scan.maps.push_back({*setting->mapScene, std::move(*layout), path});
    }
    return scan;
}

void LevelMapScene::Register(const Source& source) {
    // The builder captures the source by value, so the caller's scan may be gone by the time the
    // scene is built.
    engine::SceneManager::Register(source.name, kSceneFolder, [source](engine::Scene& scene) {
        Build(scene, source.layout, engine::Resources::Load<LevelMapSetting>(source.settingPath));
    });
}

void LevelMapScene::RegisterChecks() {
    engine::ContentCheck::Register("maps", [](engine::ContentReport& report) { CheckContent(report); });
}

// Unlike ScanContent, this reports a setting without a scene name and does not skip repeated
// names, so a layout shared by two settings is checked against both.
void LevelMapScene::CheckContent(engine::ContentReport& report) {
    for (const std::string& path : engine::Resources::Paths<LevelMapSetting>(LevelMapSetting::kFolder)) {
        auto setting = engine::Resources::Load<LevelMapSetting>(path);
        if (!setting)
            continue;
        if (!setting->mapScene || setting->mapScene->empty()) {
            report.AddProblem(path, "mapScene", "the map setting names no map scene");
            continue;
        }
        const std::string file = LevelMapLayout::FileOf(*setting->mapScene).string();
        std::string error;
        auto layout = LevelMapLayout::ReadFile(file, error);
        if (!layout) {
            // "FILE: ITEM: reason" from the reader.
            const std::string rest = error.substr(std::min(error.size(), file.size() + 2));
            // Splits at the first separator, so later ones stay in the reason. For file "a.json",
            // the error "a.json: node x: bad link" loses its first 6 + 2 characters and gives item
            // "node x" and reason "bad link". The min above keeps substr in range when the error
            // is shorter than the prefix.
            const size_t split = rest.find(": ");
            if (split == std::string::npos)
                report.AddProblem(file, "(file)", rest);
            else
                report.AddProblem(file, rest.substr(0, split), rest.substr(split + 2));
            continue;
        }
        for (const LevelMapLayout::Problem& problem : layout->Check(*setting))
            report.AddProblem(file, problem.item, problem.reason);
    }
}
