#pragma once
// The game's crush detection: a character pressed against something dies when a mover reaches into
// it from the other side while moving towards it. A character exempt from death (`IsImmutable`, a
// toast that is not in control) is held frozen with its controller off instead, until the crusher no
// longer overlaps it, tested from half a second on; the frame of a recovery and the next detect
// nothing.

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/platformer/CharacterCrushDetection.h"

#include <cstdint>
#include <limits>

class ZuriCharacter;

class ZuriCharacterCrushDetection : public engine::platformer::CharacterCrushDetection {
public:
    float recoverDelayCheckTime = 0.5f;

    void Initialization() override;
    void ProcessAbility() override;
    void ResetAbility() override;
    void Configure(engine::platformer::CharacterSettings& settings) override;

    bool IsCrushed() const { return _isCrushed; }
    engine::Transform* HitTF() const { return hitTF.Get(); }

protected:
    void Detection() override;
    void Application() override;

private:
    // A crusher only counts while moving against the ray.
    bool Crushes(engine::Vector2 origin, engine::Vector2 direction, float length);
    void Recovery();

    engine::Ref<ZuriCharacter> _zuricharacter;
    engine::Ref<engine::Transform> hitTFThisFrame;
    engine::Ref<engine::Transform> hitTF;
    bool _isCrushed = false;
    bool _checkRecover = false;
    float _checkRecoverTime = 0;
    int64_t _recoverFrame = std::numeric_limits<int32_t>::min();
};
