#pragma once
// The cat enters the tube network by pushing into a cat entrance for a while, standing or swimming at
// it, and leaves it at an exit with a push along the exit direction. While a speedy connector has sped
// the cat up, tube travel runs faster and the exit becomes a dash.

#include "Drumel.Common/Direction.h"
#include "engine/math/Vector3.h"
#include "engine/platformer/CharacterAbility.h"
#include "game/characters/abilities/CharacterBoxTest.h"

#include <limits>

class KittyEntrance;
class PlayerZuri;
class ZuriCharacterSwim;

class KittyCharacterEnterTube : public engine::platformer::CharacterAbility {
public:
    float enterTubeDuration = 0.8f;
    float exitTubeForce = 20;
    float exitTubeSpeedyForce = 80;
    // Speed factor of cat travel in tubes, read by the tubes.
    static inline float KittySpeedyModifier = 1;
    bool IsKittyInSpeedyMode = false;
    // Dot product of the input with the enter direction above which the cat pushes into a mouth.
    static constexpr float kEnterDot = 0.71f;

    void Initialization() override;
    void ProcessAbility() override;
    void Configure(engine::platformer::CharacterSettings& settings) override;
    virtual bool TestForKittyEntrance();

    void EnterTube();
    void ExitTube(engine::Vector3 spawnPos, Direction exitDirection);
    void SpeedingUp();
    void ResetSpeedyMod();

    KittyEntrance* kittyEntrance() const;
    bool collidingTube() const { return collidingTube_; }
    float enterTimestamp() const { return enterTimestamp_; }

private:
    engine::Ref<PlayerZuri> cat_;
    engine::Ref<ZuriCharacterSwim> swim_;
    engine::Ref<KittyEntrance> kittyEntrance_;
    CharacterBoxTest::Buffer castResult_{};
    bool collideTubeJustThisFrame_ = false;
    bool leaveTubeJustThisFrame_ = false;
    bool collideTubeLastFrame_ = false;
    bool collidingTube_ = false;
    float enterTimestamp_ = std::numeric_limits<float>::infinity();
};
