/*
 * Sets up a world map from its saved record and then scrolls it. Start publishes the world key,
 * shows the record on the nodes, puts the marker on the current level or the first node and turns
 * the camera agent to it. Drags, the scroll axis and the marker's moves go through LookAt, which
 * keeps the agent within camPosYRange. When LevelMapPlayer sends EnterLevelMapNode, the level or
 * the node's own scene is loaded.
 */
#include "game/flow/worldmap/LevelMapManager.h"

#include "Drumel.Common/GameEnums.h"
#include "Drumel.Common/GameEvent.h"
#include "Drumel.Common/GameLauncher.h"
#include "Drumel.Common/LoadingManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/characters/ZuriInputManager.h"
#include "game/flow/worldmap/LevelMapNode.h"
#include "game/flow/worldmap/LevelMapPlayer.h"
#include "game/services/GameProgress.h"
#include "game/services/LevelMapData.h"
#include "game/services/LevelMapSetting.h"
#include "game/services/ZuriSoundManager.h"

#include <set>
#include <vector>

const engine::ListenerTable& LevelMapManager::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&LevelMapManager::OnEnterLevelMapNode>("OnEnterLevelMapNode",
                                                          {GameEvent::EnterLevelMapNode}),
    };
    return table;
}

void LevelMapManager::Start() {
    // Scripted runs see the map's scrolling through the camera agent's position.
    if (engine::PlayTrace::IsOpen())
        if (engine::Transform* agent = camAgent.Get())
            engine::PlayTrace::TrackPosition("camAgent", agent->gameObject());
    // The map hangs down from y = 0 and the camera sees 90 units, so its centre stays 45 from
    // either end. A map 200 high gives the range -155 to -45; one of exactly 90 gives -45 twice
    // and does not scroll.
    camPosYRange = {MAP_SIZE_Y * 0.5f - mapSize.y, -MAP_SIZE_Y * 0.5f};
    GameLauncher::GameMode = GameMode::LevelMap;
    input = ZuriInputManager::GetInstance();
    const std::string worldKey = setting ? setting->worldKey : std::string();
    GameProgress::SetCurrentWorld(worldKey);
    ZuriSoundManager::PlayInGameBGM(worldKey);
    LevelMapData* record = GameProgress::LoadedMapData();
    // Level names are unique just within a world, so a record of another world could match the
    // wrong nodes; its key must equal this map's.
    if (record && record->worldKey == worldKey)
        ShowRecord(*record);
    else
        // An unknown world or a slot that did not load: the nodes keep their authored looks.
        engine::Log::Error(
            "Level map \"{}\": no saved record of the world; the nodes keep their authored looks", worldKey);

    // With no current level the empty name finds no node, and the marker falls back to firstNode.
    LevelMapNode* node = GetLevelMapNode(GameProgress::CurrentLevel().value_or(""));
    if (!node)
        node = firstNode.Get();
    if (!node) {
        engine::Log::Error(
            "Level map \"{}\": neither the current level nor a first node to place the marker on", worldKey);
        return;
    }
    if (LevelMapPlayer* marker = mapPlayer.Get())
        marker->SetToNode(node);
    LookAt(node->transform()->position());
}

// The reveal has to come first, because UpdateByData asks the record whether a locked branch is to
// be shown. The record is saved once, after the forced unlocks have been written into it too.
void LevelMapManager::ShowRecord(LevelMapData& record) {
    RevealBranches(record);
    if (engine::Transform* parent = nodeParent.Get())
        for (int i = 0; i < parent->childCount(); ++i) {
            engine::GameObject* child = parent->GetChild(i)->gameObject();
            auto* node = child->GetComponent<LevelMapNode>();
            if (!node)
                continue;
            // SetEmptyNode leaves waypoints without a name, so they get no record and UpdateByData
            // leaves them as authored.
            LevelMapNodeData* data = child->name.empty() ? nullptr : record.GetNodeData(child->name);
            if (node->forceUnlock && data)
                data->isUnlock = true;
            node->UpdateByData(data);
        }
    record.Save();
}

// Starts from each unlocked branch and marks the locked nodes behind it as shown, without
// unlocking them. If unlocked A leads to B, B to C and C back to B, the walk marks B, C and B
// again, then stops because B is already in `followed`.
void LevelMapManager::RevealBranches(LevelMapData& record) const {
    if (!setting || !setting->nodeSettings)
        return;
    // A node setting is followed once: a ring of locked followers in a setting ends there.
    std::set<std::string> followed;
    std::vector<std::string> pending;
    auto revealFrom = [&](const LevelMapNodeSetting& start) {
        // Depth first: followers pushed in reverse, so the first is revealed first.
        for (auto it = start.unlockNodeNames.rbegin(); it != start.unlockNodeNames.rend(); ++it)
            pending.push_back(*it);
        while (!pending.empty()) {
            const std::string name = pending.back();
            pending.pop_back();
            LevelMapNodeData* data = record.GetNodeData(name);
            // An unlocked follower ends this path; if it is a branch with a setting, the loop
            // below starts from it in its own turn.
            if (!data || data->isUnlock)
                continue;
            data->ForceShowNode();
            const LevelMapNodeSetting* next = setting->GetNode(name);
            if (!next || !followed.insert(name).second)
                continue;
            for (auto it = next->unlockNodeNames.rbegin(); it != next->unlockNodeNames.rend(); ++it)
                pending.push_back(*it);
        }
    };
    for (const LevelMapNodeSetting& node : *setting->nodeSettings) {
        if (node.isMain)
            continue;
        if (const LevelMapNodeData* data = record.GetNodeData(node.name); data && data->isUnlock)
            revealFrom(node);
    }
}

