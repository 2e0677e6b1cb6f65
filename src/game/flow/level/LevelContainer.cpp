#include "game/flow/level/LevelContainer.h"

#include "Drumel.Common/GameEnums.h"
#include "Drumel.Common/GameLauncher.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/LdDataControl.h"
#include "Vesk.LD.Runtime/model/LdDataManager.h"
#include "Vesk.LD.Runtime/model/LdDecorator.h"
#include "Vesk.LD.Runtime/model/LdEditFlowControl.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/LevelData.h"
#include "Vesk.LD.Runtime/model/LevelFolderData.h"
#include "Vesk.LD.Runtime/model/TileThemeControl.h"
#include "Vesk.LD.Runtime/model/TileThemeManager.h"
#include "Vesk.LD.Runtime/model/TilesThemeSetting.h"
#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "Vesk.LD.Runtime/model/VeskEditorProgressBar.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/CompositeCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/TileMap.h"
#include "game/gadgets/LevelCustomizer.h"

#include <algorithm>

void LevelContainer::Load() {
    GameUtil::Run(Load(folderShortPath, levelName, true));
}

engine::Task<void> LevelContainer::LoadAsync() {
    co_await Load(folderShortPath, levelName, false);
}

engine::Task<void> LevelContainer::Load(std::string folder, std::string name, bool showProgressBar) {
    if (!LoadNow(folder, name, showProgressBar))
        co_return;
    co_await GameUtil::TaskDelay(this, kSettleDelay);
    Finish(showProgressBar);
}

bool LevelContainer::LoadNow(const std::string& folder, const std::string& name, bool showProgressBar) {
    if (!LdDataManager::IsLevelDataExist(folder, name)) {
        engine::Log::Error("Level not Found!");
        return false;
    }
    // Read before anything is cleared: a level that exists but cannot be read keeps the scene as it
    // was (the reader names the reason).
    std::shared_ptr<LevelData> level;
    try {
        level = LdDataManager::GetLevelData(folder, name);
    } catch (const std::exception& error) {
        engine::Log::Error("The level \"{}\" of \"{}\" cannot be read: {}", name, folder, error.what());
    }
    if (!level)
        return false;

    Build(level, showProgressBar);
    return true;
}

void LevelContainer::Build(const std::shared_ptr<LevelData>& level, bool showProgressBar) {
    Clear();
    GameLauncher::GameMode = GameMode::UeLoadLevel;
    if (showProgressBar)
        VeskEditorProgressBar::Clear();
    LdToolControl* tool = ldTool ? ldTool.Get() : engine::GameObject::FindObjectOfType<LdToolControl>();
    ldTool = tool;
    if (!dataControl)
        dataControl = GetComponentInChildren<LdDataControl>(true);
    TilesThemeSetting::InitSingleton();
    UnitSettings::InitSingleton();

    engine::Transform* levelRoot = root ? root.Get() : transform();
    LayerGridManager* layers = GameUtil::GetOrAddComponent<LayerGridManager>(levelRoot->gameObject());
    layers->gridSizePerSector = kGridSizePerSector;
    layerManager = layers;

    TileThemeControl* tiles = tool ? tool->tileThemeControl.Get() : nullptr;
    TileThemeManager* themes = tiles ? tiles->manager.Get() : nullptr;
    if (!mainTilemap && themes)
        if (engine::TileMap* map = themes->SpawnTileMap()) {
            map->transform()->SetParent(levelRoot, false);
            // Walls collide through their own colliders; the map's would double them.
            engine::GameObject* object = map->gameObject();
            if (auto* composite = object->GetComponent<engine::phys2d::CompositeCollider2D>())
                engine::DestroyImmediate(composite);
            if (auto* body = object->GetComponent<engine::phys2d::Rigidbody2D>())
                engine::DestroyImmediate(body);
            mainTilemap = map;
        }
    if (themes)
        themes->tilemap = mainTilemap;
    if (tool) {
        layers->tool = tool;
        tool->layerManager = layers;
    }

    layers->ClearData();
    if (level->themeKey)
        TileThemeManager::LoadThemeKey(*level->themeKey);
    LevelData::LoadedVersion = level->versionNumber;
    if (LdDataControl* data = dataControl.Get()) {
        if (tool)
            tool->authoringLoad = true;
        data->LoadDataFromContainer(level, showProgressBar);
        if (tool)
            tool->authoringLoad = false;
    }
    if (!levelCustomizer)
        levelCustomizer = engine::GameObject::FindObjectOfType<LevelCustomizer>();
    if (LevelCustomizer* customizer = levelCustomizer.Get(); customizer && level->themeKey)
        customizer->SetBGColor(*level->themeKey);
}

void LevelContainer::LoadAtOnce(const std::shared_ptr<LevelData>& level) {
    if (!level)
        return;
    Build(level, false);
    Finish(false);
}

void LevelContainer::Finish(bool showProgressBar) {
    LdToolControl* tool = ldTool.Get();
    if (tool) {
        if (LdDecorator* decorator = tool->decorator.Get())
            decorator->Process();
        tool->SetAllUnitsContainerMode();
        if (TileThemeControl* tiles = tool->tileThemeControl.Get())
            tiles->SetPlayMode(true);
        if (LdEditFlowControl* flow = tool->editFlowControl.Get(); flow && layerManager)
            flow->OnPlayLevelPostProcess(*layerManager);
        tool->MarkAllUnitsDirty();
    }
    for (const auto& event : postLoadEvents)
        if (event)
            event();
    if (showProgressBar)
        VeskEditorProgressBar::Clear();
}

void LevelContainer::Clear() {
    if (engine::TileMap* map = mainTilemap.Get()) {
        map->ClearAllTiles();
        engine::DestroyImmediate(map->gameObject());
        mainTilemap = nullptr;
    }
    if (engine::Transform* levelRoot = root.Get()) {
        std::vector<engine::GameObject*> children;
        for (int i = 0; i < levelRoot->childCount(); ++i)
            children.push_back(levelRoot->GetChild(i)->gameObject());
        for (engine::GameObject* child : children)
            engine::DestroyImmediate(child);
    }
    if (LayerGridManager* layers = layerManager.Get())
        layers->ClearData();
}

void LevelContainer::TryReadData() {
    LdDataManager::ReadFolderData(folderShortPath);
}

std::vector<std::string> LevelContainer::GetLevelDropdown() {
    TryReadData();
    if (!LdDataManager::openedFolder)
        return {};
    return LdDataManager::openedFolder->LevelNameList();
}

void LevelContainer::Step(int offset, bool toLast) {
    const std::vector<std::string> names = GetLevelDropdown();
    // An empty list has no position to step to: the choice stays.
    if (names.empty())
        return;
    const auto found = std::find(names.begin(), names.end(), levelName);
    const int index = found == names.end() ? -1 : static_cast<int>(found - names.begin());
    int next = toLast ? static_cast<int>(names.size()) - 1 : index + offset;
    next = std::clamp(next, 0, static_cast<int>(names.size()) - 1);
    if (index < 0 && !toLast)
        next = 0;
    levelName = names[static_cast<size_t>(next)];
    OnLevelNameChanged();
}

void LevelContainer::SetPreviousOne() {
    Step(-1, false);
}

void LevelContainer::SetNextOne() {
    Step(1, false);
}

void LevelContainer::SetLastOne() {
    Step(0, true);
}

void LevelContainer::OnLevelNameChanged() {
    preview = LdDataManager::GetLevelThumbnail(folderShortPath, levelName);
}
