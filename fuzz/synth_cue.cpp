// libFuzzer target: any text through the sound cue reader, and a valid cue through the renderer.

#include "engine/audio/SynthCue.h"
#include "engine/core/Log.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::SetSink([](const engine::LogRecord&) {});
    const auto cue = engine::audio::SynthCue::Parse(
        std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    if (cue && cue->length <= 1)
        cue->Render("fuzz");
    return 0;
}
