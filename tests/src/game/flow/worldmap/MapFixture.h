#pragma once
// Shared by the world-map tests: a map scene built by the map builder from a layout written in the
// test, over a world setting installed in place of the shipped ones, with the events of the map
// recorded by frame and scripted keys.

#include "../../services/ProgressFixture.h"
#include "Drumel.Common/GameEvent.h"
#include "Drumel.Common/GameLauncher.h"
#include "engine/core/Time.h"
#include "engine/events/BusObserver.h"
#include "engine/input/ScriptedInputBackend.h"
#include "game/flow/worldmap/LevelMapLayout.h"
#include "game/flow/worldmap/LevelMapManager.h"
#include "game/flow/worldmap/LevelMapNode.h"
#include "game/flow/worldmap/LevelMapPlayer.h"
#include "game/flow/worldmap/LevelMapScene.h"

#include <memory>
#include <string>
#include <vector>

namespace maptest {

inline LevelMapLayoutNode Level(const std::string& name, engine::Vector2 position,
                                std::vector<std::string> links, bool isMain = true) {
    LevelMapLayoutNode node;
    node.id = name;
    node.levelName = name;
    node.position = position;
    node.links = std::move(links);
    node.isMain = isMain;
    return node;
}

inline LevelMapLayoutNode Waypoint(const std::string& id, engine::Vector2 position,
                                   std::vector<std::string> links) {
    LevelMapLayoutNode node;
    node.id = id;
    node.position = position;
    node.links = std::move(links);
    node.isEmpty = true;
    return node;
}

inline LevelMapLayout Layout(std::vector<LevelMapLayoutNode> nodes, const std::string& first = "L01",
                             float height = 180) {
    LevelMapLayout layout;
    layout.world = "W01";
    layout.mapSize = {100, height};
    layout.firstNode = first;
    layout.nodes = std::move(nodes);
    return layout;
}

// One event seen on the bus: its frame, name and the quoted name of its first argument.
struct Seen {
    int64_t frame;
    std::string event;
    std::string argument;
    bool operator==(const Seen&) const = default;
};

class MapTest : public progresstest::ProgressTest {
public:
    void SetUp() override {
        ProgressTest::SetUp();
        script = std::make_unique<engine::input::ScriptedInputBackend>();
        InstallWorld(progresstest::World("W01", "W02",
                                         {progresstest::Node("L01", true, "L02", {"L02"}),
                                          progresstest::Node("L02", true, "L03", {"L03", "B01"}, true),
                                          progresstest::Node("B01", false, "L03", {"L03"}),
                                          progresstest::Node("L03", true, "")}));
        observer_ = engine::BusObserver::Add([this](engine::EventKey key, const engine::EventArgs& args) {
            const std::string name(key.type->NameOf(key.value));
            if (name.find("LevelMap") == std::string::npos)
                return;
            events.push_back({engine::Time::frameCount(), name,
                              args.size() ? engine::BusObserver::FormatArg(args[0]) : std::string()});
        });
    }
    void TearDown() override {
        engine::BusObserver::Remove(observer_);
        script.reset();
        ProgressTest::TearDown();
    }

    void InstallWorld(std::shared_ptr<LevelMapSetting> setting) {
        world = setting;
        progresstest::InstallWorlds({{"W01", setting}});
    }

    // Builds and starts the map (its first frame runs).
    LevelMapManager* Open(const LevelMapLayout& layout) {
        auto setting = world;
        const std::string name = "Map " + std::to_string(++opened_);
        RegisterScene(
            name, [layout, setting](engine::Scene& scene) { LevelMapScene::Build(scene, layout, setting); });
        scene_ = LoadSceneNow(name);
        StepFrames(1);
        manager = engine::GameObject::FindObjectOfType<LevelMapManager>();
        marker = engine::GameObject::FindObjectOfType<LevelMapPlayer>();
        return manager;
    }
    // Removes the map's objects, so that a table test can open the next.
    void Close() {
        if (scene_)
            for (engine::GameObject* root : scene_->GetRootGameObjects())
                engine::Object::DestroyImmediate(root);
        scene_ = nullptr;
        manager = nullptr;
        marker = nullptr;
        events.clear();
    }
    // The node of that layout index (empty nodes have no name).
    LevelMapNode* At(int index) const {
        return manager->nodeParent->GetChild(index)->gameObject()->GetComponent<LevelMapNode>();
    }
    LevelMapNode* Named(const std::string& name) const { return manager->GetLevelMapNode(name); }

    // The slot's record of W01 as the tests want it before the map opens.
    void Record(const std::string& level, bool unlock, bool played = false, bool finished = false,
                int hidden = -1) {
        GameProgress::SetCurrentWorld("W01");
        LevelMapNodeData* node = GameProgress::LoadedMapData()->GetNodeData(level);
        node->isUnlock = unlock;
        node->isPlayed = played;
        node->isFinished = finished;
        if (hidden >= 0)
            node->hiddenState = hidden;
        GameProgress::LoadedMapData()->Save();
    }
    void Current(const std::string& level) {
        GameProgress::SetCurrentWorld("W01");
        GameProgress::LoadedMapData()->currentLevel = level;
        GameProgress::LoadedMapData()->Save();
    }

    // A press of the key in the given frame and its release in the next.
    void Tap(int64_t frame, const char* key) {
        script->Key(frame, key, true);
        script->Key(frame + 1, key, false);
    }

    std::vector<Seen> EventsNamed(const std::string& name) const {
        std::vector<Seen> out;
        for (const Seen& seen : events)
            if (seen.event == name)
                out.push_back(seen);
        return out;
    }

    std::shared_ptr<LevelMapSetting> world;
    LevelMapManager* manager = nullptr;
    LevelMapPlayer* marker = nullptr;
    std::unique_ptr<engine::input::ScriptedInputBackend> script;
    std::vector<Seen> events;

private:
    int observer_ = 0;
    int opened_ = 0;
    engine::Scene* scene_ = nullptr;
};

} // namespace maptest
