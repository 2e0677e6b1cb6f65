// Replays the folder filter fuzz corpus through the parser and a check-only collect: no input may
// crash or copy anything, a damaged one ("bad-*") gives exactly one error naming it, a sound one none.

#include "Vesk.LD.Runtime/library/LdLevelFolderCreator.h"
#include "Vesk.LD.Runtime/model/LdDataManager.h"
#include "support/EngineTest.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class FolderFilterCorpusTest : public engine::testing::EngineTest {};

TEST_F(FolderFilterCorpusTest, EveryInputParsesWithAtMostOneError) {
    const fs::path corpus = fs::path(ZURI_SOURCE_DIR) / "tests/fixtures/fuzz/folder_filter";
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(corpus))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());
    fs::create_directories(dataDir() / "Levels/Main");
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string label = file.filename().string();
        if (label.rfind("bad-", 0) == 0)
            ExpectError(label);
        LdLevelFolderCreator::StaticCollectRaw(text, "Target", true, label);
        EXPECT_FALSE(fs::exists(dataDir() / "Levels/Target"));
    }
}

} // namespace
