// libFuzzer target for the mini-games' score file: arbitrary bytes as "Save V2/MiniGames Raw.es3".

#include "fuzz/MiniGameScoresFuzz.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zuri-fuzz-mini-game-scores-" + std::to_string(getpid()));
    const auto outcome = zurifuzz::FuzzMiniGameScoresInput(data, size, folder);
    if (outcome.fault) {
        std::fprintf(stderr, "mini game scores: %s\n", outcome.fault->c_str());
        std::abort();
    }
    return 0;
}
