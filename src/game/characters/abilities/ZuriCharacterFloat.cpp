/*
 * Extends CharacterJump so that a jump which really started also updates the statistics, the cat's
 * state record, sound and vibration. Refusals come in layers: inputCDTimer_ stops JumpStart before
 * the base class runs, JumpAuthorized adds a wall-climbing rule, and JumpHappenedThisFrame shows
 * afterwards whether the base jumped. Air jumps also raise floatPitch_, and a delayed call lowers
 * it again. Every change to floatPitch_ is followed by SetPitchParameter, which keeps the sound
 * engine in step.
 */
#include "game/characters/abilities/ZuriCharacterFloat.h"

#include "Vesk.LD.Runtime/model/GameStats.h"
#include "engine/audio/SoundEngine.h"
#include "engine/core/Time.h"
#include "engine/platformer/CharacterSettings.h"
#include "engine/platformer/InputManager.h"
#include "engine/tween/TweenEngine.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/PlayerZuriState.h"
#include "game/characters/ZuriInputManager.h"
#include "game/characters/abilities/AbilitySettings.h"
#include "game/services/VeskSFXUtil.h"
#include "game/services/VeskVibration.h"
#include "game/services/ZuriSFX.h"

#include <algorithm>

void ZuriCharacterFloat::Initialization() {
    CharacterJump::Initialization();
    zuriInput_ = dynamic_cast<ZuriInputManager*>(inputManager());
    cat_ = dynamic_cast<PlayerZuri*>(character());
    // Must follow the assignment of cat_, since SetPitchParameter sends nothing without a cat.
    floatPitch_ = floatPitchMin;
    SetPitchParameter();
}

void ZuriCharacterFloat::SetInputManager(engine::platformer::InputManager* manager) {
    CharacterJump::SetInputManager(manager);
    zuriInput_ = dynamic_cast<ZuriInputManager*>(manager);
}

bool ZuriCharacterFloat::JumpAuthorized() const {
    const PlayerZuri* cat = cat_.Get();
    // While the cat climbs a wall, a held direction on either axis refuses the jump; with no
    // direction held, the base rules decide.
    if (cat && cat->ZuriState() && cat->ZuriState()->IsWallClimbing) {
        const engine::platformer::InputManager* input = inputManager();
        if (input && (input->PrimaryMovement.x != 0 || input->PrimaryMovement.y != 0))
            return false;
    }
    return CharacterJump::JumpAuthorized();
}

void ZuriCharacterFloat::JumpStart() {
    if (engine::Time::time() < inputCDTimer_)
        return;
    CharacterJump::JumpStart();
    if (!JumpHappenedThisFrame)
        return;
    PlayerZuri* cat = cat_.Get();
    if (!cat)
        return;
    ++GameStats::ZuriJumpTimes;
    PlayerZuriState* state = cat->ZuriState();
    // If the climbing flag stayed set, JumpAuthorized would refuse the next float whenever a
    // direction is held.
    if (state)
        state->SetWallClimbing(false);
    if (JumpWasInAir) {
        if (cat->sfx)
            VeskSFXUtil::Play(cat, cat->sfx->zuriFloat);
        RisePitch();
        if (state)
            state->FloatJumpThisFrame();
    } else {
        if (cat->sfx)
            VeskSFXUtil::Play(cat, cat->sfx->zuriJump);
        if (state)
            state->JumpThisFrame();
    }
    VeskVibration::Light(PlayerType::ZURI);
}

void ZuriCharacterFloat::Configure(engine::platformer::CharacterSettings& settings) {
    CharacterJump::Configure(settings);
    ability_settings::ReadNonNegative(settings, {{"inputCD", &inputCD},
                                                 {"floatPitchMin", &floatPitchMin},
                                                 {"floatPitchMax", &floatPitchMax},
                                                 {"floatPitchStep", &floatPitchStep},
                                                 {"floatPitchRecoverTime", &floatPitchRecoverTime}});
    // RisePitch passes these bounds to std::clamp, which is undefined when the lower exceeds the
    // upper. Equal bounds are allowed and hold the pitch constant.
    settings.Require("floatPitchMax", floatPitchMax >= floatPitchMin, "must not be below floatPitchMin");
}

// With inputCD at 0.2, a call at time 8.0 makes JumpStart return early until 8.2.
void ZuriCharacterFloat::TriggerGravitySwitchCD() {
    inputCDTimer_ = engine::Time::time() + inputCD;
}

void ZuriCharacterFloat::SetPitchParameter() {
    const PlayerZuri* cat = cat_.Get();
    if (cat && cat->sfx)
        engine::audio::SoundEngine::Get().SetRTPCValue(cat->sfx->zuriJumpPitch, floatPitch_, gameObject());
}

// With the default values the first float gives 20, the ninth reaches 100, and further ones stay
// there.
void ZuriCharacterFloat::RisePitch() {
    floatPitch_ = std::clamp(floatPitch_ + floatPitchStep, floatPitchMin, floatPitchMax);
    SetPitchParameter();
    RecoverPitch();
}

// Cancelling the pending reset makes the wait count from the latest float: with 1.5 seconds,
// floats at 0 and 1.0 reset the pitch at 2.5, not at 1.5. The callback holds a Ref and checks it
// because the ability may be gone by then.
void ZuriCharacterFloat::RecoverPitch() {
    engine::TweenEngine& tweens = engine::TweenEngine::Get();
    tweens.Cancel(pitchTween_.unwrapValue());
    const engine::Ref<ZuriCharacterFloat> self(this);
    pitchTween_ = tweens
                      .DelayedCall(gameObject(), floatPitchRecoverTime,
                                   [self]() {
                                       if (ZuriCharacterFloat* ability = self.Get()) {
                                           ability->floatPitch_ = ability->floatPitchMin;
                                           ability->SetPitchParameter();
                                       }
                                   })
                      .id();
}

// Drops the pitch at once, and cancels the delayed reset that would otherwise still fire later.
void ZuriCharacterFloat::ResetPitch() {
    engine::TweenEngine::Get().Cancel(pitchTween_.unwrapValue());
    pitchTween_ = TweenID();
    floatPitch_ = floatPitchMin;
    SetPitchParameter();
}
