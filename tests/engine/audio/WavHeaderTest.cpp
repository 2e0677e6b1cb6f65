// The header check in front of SDL's WAV reader, at the edges of its chunk walk.

#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using engine::audio::AudioClip;

// "RIFF", a size, "WAVE", then the chunks as given (id and little-endian length, then `body` bytes).
std::vector<uint8_t> Wave(const std::vector<std::pair<uint32_t, size_t>>& chunks, size_t extra = 0) {
    std::vector<uint8_t> bytes = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    for (const auto& [declared, body] : chunks) {
        bytes.insert(bytes.end(), {'d', 'a', 't', 'a'});
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(uint8_t(declared >> shift));
        bytes.insert(bytes.end(), body, 0);
    }
    bytes.insert(bytes.end(), extra, 0);
    return bytes;
}

TEST(WavHeader, EveryChunkMustLieInsideTheFile) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool whole;
    } cases[] = {
        {"header only", Wave({}), true},
        {"one chunk", Wave({{4, 4}}), true},
        {"odd chunk and its pad", Wave({{3, 4}, {2, 2}}), true},
        {"odd last chunk without its pad", Wave({{3, 3}}), true},
        {"a few stray bytes after the chunks", Wave({{2, 2}}, 7), true},
        {"chunk one byte past the end", Wave({{5, 4}}), false},
        {"the largest length", Wave({{0xFFFFFFFFu, 8}}), false},
        {"too short", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V'}, false},
        {"no RIFF", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, false},
        {"no WAVE", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AudioClip::IsWholeRiffWave(c.bytes), c.whole) << c.name;
}

} // namespace
