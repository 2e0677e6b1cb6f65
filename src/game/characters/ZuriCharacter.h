#pragma once
// The game's base of both player characters. Beside the framework character it keeps a per-frame
// state record whose early and late passes run before the abilities' own; freezes that also switch
// the collider and the ability node off; a disable that puts the character back where it was at
// initialisation; the game's kill and respawn; the check point the rooms assign, the frame of the
// last placement, and the immutable and revive flags.

#include "Drumel.Common/Direction.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/PlayerCheckPoint.h"
#include "engine/platformer/Character.h"
#include "game/characters/PlayerState.h"
#include "game/characters/ZuriBodyController.h"
#include "game/characters/ZuriCharacterGravity.h"
#include "game/characters/ZuriCharacterLevelBounds.h"

#include <cstdint>
#include <memory>

class CameraBounds;

namespace engine::phys2d {
class Collider2D;
}
namespace engine::platformer {
class GravityZone;
}

class ZuriCharacter : public engine::platformer::Character {
public:
    engine::Ref<engine::GameObject> abilityNode;
    engine::Ref<PlayerCheckPoint> CheckPoint;
    int64_t TeleportFrame = 0;
    bool IsImmutable = false;
    bool CouldRevive = false;

    ZuriCharacter();
    ~ZuriCharacter() override;

    // The framework's settings and the ability node.
    void Configure(engine::platformer::CharacterSettings& settings) override;
    void Initialization() override;
    void CacheAbilities() override;
    void Freeze() override;
    void UnFreeze() override;
    void Disable() override;

    virtual void Respawn();
    virtual void SetGravityZone(engine::platformer::GravityZone* zone);
    virtual void ExitGravityZone(engine::platformer::GravityZone* zone);
    virtual void Kill();

    void ShowUpPos(engine::Vector3 position);
    void InstantFlip();
    void UpdateFlip();
    void SetFlipByDirection(Direction direction);
    void RestoreTransform();
    void SaveTransform();
    bool HaveCheckPoint() const { return static_cast<bool>(CheckPoint); }
    void SetColliderEnable(bool enabled);
    void SetControllerEnable(bool enabled);
    void SetLevelBounds(CameraBounds* room);
    bool IsSameLevelBounds(const CameraBounds* room) const;
    bool CheckAndProcessInGZone(engine::Vector3 position);

    PlayerState* playerState() const { return _playerState.get(); }
    ZuriBodyController* zuriController() const { return _zuriController.Get(); }
    ZuriCharacterGravity* characterGravity() const { return _characterGravity.Get(); }
    ZuriCharacterLevelBounds* characterLevelBounds() const { return _characterLevelBounds.Get(); }
    const TransformData& originalTransform() const { return _orgTransformData; }

protected:
    void EarlyProcessAbilities() override;
    void LateProcessAbilities() override;

    std::unique_ptr<PlayerState> _playerState;
    engine::Ref<engine::phys2d::Collider2D> _collider;
    engine::Ref<ZuriCharacterLevelBounds> _characterLevelBounds;
    engine::Ref<ZuriCharacterGravity> _characterGravity;
    engine::Ref<ZuriBodyController> _zuriController;
    engine::Ref<engine::Transform> _orgParent;
    TransformData _orgTransformData;
};
