/*
 * Holds names only; RollerZuriAnimation picks one by pointer to member, so renaming a field means
 * changing its callers too.
 */
#pragma once
// The ride's sound event names, posted on the rider's presentation object. Names left empty post
// nothing.

#include "engine/core/Component.h"

#include <string>

class RollerSFX : public engine::Behaviour {
public:
    std::string zuriJump;
    std::string zuriAssemble;
    std::string zuriDisassemble;
    std::string kittyRun;
    std::string kittyLand;
    std::string kittyHurtMeow = "Play_sfx_zuri_voice_11";
    std::string introFall = "Play_sfx_zuri_drop";
    std::string introLand = "Play_sfx_zuri_falldown_rollercoaster";
    std::string collect1;
    std::string hurt;
    std::string endingBzzz = "Play_sfx_engine_launch_loop";
    // Goes to StopSFX directly after the launch, not through PlaySound.
    std::string endingBzzzStop = "Stop_sfx_engine_launch_loop";
    std::string endingLand = "Stop_sfx_zuri_catch_pro";
    std::string endingSpin = "Play_sfx_engine_launch_oneshot";
    std::string endingLaunch = "Play_sfx_toast_launch";
    // A sound parameter rather than an event: SetPitch sets it, between 0 and 100.
    std::string endingPitchRTPC = "speed";
};
