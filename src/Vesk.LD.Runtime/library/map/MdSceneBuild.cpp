/*
 * Builds the map designer's objects under one root and wires them to what the level editor scene
 * already has. The controller comes first and takes over the tool's references; the board,
 * renderer, node parent and update loop follow as its children and are handed to it. The order
 * matters, because the loop copies the camera manager from the controller. The tool bar and the
 * browse panels come from the screens and are only connected here. Renderer and loop are switched
 * off separately from the root, so that activating the root does not start them.
 */
#include "Vesk.LD.Runtime/library/map/MdSceneBuild.h"

#include "Vesk.LD.Runtime/editor/LdEditorScene.h"
#include "Vesk.LD.Runtime/editor/menu/UnitEditMenu.h"
#include "Vesk.LD.Runtime/editor/ui/LdScreens.h"
#include "Vesk.LD.Runtime/editor/ui/LdUiManager.h"
#include "Vesk.LD.Runtime/library/LevelCreator.h"
#include "Vesk.LD.Runtime/library/browse/LevelCartridgePanel.h"
#include "Vesk.LD.Runtime/library/browse/LevelListPanel.h"
#include "Vesk.LD.Runtime/library/map/LevelTestUnitSettings.h"
#include "Vesk.LD.Runtime/library/map/MapRenderer.h"
#include "Vesk.LD.Runtime/library/map/MdBoard.h"
#include "Vesk.LD.Runtime/library/map/MdToolBarUi.h"
#include "Vesk.LD.Runtime/library/map/MdToolControl.h"
#include "Vesk.LD.Runtime/library/map/MdToolUpdateLoop.h"
#include "Vesk.LD.Runtime/model/LdCursor.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/WorldGrid.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/LdInputManager.h"

using engine::GameObject;

namespace {

constexpr float kButtonWidth = 118;
constexpr float kButtonHeight = 34;
// The width of 118 plus a gap of 4.
constexpr float kButtonPitch = 122;

// The bar along the bottom of the screen, its buttons left to right.
void BuildToolBar(MdToolBarUi& bar) {
    GameObject* object = bar.gameObject();
    auto* rect = object->GetComponent<engine::ui::RectTransform>();
    if (!rect)
        rect = object->AddComponent<engine::ui::RectTransform>();
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->pivot = {0, 0};
    rect->anchoredPosition = {8, 8};
    // Wide enough for the ten entries below, 1220 in all; another entry needs a larger factor
    // here.
    rect->sizeDelta = {kButtonPitch * 10, kButtonHeight};
    // Clicks go through this reference and do nothing when it yields null, instead of holding a
    // plain pointer to the bar.
    const engine::Ref<MdToolBarUi> ref(&bar);
    // Ties a button to a bar method and, for the switches, to the bar field that keeps its text. A
    // null field means that the label is fixed.
    struct Entry {
        const char* name;
        const char* label;
        void (MdToolBarUi::*action)();
        engine::Ref<engine::ui::Text> MdToolBarUi::*labelField;
    };
    // The order here is the order on screen. The switches start with an empty label because
    // UpdateLabels writes their text through the stored field.
    const Entry entries[] = {
        {"Exit", "Exit", &MdToolBarUi::TryExitEdit, nullptr},
        {"Save", "Save", &MdToolBarUi::Save, nullptr},
        {"Reorder", "Reorder", &MdToolBarUi::ReorderLevel, nullptr},
        {"Snapshot All", "Snapshot All", &MdToolBarUi::SnapshotAllLevels, nullptr},
        {"Map Key", "Map Key", &MdToolBarUi::EditMapKey, nullptr},
        {"Clear Dirty", "Clear Dirty", &MdToolBarUi::ClearDirtyLevelList, nullptr},
        {"Node Show", "", &MdToolBarUi::SwitchNodeShow, &MdToolBarUi::switchNodeShowButtonLabel},
        {"Camera Show", "", &MdToolBarUi::SwitchCameraBoundShow, &MdToolBarUi::cameraBoundShowButtonLabel},
        {"Notes Show", "", &MdToolBarUi::SwitchNotesShow, &MdToolBarUi::notesShowButtonLabel},
        {"Continuous Play", "", &MdToolBarUi::SwitchContiniusPlay, &MdToolBarUi::continiousPlayButtonLabel},
    };
    int slot = 0;
    for (const Entry& entry : entries) {
        // Copied out because the click handler lives longer than this local table.
        const auto action = entry.action;
        GameObject* button = BuildLdButton(object, entry.name, entry.label, [ref, action] {
            if (MdToolBarUi* target = ref.Get())
                (target->*action)();
        });
        auto* place = button->GetComponent<engine::ui::RectTransform>();
        place->anchorMin = place->anchorMax = {0, 0};
        place->pivot = {0, 0};
        // Slot 3, the fourth button, starts at 3 * 122 = 366.
        place->anchoredPosition = {slot * kButtonPitch, 0};
        place->sizeDelta = {kButtonWidth, kButtonHeight};
        // Without a "Label" child the field stays unset, and the bar skips that text when it
        // updates its labels.
        if (entry.labelField)
            if (engine::Transform* label = button->transform()->Find("Label"))
                bar.*entry.labelField = label->GetComponent<engine::ui::Text>();
        ++slot;
    }
}

} // namespace

