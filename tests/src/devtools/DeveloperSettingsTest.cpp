#include "devtools/DeveloperSettings.h"
#include "support/EngineTest.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

class DeveloperSettingsTest : public engine::testing::EngineTest {
protected:
    void Write(const std::string& text) {
        const auto file = dataDir() / DeveloperSettings::kFile;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
};

TEST_F(DeveloperSettingsTest, TheDefaultThenTheFileThenTheEnvironment) {
    struct Case {
        std::optional<std::string> file;
        const char* variable;
        int32_t code;
        const char* warning;
    };
    const Case cases[] = {
        {std::nullopt, nullptr, 315, nullptr},
        {R"({"developerCode": 42})", nullptr, 42, nullptr},
        {R"({"developerCode": -2147483648, "other": "kept for later"})", nullptr, INT32_MIN, nullptr},
        {R"({"other": 1})", nullptr, 315, nullptr},
        {R"({"developerCode": 42})", "77", 77, nullptr},
        {std::nullopt, "-5", -5, nullptr},
        {R"({"developerCode": 42})", "abc", 42, "is not a 32-bit integer; the developer code stays 42"},
        {std::nullopt, "", 315, "is not a 32-bit integer"},
        {std::nullopt, "4294967296", 315, "is not a 32-bit integer"},
        {R"({"developerCode": 2147483648})", nullptr, 315, "is not a 32-bit integer"},
        {R"({"developerCode": "42"})", nullptr, 315, "is not a 32-bit integer"},
        {R"({"developerCode": 4.5})", nullptr, 315, "is not a 32-bit integer"},
        {R"({"developerCode": 4)", nullptr, 315, "are not a JSON object"},
        {"[42]", nullptr, 315, "are not a JSON object"},
        {std::string(DeveloperSettings::kMaxFileBytes + 1, ' '), "9", 9, "larger than"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(dataDir() / DeveloperSettings::kFile);
        if (c.file)
            Write(*c.file);
        ClearLogs();
        const DeveloperSettings settings = DeveloperSettings::Read(dataDir(), c.variable);
        EXPECT_EQ(settings.developerCode, c.code)
            << c.file.value_or("(none)") << " / " << (c.variable ? c.variable : "-");
        if (c.warning)
            EXPECT_TRUE(HasLog(c.warning, engine::LogLevel::Warning)) << c.warning;
        else
            EXPECT_TRUE(Messages(engine::LogLevel::Warning).empty());
    }
}

TEST_F(DeveloperSettingsTest, AFolderInTheFilesPlaceIsReportedAndNeverWaitedOn) {
    std::filesystem::create_directories(dataDir() / DeveloperSettings::kFile);
    EXPECT_EQ(DeveloperSettings::Read(dataDir(), nullptr).developerCode, 315);
    EXPECT_EQ(
        CountLogs("The developer settings developer/settings.json cannot be read", engine::LogLevel::Warning),
        1);
}

} // namespace

#include "support/FuzzCorpus.h"

namespace {

// The fuzz target's corpus: a usable code is taken, anything else is one warning (naming the member
// where there is one) and the default.
TEST_F(DeveloperSettingsTest, TheSettingsCorpusReplaysWithTheDefaultForEveryFault) {
    const auto files = engine::testing::ReadFuzzCorpus("developer_settings");
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        ClearLogs();
        std::filesystem::create_directories(dataDir() / "developer");
        std::ofstream(dataDir() / DeveloperSettings::kFile, std::ios::binary | std::ios::trunc) << file.bytes;
        const int32_t code = DeveloperSettings::Read(dataDir(), nullptr).developerCode;
        if (file.name == "code.json") {
            EXPECT_EQ(code, 4242);
        } else {
            EXPECT_EQ(code, DeveloperSettings::kDefaultDeveloperCode) << file.name;
            EXPECT_EQ(CountLogs("", engine::LogLevel::Warning), 1) << file.name;
            if (file.name != "malformed.json") {
                EXPECT_EQ(CountLogs("developerCode", engine::LogLevel::Warning), 1) << file.name;
            }
        }
    }
}

} // namespace
