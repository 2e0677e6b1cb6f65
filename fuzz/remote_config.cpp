// libFuzzer target: the remote configuration's server-file reader on arbitrary bytes, and every
// typed read of the values it accepts.

#include "fuzz/FuzzEngine.h"

#include "engine/services/LocalRemoteConfig.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    std::string reason;
    auto values = engine::services::LocalRemoteConfig::ParseServerFile(
        std::string_view(reinterpret_cast<const char*>(data), size), reason);
    if (!values)
        return 0;
    for (auto& [key, value] : values->items()) {
        engine::services::ConfigValue read(value);
        (void)read.StringValue();
        (void)read.BooleanValue();
        (void)read.LongValue();
        (void)read.DoubleValue();
    }
    return 0;
}
