// libFuzzer target: the local game service's reader of its unlocked-achievements file on arbitrary
// bytes. Seed corpus: tests/fixtures/fuzz/game_service_file.

#include "engine/services/LocalGameService.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::services::LocalGameService::ParseUnlocked(
        std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
