// Replays the dialog check's fuzz corpus: every problem names the terms file or the level file; the
// shipped files ("shipped-*") give none, the broken ones ("problem-*") at least one.

#include "fuzz/DialogContentCheckFuzz.h"
#include "support/EngineTest.h"
#include "support/FuzzCorpus.h"

namespace {

class DialogContentCheckCorpus : public engine::testing::EngineTest {};

TEST_F(DialogContentCheckCorpus, ReplaysEverySeed) {
    const auto files = engine::testing::ReadFuzzCorpus("dialog_content_check");
    ASSERT_GE(files.size(), 8u);
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        engine::ContentReport report;
        const fuzz::DialogCheckFiles checked =
            fuzz::CheckDialogContent(file.bytes, dataDir() / "check", report);
        for (const auto& problem : report.problems())
            EXPECT_TRUE(problem.file == checked.terms.string() || problem.file == checked.level.string())
                << problem.file;
        if (file.name.rfind("shipped-", 0) == 0) {
            EXPECT_TRUE(report.problems().empty()) << report.Lines().front();
        }
        if (file.name.rfind("problem-", 0) == 0) {
            EXPECT_FALSE(report.problems().empty());
        }
    }
}

} // namespace
