// Replays the input readers' fuzz corpora through the same entry points as the fuzz targets: no
// input may crash, a damaged one ("bad-*") gives an error, a sound one none.

#include "engine/input/ActionCatalog.h"
#include "engine/input/ControllerMap.h"
#include "engine/input/ScriptedInputBackend.h"
#include "support/EngineTest.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace engine::input;

using Reader = std::function<bool(const std::string& bytes, std::string& error)>;

class InputReaderCorpus : public engine::testing::EngineTest {};

TEST_F(InputReaderCorpus, DamagedInputsGiveAnErrorAndSoundOnesNone) {
    // The parsers differ in signature and result type, so each is wrapped to one shape: true when
    // a value came back, with the message left in error. The first name in each pair is also the
    // corpus folder.
    const std::pair<const char*, Reader> targets[] = {
        {"action_catalog",
         [](const std::string& bytes, std::string& error) {
             return ActionCatalog::Parse(bytes, "fuzz input", error).has_value();
         }},
        {"controller_map",
         [](const std::string& bytes, std::string& error) {
             // Any non-negative action id counts as known here, so the outcome depends on the
             // map's bytes and not on a loaded catalog.
             return ControllerMap::FromJson(
                        bytes, [](int action) { return action >= 0; }, error)
                 .has_value();
         }},
        {"input_script",
         [](const std::string& bytes, std::string& error) {
             return ScriptedInputBackend::Parse(bytes, "fuzz input", error).has_value();
         }},
    };
    for (const auto& [target, read] : targets) {
        const fs::path folder = fs::path(ZURI_SOURCE_DIR) / "tests/fixtures/fuzz" / target;
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder))
            files.push_back(entry.path());
        // Directory order is unspecified; sorting keeps failure output in the same order on each
        // run.
        std::sort(files.begin(), files.end());
        // Without this check an empty folder would pass with nothing read.
        ASSERT_FALSE(files.empty()) << folder;
        for (const fs::path& file : files) {
            std::ifstream in(file, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // Searching backwards from position 0 can match only at the start, so "bad-x" counts
            // as damaged and "not-bad-x" does not.
            const bool damaged = file.filename().string().rfind("bad-", 0) == 0;
            std::string error;
            EXPECT_EQ(read(bytes, error), !damaged) << target << "/" << file.filename() << ": " << error;
            // Result and message must agree: a reader that succeeds but leaves text in error fails
            // here.
            EXPECT_EQ(error.empty(), !damaged) << target << "/" << file.filename();
        }
    }
}

} // namespace
