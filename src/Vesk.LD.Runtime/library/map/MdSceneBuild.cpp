#include "Vesk.LD.Runtime/library/map/MdSceneBuild.h"

#include "Vesk.LD.Runtime/editor/LdEditorScene.h"
#include "Vesk.LD.Runtime/editor/ui/LdScreens.h"
#include "Vesk.LD.Runtime/editor/ui/LdUiManager.h"
#include "Vesk.LD.Runtime/library/browse/LevelCartridgePanel.h"
#include "Vesk.LD.Runtime/library/browse/LevelListPanel.h"
#include "Vesk.LD.Runtime/library/map/LevelTestUnitSettings.h"
#include "Vesk.LD.Runtime/library/map/MapRenderer.h"
#include "Vesk.LD.Runtime/library/map/MdBoard.h"
#include "Vesk.LD.Runtime/library/map/MdToolBarUi.h"
#include "Vesk.LD.Runtime/library/map/MdToolControl.h"
#include "Vesk.LD.Runtime/library/map/MdToolUpdateLoop.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

using engine::GameObject;

MdToolControl* BuildMapDesigner(LdEditorScene& editor, const LdScreens& screens, LevelListPanel* listPanel) {
    GameObject* root = GameObject::Create("Map Designer");
    auto* control = root->AddComponent<MdToolControl>();
    LdToolControl* tool = editor.tool.Get();
    if (tool) {
        control->creator = tool->creator;
        control->uiManager = tool->uiManager;
        control->ldCameraManager = tool->ldCameraManager;
    }
    if (!control->uiManager)
        control->uiManager = screens.uiManager;
    control->cameraAgent = editor.cameraAgent;

    auto* board = GameObject::Create("Md Board", root->transform())->AddComponent<MdBoard>();
    control->board = board;
    auto* renderer = GameObject::Create("Map Renderer", root->transform())->AddComponent<MapRenderer>();
    control->mapRenderer = renderer;
    renderer->gameObject()->SetActive(false);
    GameObject* spawn = GameObject::Create("Md Spawn Node", root->transform());
    control->mdSpawnNode = spawn->transform();
    auto* loop = GameObject::Create("Md Update Loop", root->transform())->AddComponent<MdToolUpdateLoop>();
    loop->toolControl = control;
    control->mdToolUpdateLoop = loop;
    control->levelTestUnitSettings = LevelTestUnitSettings::ReadFromDisk();

    // The browse screen's panels give way to the board while a map is open.
    if (listPanel)
        control->disableOnEditBegin.emplace_back(listPanel->gameObject());
    if (LevelCartridgePanel* cart = screens.cartPanel.Get())
        if (engine::Transform* browse = cart->transform()->parent())
            control->disableOnEditBegin.emplace_back(browse->gameObject());
    return control;
}
