// libFuzzer target for the preferences store's reader: arbitrary bytes as "Preferences.json".

#include "fuzz/PreferencesFuzz.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

// Passes each input to the shared check and turns a reported fault into a message and an abort.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The process id keeps parallel fuzzing jobs out of each other's folder.
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zuri-fuzz-preferences-" + std::to_string(getpid()));
    const auto outcome = zurifuzz::FuzzPreferencesInput(data, size, folder);
    if (outcome.fault) {
        std::fprintf(stderr, "preferences: %s\n", outcome.fault->c_str());
        std::abort();
    }
    return 0;
}
