#pragma once
// The game's gravity ability on both characters: the framework's zones and points, plus whether the
// character is upside down (`IsFlipped`, `Sign`, `CharacterUp`, which abilities and gadgets read to
// turn local directions into world ones), the game's own transition (last frame's force reversed,
// the model mirrored, the state record told of a flip), the zone sounds, the riding toast's share of
// the cat's zones, a guard that keeps a toast out of zones while it is not in control or hidden, and
// entering or leaving a zone by code.

#include "engine/math/Vector3.h"
#include "engine/platformer/CharacterGravity.h"

class PlayerToast;
class PlayerZuri;
class ZuriCharacter;

class ZuriCharacterGravity : public engine::platformer::CharacterGravity {
public:
    // Seconds per second of the sideways push that frees a stuck toast beside a wall when gravity
    // flips.
    static constexpr float kStuckPush = 15;

    bool RotateCharacterModelOnFlip = false;
    // Gravity points away from the default by more than 90 degrees.
    bool IsFlipped = false;
    float Sign = 1;
    engine::Vector3 CharacterUp{0, 1, 0};

    void Configure(engine::platformer::CharacterSettings& settings) override;
    void Initialization() override;
    // The framework's main pass, then the state record's flip flag is cleared.
    void ProcessAbility() override;
    // The framework's reset, and the character upright again.
    void ResetAbility() override;

    void SetGravityZone(engine::platformer::GravityZone* zone) override;
    void ExitGravityZone(engine::platformer::GravityZone* zone) override;
    void Transition(bool entering, engine::Vector2 gravityDirection) override;

    // The framework's entry and exit alone: no guard, sound or forwarding.
    void SetZone(engine::platformer::GravityZone* zone) { CharacterGravity::SetGravityZone(zone); }
    void ExitZone(engine::platformer::GravityZone* zone) { CharacterGravity::ExitGravityZone(zone); }
    // A zone enters it; none leaves any zone and always runs the transition back to world up.
    void ManualSetGravityZone(engine::platformer::GravityZone* zone);

private:
    // A toast in control and shown.
    bool ToastTakesZones() const;
    void PostZoneSound() const;
    // `IsFlipped`, `Sign` and `CharacterUp` from the current gravity angle.
    void UpdateFlipState();

    engine::Ref<PlayerZuri> _playerZuri;
    engine::Ref<PlayerToast> _playerToast;
    engine::Ref<ZuriCharacter> _zuriCharacter;
};
