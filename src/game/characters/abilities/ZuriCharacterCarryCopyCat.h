#pragma once
// The player's cat picks the copy cat up on contact (assembled, or separate when allowed) and carries
// it on its back, inactive; the disassemble button drops it above the cat when there is room, else
// below, else in place. A copy cat just dropped is not picked up again for a moment.

#include "engine/platformer/CharacterAbility.h"
#include "game/characters/abilities/CharacterBoxTest.h"

class PlayerZuri;
class ZuriInputManager;

class ZuriCharacterCarryCopyCat : public engine::platformer::CharacterAbility {
public:
    engine::Vector2 disassembleForce{0, 10};
    bool carryAlone = false;

    void Initialization() override;
    void SetInputManager(engine::platformer::InputManager* manager) override;
    void HandleInput() override;
    void ProcessAbility() override;
    void ResetAbility() override;
    void Configure(engine::platformer::CharacterSettings& settings) override;
    virtual PlayerZuri* TestForCopyCat();

    void DisassembleCopyCat();
    void KillCopyCatByForbitZone();

    PlayerZuri* copyCat() const;

private:
    engine::Ref<ZuriInputManager> zuriInput_;
    engine::Ref<PlayerZuri> cat_;
    engine::Ref<PlayerZuri> copyCat_;
    CharacterBoxTest::Buffer copyCatCastResult_{};
};
