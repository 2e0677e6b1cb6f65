// libFuzzer target: the characters' ability-settings reader on arbitrary bytes. Whatever it reads,
// the gravities pull down and the velocity limits are not negative.

#include "fuzz/FuzzEngine.h"

#include "game/characters/ZuriAbilitySetting.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    const ZuriAbilitySetting setting =
        ZuriAbilitySetting::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    const ZuriAbilitySettingData& d = setting.data;
    if (!(d.zuriGravity < 0) || !(d.toastGravity < 0) || !std::isfinite(d.zuriWalkSpeed))
        std::abort();
    for (const engine::Vector2& v : {d.zuriNormalMaxVelocity, d.zuriDashingMaxVelocity,
                                     d.toastNormalMaxVelocity, d.toastDashingMaxVelocity})
        if (!(v.x >= 0) || !(v.y >= 0))
            std::abort();
    return 0;
}
