// Replays the fuzz targets' committed corpora (and any crash they found) through the same readers:
// no input may crash, a damaged one ("bad-*") gives exactly one error naming it, a sound one none.

#include "engine/render/Texture2D.h"
#include "engine/text/Localization.h"
#include "engine/text/SpriteSheet.h"
#include "support/EngineTest.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

class CorpusReplay : public testing::EngineTest {
protected:
    // Runs `read` on each file of the target's corpus; `read` answers whether the input was taken as sound.
    void Replay(const std::string& target,
                const std::function<bool(const fs::path&, const std::string&)>& read) {
        const fs::path folder = fs::path(ZURI_SOURCE_DIR) / "tests/fixtures/fuzz" / target;
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder))
            files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        ASSERT_FALSE(files.empty()) << folder;
        for (const fs::path& file : files) {
            std::ifstream in(file, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const bool damaged = file.filename().string().rfind("bad-", 0) == 0;
            if (damaged)
                ExpectError(file.filename().string());
            EXPECT_EQ(read(file, bytes), !damaged) << file.filename();
        }
    }
};

TEST_F(CorpusReplay, Png) {
    Replay("png", [](const fs::path& file, const std::string& bytes) {
        auto picture = Texture2D::DecodePNG(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
            file.filename().string());
        return picture != nullptr;
    });
}

TEST_F(CorpusReplay, SpriteSheet) {
    Replay("sprite_sheet", [](const fs::path& file, const std::string& bytes) {
        auto sheet = SpriteSheet::Parse(bytes, file.filename().string());
        return sheet && !sheet->sprites().empty();
    });
}

TEST_F(CorpusReplay, Terms) {
    Replay("terms", [](const fs::path& file, const std::string&) {
        Localization::Initialize(file);
        return !Localization::Languages().empty();
    });
}

} // namespace
} // namespace engine
