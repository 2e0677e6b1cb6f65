// Replays the committed corpora of the WAV and cue readers' fuzz targets: every input must come
// back as a clip or a logged refusal, never a crash.

#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthCue.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::audio;

namespace {

// Sorted, as directory_iterator gives its entries in no set order. A missing directory makes it
// throw, so a wrong path fails the test.
std::vector<std::filesystem::path> Corpus(const char* name) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(ZURI_SOURCE_DIR) /
                                                                 "tests/fixtures/fuzz" / name))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<uint8_t> Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts error records while a test runs. The sink holds `this`, so TearDown must replace it
// before the fixture is gone.
class FuzzCorpus : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetSink([this](const LogRecord& record) {
            if (record.level == LogLevel::Error)
                ++errors;
        });
    }
    void TearDown() override { Log::SetSink({}); }
    int errors = 0;
};

TEST_F(FuzzCorpus, WavInputs) {
    const auto files = Corpus("wav_loader");
    ASSERT_FALSE(files.empty());
    int loaded = 0;
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        // Reset for each input, so that the count below belongs to this file alone.
        errors = 0;
        const auto bytes = Read(file);
        const auto clip = AudioClip::LoadWav(bytes, file.filename().string());
        EXPECT_EQ(errors, clip ? 0 : 1) << "a refusal is one error";
        loaded += clip ? 1 : 0;
    }
    // A reader that refused every input with one error each would satisfy the check in the loop;
    // this floor catches it.
    EXPECT_GE(loaded, 3) << "the valid seeds still load";
}

TEST_F(FuzzCorpus, CueInputs) {
    const auto files = Corpus("synth_cue");
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        errors = 0;
        const auto bytes = Read(file);
        const auto cue = SynthCue::Parse(std::string(bytes.begin(), bytes.end()), file.filename().string());
        // A parsed cue may log no error, a refused one exactly one: two errors for a single bad
        // input fail as well.
        EXPECT_EQ(errors, cue ? 0 : 1);
        if (cue) {
            // Parsing is not enough: an accepted cue must also render.
            EXPECT_TRUE(cue->Render("seed"));
        }
    }
}

} // namespace
