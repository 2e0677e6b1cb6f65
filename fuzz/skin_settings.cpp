// libFuzzer target: the cat, toast and vendor skin asset readers on the same arbitrary bytes.

#include "fuzz/FuzzEngine.h"

#include "game/services/KittySkinSettings.h"
#include "game/services/PlayerSkinVendorSettings.h"
#include "game/services/ToastSkinSettings.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Feeds one text to three readers in turn and runs lookups on what two of them accept; no result
// is checked, so findings come from crashes, not wrong values.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto kitty = KittySkinSettings::Parse(text, "fuzz.json"))
        PlayerSkinSettings::KeyNumber(kitty->key);
    ToastSkinSettings::Parse(text, "fuzz.json");
    if (auto vendor = PlayerSkinVendorSettings::Parse(text, "fuzz.json")) {
        vendor->AllCodesText();
        // front() is undefined on an empty list, so a vendor without codes skips the match.
        if (!vendor->keyCodes.empty())
            vendor->CheckMatch(vendor->keyCodes.front().code);
    }
    return 0;
}
