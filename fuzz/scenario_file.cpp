// libFuzzer target: the scenario runner's reader of scenario files on arbitrary text (paths below the
// source tree, as the scenario tests give them), and its expectations checked over a short trace. A
// scenario that reads has a run and a first scene; one that does not gives "FILE:LINE: reason".

#include "fuzz/FuzzEngine.h"

#include "support/ScenarioRunner.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    using engine::testing::ScenarioRunner;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto scenario = ScenarioRunner::Parse(text, "fuzz.scenario", ZURI_SOURCE_DIR, error);
    if (!scenario) {
        if (error.rfind("fuzz.scenario:", 0) != 0)
            std::abort();
        return 0;
    }
    if (scenario->runs.empty())
        std::abort();
    static const std::vector<std::string> trace = {
        "0 start \"Level W01-L01\"", "3 pos cat 1.5 -2", "12 unit 7 \"Door\" on", "30 menu pause open",
        "end saved \"Save V2/GameSettings Raw.es3\" \"BgmVolume\" 0.5"};
    const std::string failure = ScenarioRunner::Check(*scenario, trace);
    if (!failure.empty() && failure.rfind("fuzz.scenario:", 0) != 0)
        std::abort();
    return 0;
}
