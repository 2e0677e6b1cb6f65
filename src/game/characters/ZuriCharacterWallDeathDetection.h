#pragma once
// Death by being stuck: every 0.4 s the character's shrunken body is tested against the platforms
// it collides with; three positive tests in a row kill it, and a free one starts the count again.

#include "engine/core/Object.h"
#include "engine/platformer/CharacterAbility.h"

class ZuriBodyController;
class ZuriCharacter;

class ZuriCharacterWallDeathDetection : public engine::platformer::CharacterAbility {
public:
    // The share of the body's bounds that must be inside solid geometry.
    static constexpr float kBoundScale = 0.6f;

    float checkDuration = 0.4f;
    int checkCounterMax = 3;

    void Initialization() override;
    void ProcessAbility() override;
    void ResetAbility() override;
    void Configure(engine::platformer::CharacterSettings& settings) override;

    int checkCounter() const { return _checkCounter; }

private:
    engine::Ref<ZuriBodyController> _zuriController;
    engine::Ref<ZuriCharacter> _zuricharacter;
    float _checkTimeStamp = 0;
    int _checkCounter = 0;
};
