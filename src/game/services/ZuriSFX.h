#pragma once
// The cat's and the toast's sound-event names, kept on the cat for the characters and abilities to read.

#include "engine/core/Component.h"
#include "game/services/VeskSFX.h"

#include <string>
#include <vector>

namespace engine::platformer {
class CharacterSettings;
}

class ZuriSFX : public engine::Behaviour {
public:
    VeskSFX zuriJump, zuriFloat;
    std::string zuriAssemble = "Play_sfx_zuri_climb";
    std::string zuriAssemblePro = "Play_sfx_zuri_climb_pro";
    std::string zuriAssembleNewToast = "Play_sfx_toast_soul_transfer";
    VeskSFX zuriDisassemble, toPortal;
    // A real-time parameter, not an event.
    std::string zuriJumpPitch = "risejump";
    std::string enterGravityZone = "Play_sfx_gravity_zone_enter";
    VeskSFX kittyRun, kittyLand, kittySqueezeTube, kittySlideInTube, kittyEnterTube, kittyExitTube,
        kittyLoopTubeStart, kittyLoopTubeEnd;
    std::string kittyButterPaddleBounce = "Play_sfx_butter_paddle_bounce";
    std::string kittyEnterJelly = "Play_sfx_jelly_enter";
    std::string kittyMeowLoud = "Play_sfx_zuri_voice_11";
    std::vector<std::string> kittyRandomMeowList = {"Play_sfx_zuri_voice_5", "Play_sfx_zuri_voice_6",
                                                    "Play_sfx_zuri_voice_10"};
    // Emoji n plays entry n - 1.
    std::vector<std::string> kittyEmojiToMeowList = {
        "Play_sfx_zuri_voice_10", "Play_sfx_zuri_voice_4", "Play_sfx_zuri_voice_6", "Play_sfx_zuri_voice_8",
        "Play_sfx_zuri_voice_4",  "Play_sfx_zuri_voice_5", "Play_sfx_zuri_voice_9"};
    std::string kittySleepBegin = "Play_sfx_zuri_voice_11";
    std::string kittySleepEnd = "Stop_sfx_zuri_voice_11";
    VeskSFX toastJump, toastChargeJump, toastChargeBegin, toastChargeCancel, toastJumpOnGlass,
        toastSlapIntoWall, toastLandOnWall, toastLandOnGlass, toastSwitchDirection, toastSlideOnWall,
        toastSlideOnGlass, toastSpeedLaunch;
    std::string toastButterPaddleSticky = "Play_sfx_butter_paddle_stick";
    VeskSFX collect1, die;
    std::string climbStart = "Play_sfx_zuri_climb";
    std::string climbEnd = "Stop_sfx_zuri_climb";

    // The sound-event names a character file sets, one field per event (the same names as here).
    void Configure(engine::platformer::CharacterSettings& settings);

    // A meow of the random list, drawn from the run's seeded generator; empty when the list is.
    std::string RandomMeow() const;
};
