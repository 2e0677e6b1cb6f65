// libFuzzer target: the controller-assignment record's reader on arbitrary text.

#include "engine/input/ControllerAssignments.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto record = engine::input::ControllerAssignments::FromJson(
        std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!record)
        return error.empty() ? (std::abort(), 0) : 0;
    // What was read writes back to a text that reads as the same record.
    std::string again;
    auto back = engine::input::ControllerAssignments::FromJson(record->ToJson(), again);
    if (!back || *back != *record ||
        record->players.size() > engine::input::ControllerAssignments::kMaxEntries)
        std::abort();
    return 0;
}
