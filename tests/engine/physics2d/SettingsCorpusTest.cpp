// Replays the 2D physics settings reader's fuzz corpus: no input may crash; a damaged one ("bad-*")
// gives errors that name it, a sound one none.

#include "engine/core/Log.h"
#include "engine/physics2d/Physics2DSettings.h"
#include "support/FuzzCorpus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using namespace engine::phys2d;

namespace {

TEST(SettingsCorpus, EveryInputIsReadOrRefusedWithItsName) {
    const auto files = engine::testing::ReadFuzzCorpus("physics2d_settings");
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        std::vector<std::string> errors;
        Log::SetSink([&](const LogRecord& record) {
            if (record.level == LogLevel::Error)
                errors.push_back(record.message);
        });
        const Physics2DSettings settings = Physics2DSettings::Parse(file.bytes, file.name);
        Log::SetSink({});
        EXPECT_EQ(errors.empty(), !file.damaged);
        for (const std::string& error : errors)
            EXPECT_NE(error.find(file.name), std::string::npos) << error;
        if (file.name == "bad-indices.json") {
            // Eight bad entries are skipped; the good ones stand.
            EXPECT_EQ(errors.size(), 8u);
            EXPECT_EQ(settings.LayerOf("Platforms"), 8);
            EXPECT_EQ(settings.LayerOf("Default"), 0);
            EXPECT_EQ(settings.collisionMatrix[8], ~1u);
        }
        if (file.name == "bad-deep-layer-entry.json") {
            EXPECT_EQ(settings.LayerOf("Platforms"), 8);
        }
    }
}

} // namespace
