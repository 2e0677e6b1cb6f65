// libFuzzer target for the save-file reader (raw and encrypted).

#include "fuzz/SaveFileFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return zurifuzz::FuzzSaveFileInput(data, size);
}
