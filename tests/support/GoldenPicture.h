#pragma once
// Compares what the render system shows now with a committed picture under tests/fixtures/render/, as
// the engine's golden picture does: a pixel differs when a channel is off by more than 8, and at most
// 0.5 % of the pixels may (font rasterisers of other versions move a few edge pixels). With
// ZURI_UPDATE_GOLDEN=1 it writes the picture anew instead and skips the test.

#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace engine::testing {

// Compares a picture already written to `actualFile` (the program's screenshot, say) with the committed
// one.
inline void ExpectPictureMatchesGolden(const std::string& goldenName,
                                       const std::filesystem::path& actualFile) {
    constexpr int kChannelTolerance = 8;
    constexpr double kMaxDifferingShare = 0.005;
    namespace fs = std::filesystem;
    const fs::path golden = fs::path(ZURI_SOURCE_DIR) / "tests/fixtures/render" / goldenName;
    if (const char* update = std::getenv("ZURI_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        fs::copy_file(actualFile, golden, fs::copy_options::overwrite_existing);
        GTEST_SKIP() << "wrote " << golden;
    }
    auto actual = Texture2D::LoadPNG(actualFile);
    auto expected = Texture2D::LoadPNG(golden);
    ASSERT_TRUE(actual && expected) << "no golden picture; run with ZURI_UPDATE_GOLDEN=1 once";
    ASSERT_EQ(actual->width(), expected->width());
    ASSERT_EQ(actual->height(), expected->height());
    int differing = 0;
    for (int y = 0; y < actual->height(); ++y)
        for (int x = 0; x < actual->width(); ++x) {
            const Color32 a = actual->GetPixel(x, y);
            const Color32 g = expected->GetPixel(x, y);
            differing += std::abs(a.r - g.r) > kChannelTolerance || std::abs(a.g - g.g) > kChannelTolerance ||
                                 std::abs(a.b - g.b) > kChannelTolerance ||
                                 std::abs(a.a - g.a) > kChannelTolerance
                             ? 1
                             : 0;
        }
    const double share = double(differing) / double(actual->width() * actual->height());
    EXPECT_LE(share, kMaxDifferingShare) << differing << " pixels differ; see " << actualFile;
}

inline void ExpectScreenMatchesGolden(const std::string& goldenName, const std::string& actualName) {
    namespace fs = std::filesystem;
    const fs::path out = fs::temp_directory_path() / "zuri-golden";
    fs::create_directories(out);
    const fs::path actualFile = out / actualName;
    std::string error;
    ASSERT_TRUE(RenderSystem::Get().SaveScreenshot(actualFile, error)) << error;
    ExpectPictureMatchesGolden(goldenName, actualFile);
}

} // namespace engine::testing