// Expects the editor scene and the screens to be built already. The tool, tool bar, list panel and
// cart panel may each be missing; their wiring is then left out.
MdToolControl* BuildMapDesigner(LdEditorScene& editor, const LdScreens& screens, LevelListPanel* listPanel) {
    GameObject* root = GameObject::Create("Map Designer");
    auto* control = root->AddComponent<MdToolControl>();
    LdToolControl* tool = editor.tool.Get();
    if (tool) {
        control->creator = tool->creator;
        control->uiManager = tool->uiManager;
        control->ldCameraManager = tool->ldCameraManager;
    }
    // Covers both a missing tool and a tool without a UI manager.
    if (!control->uiManager)
        control->uiManager = screens.uiManager;
    control->cameraAgent = editor.cameraAgent;

    auto* board = GameObject::Create("Md Board", root->transform())->AddComponent<MdBoard>();
    control->board = board;
    auto* renderer = GameObject::Create("Map Renderer", root->transform())->AddComponent<MapRenderer>();
    control->mapRenderer = renderer;
    // MdToolControl switches it on once a map's units have been handed to it.
    renderer->gameObject()->SetActive(false);
    GameObject* spawn = GameObject::Create("Md Spawn Node", root->transform());
    // Parent of the unit objects; leaving a map destroys all its children, so nothing else should
    // be put under it.
    control->mdSpawnNode = spawn->transform();
    GameObject* loopObject = GameObject::Create("Md Update Loop", root->transform());
    auto* loop = loopObject->AddComponent<MdToolUpdateLoop>();
    loop->toolControl = control;
    // Has to follow the block that fills the controller from the tool, or the loop would get an
    // empty camera reference.
    loop->ldCameraManager = control->ldCameraManager;
    loop->worldGrid = editor.worldGrid;
    loop->input = editor.input;
    loop->cursor = editor.cursor;
    loop->editMenu = GameObject::FindObjectOfType<UnitEditMenu>(true);
    control->mdToolUpdateLoop = loop;
    loopObject->SetActive(false);
    if (MdToolBarUi* bar = screens.mdToolBar.Get()) {
        bar->tool = control;
        bar->editMenu = GameObject::FindObjectOfType<UnitEditMenu>(true);
        BuildToolBar(*bar);
    }
    control->levelTestUnitSettings = LevelTestUnitSettings::ReadFromDisk();

    // The link back: the level library reaches the map designer through this field.
    if (LevelCreator* library = control->creator.Get())
        library->mdTool = control;
    // The browse screen's map button, shown for carts.
    if (listPanel)
        if (GameObject* button = listPanel->mapEditButton.Get())
            if (auto* click = button->GetComponent<engine::ui::Button>()) {
                // The handler keeps its own copy of the reference and asks it again at each click.
                const engine::Ref<LevelCreator> library = control->creator;
                click->onClick.Add([library] {
                    if (LevelCreator* target = library.Get())
                        target->OpenMapView();
                });
            }
    // The browse screen's panels give way to the board while a map is open.
    if (listPanel)
        control->disableOnEditBegin.emplace_back(listPanel->gameObject());
    // The panel's parent is taken, so everything under that parent is hidden with it.
    if (LevelCartridgePanel* cart = screens.cartPanel.Get())
        if (engine::Transform* browse = cart->transform()->parent())
            control->disableOnEditBegin.emplace_back(browse->gameObject());
    // Switched off last, after all the wiring; the caller gets a complete but sleeping designer.
    root->SetActive(false);
    return control;
}
