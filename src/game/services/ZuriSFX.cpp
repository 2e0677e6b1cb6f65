#include "game/services/ZuriSFX.h"

#include "engine/math/Random.h"

std::string ZuriSFX::RandomMeow() const {
    if (kittyRandomMeowList.empty())
        return {};
    return kittyRandomMeowList[size_t(engine::Random::Range(0, int(kittyRandomMeowList.size())))];
}
