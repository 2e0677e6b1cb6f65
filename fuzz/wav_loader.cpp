// libFuzzer target for our part of the WAV reader: the header check that decides whether SDL's reader
// sees the bytes at all. SDL's parser is not built with coverage, so fuzzing through it finds nothing
// of its own; the check is held to a plain 64-bit walk of the chunks, and only what it accepts goes on
// to SDL and to our conversion of what SDL read.

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

namespace {

bool EveryChunkInside(std::span<const uint8_t> bytes) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return false;
    for (uint64_t at = 12; at + 8 <= bytes.size();) {
        const uint8_t* p = bytes.data() + at;
        const uint64_t length =
            uint64_t(p[4]) | uint64_t(p[5]) << 8 | uint64_t(p[6]) << 16 | uint64_t(p[7]) << 24;
        if (at + 8 + length > bytes.size())
            return false;
        at += 8 + length + (length & 1);
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::SetSink([](const engine::LogRecord&) {});
    const std::span<const uint8_t> bytes(data, size);
    const bool accepted = engine::audio::AudioClip::IsWholeRiffWave(bytes);
    if (accepted != EveryChunkInside(bytes))
        std::abort();
    if (accepted)
        engine::audio::AudioClip::LoadWav(bytes, "fuzz.wav");
    return 0;
}
