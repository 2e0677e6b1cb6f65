// Replays the corpora of the record readers' fuzz targets (and any crash found, kept beside them): no
// input may make a reader fault; "bad-*" files are refused with a logged error or a thrown refusal,
// every other file is read without either.

#include "fuzz/RecordFuzz.h"
#include "support/FuzzCorpus.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using Reader = zurifuzz::RecordOutcome (*)(std::string_view, const std::filesystem::path&);

void Replay(const std::string& target, Reader read) {
    const auto files = engine::testing::ReadFuzzCorpus(target);
    ASSERT_GE(files.size(), 3u) << target;
    std::random_device device;
    const auto dataDir =
        std::filesystem::temp_directory_path() / ("zuri-test-" + target + "-" + std::to_string(device()));
    for (const auto& file : files) {
        SCOPED_TRACE(target + "/" + file.name);
        const zurifuzz::RecordOutcome outcome = read(file.bytes, dataDir);
        EXPECT_EQ(outcome.fault, std::nullopt);
        EXPECT_EQ(outcome.refused(), file.damaged)
            << outcome.errors << " errors, " << outcome.refusals << " refusals";
    }
}

TEST(RecordCorpusReplay, FolderHead) {
    Replay("folder_head", zurifuzz::FuzzFolderHeadInput);
}

TEST(RecordCorpusReplay, EditorPreferences) {
    Replay("editor_preferences", zurifuzz::FuzzEditorPreferencesInput);
}

TEST(RecordCorpusReplay, ProgressRecord) {
    Replay("progress_record", zurifuzz::FuzzProgressRecordInput);
}

TEST(RecordCorpusReplay, SettingsRecord) {
    Replay("settings_record", zurifuzz::FuzzSettingsRecordInput);
}

} // namespace
