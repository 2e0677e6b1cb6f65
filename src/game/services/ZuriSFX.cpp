/*
 * Fills the sound component's event names from a character's settings and picks random meows. A
 * constant table pairs each settings key with a pointer to the member it belongs to, so that
 * Configure is a single loop over the rows. Fields without a row, such as the climb and meow
 * strings, keep the defaults given in the class.
 */
#include "game/services/ZuriSFX.h"

#include "engine/math/Random.h"
#include "engine/platformer/CharacterSettings.h"

#include <string_view>

namespace {

// A configurable event needs a row here as well as a field in the class: without the row,
// Configure never asks the settings for it.
struct Event {
    std::string_view name;
    VeskSFX ZuriSFX::*field;
};

// Every event whose name the character's file sets.
constexpr Event kEvents[] = {
    {"zuriJump", &ZuriSFX::zuriJump},
    {"zuriFloat", &ZuriSFX::zuriFloat},
    {"zuriDisassemble", &ZuriSFX::zuriDisassemble},
    {"toPortal", &ZuriSFX::toPortal},
    {"kittyRun", &ZuriSFX::kittyRun},
    {"kittyLand", &ZuriSFX::kittyLand},
    {"kittySqueezeTube", &ZuriSFX::kittySqueezeTube},
    {"kittySlideInTube", &ZuriSFX::kittySlideInTube},
    {"kittyEnterTube", &ZuriSFX::kittyEnterTube},
    {"kittyExitTube", &ZuriSFX::kittyExitTube},
    {"kittyLoopTubeStart", &ZuriSFX::kittyLoopTubeStart},
    {"kittyLoopTubeEnd", &ZuriSFX::kittyLoopTubeEnd},
    {"toastJump", &ZuriSFX::toastJump},
    {"toastChargeJump", &ZuriSFX::toastChargeJump},
    {"toastChargeBegin", &ZuriSFX::toastChargeBegin},
    {"toastChargeCancel", &ZuriSFX::toastChargeCancel},
    {"toastJumpOnGlass", &ZuriSFX::toastJumpOnGlass},
    {"toastSlapIntoWall", &ZuriSFX::toastSlapIntoWall},
    {"toastLandOnWall", &ZuriSFX::toastLandOnWall},
    {"toastLandOnGlass", &ZuriSFX::toastLandOnGlass},
    {"toastSwitchDirection", &ZuriSFX::toastSwitchDirection},
    {"toastSlideOnWall", &ZuriSFX::toastSlideOnWall},
    {"toastSlideOnGlass", &ZuriSFX::toastSlideOnGlass},
    {"toastSpeedLaunch", &ZuriSFX::toastSpeedLaunch},
    {"collect1", &ZuriSFX::collect1},
    {"die", &ZuriSFX::die},
};

} // namespace

void ZuriSFX::Configure(engine::platformer::CharacterSettings& settings) {
    for (const Event& event : kEvents)
        settings.Read(event.name, (this->*event.field).eventName);
}

std::string ZuriSFX::RandomMeow() const {
    // An empty list has no index to draw, so this check must come before the lookup.
    if (kittyRandomMeowList.empty())
        return {};
    // The upper bound passed is the list's size, so the draw must exclude it: three entries allow
    // 0, 1 and 2.
    return kittyRandomMeowList[size_t(engine::Random::Range(0, int(kittyRandomMeowList.size())))];
}
