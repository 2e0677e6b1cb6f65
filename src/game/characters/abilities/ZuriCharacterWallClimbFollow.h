#pragma once
// The copy cat's wall climb: steered by its follow ability instead of input, and started only when
// the toast is far enough away horizontally, so it does not climb a wall beside the toast.

#include "game/characters/abilities/ZuriCharacterWallClimb.h"

class KittyCharacterFollowTarget;

class ZuriCharacterWallClimbFollow : public ZuriCharacterWallClimb {
public:
    float wallClimbPreventDistance = 2;

    void Initialization() override;
    void Configure(engine::platformer::CharacterSettings& settings) override;

    float _horizontalDirection() const override;
    float _verticalDirection() const override;
    bool ShouldWallClimbLeft() const override;
    bool ShouldWallClimbRight() const override;

private:
    engine::Ref<KittyCharacterFollowTarget> follow_;
};
