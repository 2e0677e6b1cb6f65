#pragma once
// The controller of one world's map screen: at start it reads the world's saved record, reveals the
// locked rest of every entered branch, shows each node by its record, stores the marks in the slot's
// cached file and places the marker; every frame it scrolls the map by pointer drags and the scroll
// axis; it plays the level of the node the marker enters.

#include "engine/core/Object.h"
#include "engine/events/EventListener.h"
#include "engine/math/Plane.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <memory>
#include <string>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class LevelMapData;
class LevelMapNode;
class LevelMapPlayer;
class LevelMapSetting;
class ZuriInputManager;

class LevelMapManager : public engine::EventListener {
public:
    static constexpr float MAP_SIZE_Y = 90;
    static constexpr float SCROLL_SPEED = 10;
    static constexpr float kDragThreshold = 0.1f;

    std::shared_ptr<LevelMapSetting> setting;
    engine::Ref<engine::Transform> nodeParent;
    engine::Ref<LevelMapNode> firstNode;
    engine::Ref<LevelMapPlayer> mapPlayer;
    engine::Vector2 mapSize{0, MAP_SIZE_Y};
    engine::Ref<engine::Transform> camAgent;
    engine::Ref<engine::Transform> playerTF;
    engine::Ref<engine::GameObject> scrollCam;

    engine::Vector2 camPosYRange;
    engine::Vector3 inputStartPos;
    bool isScrolling = false;
    engine::Plane gridPlane{engine::Vector3::forward(), engine::Vector3::zero()};
    engine::Ref<ZuriInputManager> input;

    void Start() override;
    void Update() override;

    bool IsScrolling() const { return isScrolling; }
    // The node of the direct child of `nodeParent` of that name; none for an empty name.
    LevelMapNode* GetLevelMapNode(const std::string& levelName) const;
    void LookAt(engine::Vector3 position);
    void LookAtPlayer();
    // The main camera's ray through the screen point cut with the map plane; zero when it runs
    // parallel or the cut lies behind the camera.
    engine::Vector3 ScreenPointToWorldPos(engine::Vector3 screenPoint) const;
    void OnEnterLevelMapNode(LevelMapNode* node);
    void CreateMapSetting();

    // Start-up steps 7 to 9 on a record: the branch reveal, the node display, the store.
    void ShowRecord(LevelMapData& record);
    // The lowest camera height, else the highest: two comparisons, as the range is inverted for maps
    // shorter than one screen.
    static float ClampHeight(float y, engine::Vector2 range);

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    void RevealBranches(LevelMapData& record) const;
    void Scroll();
};
