// libFuzzer target: any bytes through the WAV reader and the conversion to the mixer's format.

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::SetSink([](const engine::LogRecord&) {});
    engine::audio::AudioClip::LoadWav(std::span<const uint8_t>(data, size), "fuzz.wav");
    return 0;
}
