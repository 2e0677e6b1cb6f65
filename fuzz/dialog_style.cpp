// libFuzzer target: the editor's dialog style reader on arbitrary bytes.

#include "fuzz/FuzzEngine.h"

#include "Vesk.LD.Runtime/editor/LdDialogStyle.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    if (auto style =
            LdDialogStyle::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json"))
        (void)style->key.size();
    return 0;
}
