#pragma once
// Makes a spawn portal wherever the player registry asks at the start of play, each gone after its
// lifetime, and removes all of them when play ends.

#include "engine/core/Object.h"
#include "engine/events/EventListener.h"
#include "engine/math/Vector3.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
struct Template;
} // namespace engine

class SpawnPortalManager : public engine::EventListener {
public:
    static constexpr const char* kTemplatePath = "Gadgets/Spawn Portal";

    std::shared_ptr<engine::Template> spawnPortalTemplate;
    std::vector<engine::Ref<engine::GameObject>> spawnPortals;

    void Awake() override;
    void OnShowSpawnPortal(engine::Vector3 spawnPos);
    void OnHideAllSpawnPortal();

    static void RegisterTemplate();

protected:
    const engine::ListenerTable& Listeners() const override;
};