// Compares object names, which OnMainLabelChanged keeps equal to levelName. The first child with
// the name ends the search.
LevelMapNode* LevelMapManager::GetLevelMapNode(const std::string& levelName) const {
    engine::Transform* parent = nodeParent.Get();
    if (!parent || levelName.empty())
        return nullptr;
    for (int i = 0; i < parent->childCount(); ++i) {
        engine::GameObject* child = parent->GetChild(i)->gameObject();
        if (child->name == levelName)
            return child->GetComponent<LevelMapNode>();
    }
    return nullptr;
}

// For a map 60 high the range is -15 to -45: a height of -30 is first raised to -15 and then
// lowered to -45, so every height ends at -45 and the map stands still.
float LevelMapManager::ClampHeight(float y, engine::Vector2 range) {
    if (y < range.x)
        y = range.x;
    if (y > range.y)
        y = range.y;
    return y;
}

// The map scrolls vertically: the agent keeps its x, and the sideways part of a drag is dropped
// here.
void LevelMapManager::LookAt(engine::Vector3 position) {
    engine::Transform* agent = camAgent.Get();
    if (!agent)
        return;
    agent->SetPosition({agent->position().x, ClampHeight(position.y, camPosYRange), 0});
}

void LevelMapManager::LookAtPlayer() {
    if (LevelMapPlayer* marker = mapPlayer.Get())
        LookAt(marker->transform()->position());
}

engine::Vector3 LevelMapManager::ScreenPointToWorldPos(engine::Vector3 screenPoint) const {
    engine::Camera* camera = engine::Camera::main();
    if (!camera)
        return engine::Vector3::zero();
    const engine::Ray ray = camera->ScreenPointToRay(screenPoint);
    float distance = 0;
    if (!gridPlane.Raycast(ray, distance))
        return engine::Vector3::zero();
    return ray.GetPoint(distance);
}

// A positive axis moves the camera down: 0.1 times -10 is one unit lower.
void LevelMapManager::Update() {
    Scroll();
    if (ZuriInputManager* reader = input.Get())
        if (const float axis = reader->ZoomAxis(); axis != 0)
            if (engine::Transform* agent = camAgent.Get())
                LookAt(agent->position() + engine::Vector3{0, axis * -SCROLL_SPEED, 0});
}

// The press remembers the world point under the pointer, and the drag moves the camera by the
// distance from the present point back to it. If -50 was grabbed and the pointer is now over -53,
// the camera goes up by 3.
void LevelMapManager::Scroll() {
    const engine::PrimaryPointer pointer = engine::Input::primaryPointer();
    const engine::Vector3 at{pointer.position.x, pointer.position.y, 0};
    if (pointer.down) {
        inputStartPos = ScreenPointToWorldPos(at);
        if (engine::GameObject* shown = scrollCam.Get())
            shown->SetActive(true);
        // Cleared at the next press, not at release: the click sent when a drag ends over a node
        // must still find it set, so that LevelMapPlayer ignores it.
        isScrolling = false;
    } else if (pointer.held) {
        const engine::Vector3 delta = inputStartPos - ScreenPointToWorldPos(at);
        // The threshold is compared with a squared length, so 0.1 means about 0.32 world units.
        if (delta.sqrMagnitude() > kDragThreshold) {
            isScrolling = true;
            if (engine::Transform* agent = camAgent.Get())
                LookAt(agent->position() + delta);
        }
    }
    if (pointer.up)
        if (engine::GameObject* shown = scrollCam.Get())
            shown->SetActive(false);
}

void LevelMapManager::OnEnterLevelMapNode(LevelMapNode* node) {
    if (!node)
        return;
    if (!node->useDirectScene) {
        GameProgress::PlayLevel(node->levelName);
        return;
    }
    // Checked before the load, so a node that names no scene also leaves the current level as it
    // was, and `scene` is not read while empty.
    if (!node->scenePathNotEmpty()) {
        engine::Log::Error("Level map: the node \"{}\" plays its own scene but names none", node->levelName);
        return;
    }
    LoadingManager::LoadScene(*node->scene, false);
    GameProgress::SetCurrentLevel(node->levelName);
}

void LevelMapManager::CreateMapSetting() {
    if (engine::Scene* scene = engine::SceneManager::GetActiveScene())
        if (auto made = LevelMapSetting::Create(scene->name))
            setting = made;
}
