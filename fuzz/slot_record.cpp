// libFuzzer target: the slot descriptions of the test tools ("slot N FILE.json" of a scenario) on
// arbitrary bytes, written through the save library as the game writes slot 1. A description that
// reads gives a save file; one that does not is refused with "LABEL: FIELD: reason", nothing else.

#include "fuzz/FuzzEngine.h"

#include "support/SlotRecord.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    using engine::testing::SlotRecord;
    try {
        if (SlotRecord::Encrypt(std::string_view(reinterpret_cast<const char*>(data), size), "slot.json", 1)
                .empty())
            std::abort();
    } catch (const SlotRecord::Refused& refused) {
        if (std::string_view(refused.what()).rfind("slot.json: ", 0) != 0)
            std::abort();
    }
    return 0;
}
