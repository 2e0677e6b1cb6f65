#pragma once
// Ring threats: the cat stands assembled at the arena's centre while rings with an opening close in
// on it, one every `threatGap` seconds (from 4 s down to 2 s over the first 30 s). Once a frame the
// living rings are visited oldest first and the first one passed decides: a cat outside it dies; a
// thrown toast outside it breaks it when it lies strictly within the opening (a point and a sideways
// push), else dies. A catch of the toast in mid-air scores too. Made from a level's "scene.json"
// component "MiniGameFlowVesk".

#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/math/Vector2.h"
#include "game/hub/minigames/frame/MiniGameFlow.h"

#include <memory>
#include <vector>

class VeskThreat;
class ZuriInputManager;
namespace engine {
class Transform;
}

class MiniGameFlowVesk : public MiniGameFlow {
public:
    static constexpr const char* FullName = "MiniGameFlowVesk";

    MiniGameFlowVesk();

    engine::Ref<ZuriInputManager> input;
    std::shared_ptr<engine::Template> veskThreatPrefab;
    engine::Ref<engine::Transform> spawnRoot;
    engine::Vector2 angleRange{18, 45};
    engine::Vector2 horizonForceRange{3, 10};
    float outRadius = 10;
    float inRadius = 1;
    float radiusShrinkTime = 3;
    float threatGap = 3;
    // x the end value, y the start value.
    engine::Vector2 threatGapRange{2, 4};
    float threatGapChangeTime = 30;
    float startDelay = 4;

    float lastGenerateTime = 0;
    float threatElapsedTime = 0;
    std::vector<engine::Ref<VeskThreat>> veskThreats;

    void Start() override;
    void Update() override;

    VeskThreat* GenerateThreat();
    // The once-a-frame decision over the living rings.
    void KillTest();

    void OnPlayerAssemblePro();

protected:
    const engine::ListenerTable& Listeners() const override;
    void SetMusic() override;
    void OnReady() override;
    void OnRoundStart() override;
    void OnRoundOver() override;

private:
    void RemoveThreat(const VeskThreat* threat);
    bool StartPressed() const;
};
