// libFuzzer target: the stored offline analytics queue's decoder (Base64, then the JSON records and
// each event's properties) on arbitrary text, and the encoding of what it accepts.

#include "fuzz/FuzzEngine.h"

#include "game/services/SegmentOfflineEventQueue.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    std::string error;
    auto queue =
        SegmentOfflineEventQueue::Decode(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!queue)
        return 0;
    try {
        const std::string again = queue->Encode();
        std::string second;
        if (!SegmentOfflineEventQueue::Decode(again, second))
            __builtin_trap();
    } catch (const nlohmann::json::exception&) {
        // Text that is not UTF-8 cannot be written back; the caller logs and keeps the older value.
    }
    return 0;
}
