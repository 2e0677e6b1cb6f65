/*
 * Checks how developer settings are put together from built-in defaults, a JSON file in the data
 * folder and environment variables, each source overriding the one before it. The tests put a
 * file, or a folder, in the expected place, call DeveloperSettings::Read and compare both the
 * values and the logged warnings. A faulty developer code leaves the earlier value standing.
 * Variables set with setenv belong to the whole process, so the fixture that uses them also
 * removes them. The last test replays a fuzz corpus against a table of expected results.
 */
#include "devtools/DeveloperSettings.h"
#include "support/EngineTest.h"
#include "support/FuzzCorpus.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

class DeveloperSettingsTest : public engine::testing::EngineTest {
protected:
    // The parent folder is made first, since an ofstream creates no folders. The stream is a
    // temporary, so the file is flushed and closed before the caller goes on to read it.
    void Write(const std::string& text) {
        const auto file = dataDir() / DeveloperSettings::kFile;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
};

TEST_F(DeveloperSettingsTest, TheDefaultThenTheFileThenTheEnvironment) {
    // No `file` means none is written, a null `variable` means none is given, which differs from
    // an empty one, and a null `warning` means that no warning at all may be logged.
    struct Case {
        std::optional<std::string> file;
        const char* variable;
        int32_t code;
        const char* warning;
    };
    // A refused value falls back to the source before it: with 42 in the file and "abc" in the
    // variable the code stays 42, not 315. The numbers sit at the edges: 2147483648 is one above
    // the largest int32_t, and 4294967296 would become 0 if it were cut to 32 bits. In the last
    // row the file is one byte too long and is refused, yet the variable still gives 9.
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
        // Without this a row that has no file would read the one left by the row before.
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
    // The folder takes the full path of the settings file, so the path exists but holds nothing
    // that can be read as a file.
    std::filesystem::create_directories(dataDir() / DeveloperSettings::kFile);
    EXPECT_EQ(DeveloperSettings::Read(dataDir(), nullptr).developerCode, 315);
    EXPECT_EQ(
        CountLogs("The developer settings developer/settings.json cannot be read", engine::LogLevel::Warning),
        1);
}

} // namespace

namespace {

class DeveloperSettingsOutsideTest : public engine::testing::EngineTest {
protected:
    // Variables left set would reach the tests that run later in the same process. Removing one
    // that was never set does no harm, so this fits every test of the fixture.
    void TearDown() override {
        for (const char* name : {"ZURI_LEVEL_PACK_URL", "ZURI_CHAT_OPENROUTER_KEY", "ZURI_CHAT_QWEN_URL"})
            ::unsetenv(name);
        EngineTest::TearDown();
    }
    // The mode is set only after the text is written, since some callers pass one without write
    // access.
    DeveloperSettings ReadWith(const std::string& text, std::filesystem::perms perms) {
        const auto file = dataDir() / DeveloperSettings::kFile;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        std::filesystem::permissions(file, perms);
        return DeveloperSettings::Read(dataDir(), nullptr);
    }
};

TEST_F(DeveloperSettingsOutsideTest, AddressesAndKeysFromTheFileThenTheEnvironment) {
    using std::filesystem::perms;
    // The qwen key is a number instead of a string, and "elsewhere" is not a provider the settings
    // know.
    const std::string text = R"({"levelPackUrl": "http://127.0.0.1:1/Levels.zip",
        "chat": {"openrouter": {"url": "https://or.invalid/api/v1", "key": "file-key"},
                 "qwen": {"url": "https://qwen.invalid/x", "key": 5}, "elsewhere": {"key": "ignored"}}})";
    DeveloperSettings settings = ReadWith(text, perms::owner_read | perms::owner_write);
    EXPECT_EQ(settings.levelPackUrl, "http://127.0.0.1:1/Levels.zip");
    ASSERT_TRUE(settings.Chat("openrouter"));
    EXPECT_EQ(settings.Chat("openrouter")->url, "https://or.invalid/api/v1");
    EXPECT_EQ(settings.Chat("openrouter")->key, "file-key");
    // A key of the wrong type reads as no key and an unknown provider as a null pointer. Neither
    // of them is worth a warning, as the last check of this block shows.
    EXPECT_EQ(settings.Chat("qwen")->key, "");
    EXPECT_EQ(settings.Chat("elsewhere"), nullptr);
    EXPECT_TRUE(Messages(engine::LogLevel::Warning).empty());

    ::setenv("ZURI_LEVEL_PACK_URL", "https://pack.invalid/p.zip", 1);
    ::setenv("ZURI_CHAT_OPENROUTER_KEY", "variable-key", 1);
    ::setenv("ZURI_CHAT_QWEN_URL", "https://other.invalid/y", 1);
    // The file is the same as before, so every difference comes from the variables. Each one
    // replaces a single member: openrouter takes its key from the variable and keeps the address
    // from the file.
    settings = ReadWith(text, perms::owner_read | perms::owner_write);
    EXPECT_EQ(settings.levelPackUrl, "https://pack.invalid/p.zip");
    EXPECT_EQ(settings.Chat("openrouter")->key, "variable-key");
    EXPECT_EQ(settings.Chat("openrouter")->url, "https://or.invalid/api/v1");
    EXPECT_EQ(settings.Chat("qwen")->url, "https://other.invalid/y");
}

TEST_F(DeveloperSettingsOutsideTest, KeysInAFileOthersMayReadAreIgnoredWithoutNamingThem) {
    using std::filesystem::perms;
    const std::string text =
        R"({"chat": {"deepseek": {"url": "https://ds.invalid/c", "key": "secret-key-value"}}})";
    // Each mode adds one read permission beyond the owner's, so either the group's or the others'
    // is enough to have the key ignored.
    for (const perms mode : {perms::owner_read | perms::group_read, perms::owner_read | perms::others_read}) {
        ClearLogs();
        const DeveloperSettings settings = ReadWith(text, mode);
        EXPECT_EQ(settings.Chat("deepseek")->key, "");
        // Only the key is dropped; the address from the same file still counts.
        EXPECT_EQ(settings.Chat("deepseek")->url, "https://ds.invalid/c");
        const auto warnings = Messages(engine::LogLevel::Warning);
        // An ASSERT, because the next lines index the first warning.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(DeveloperSettings::kFile), std::string::npos);
        // The warning names the file but must not repeat the key, or the log would give it away.
        EXPECT_EQ(warnings[0].find("secret-key-value"), std::string::npos);
    }
}

} // namespace

namespace {

// The fuzz target's corpus: a usable code is taken, anything else is one warning per member at
// fault (naming it where there is one) and the default.
TEST_F(DeveloperSettingsTest, TheSettingsCorpusReplaysWithTheDefaultForEveryFault) {
    struct Expected {
        int32_t code;
        int warnings;
        // Warnings naming a member: one for each.
        std::vector<const char*> members;
    };
    const int32_t kDefault = DeveloperSettings::kDefaultDeveloperCode;
    // Each seed with its code, its number of warnings and the members they name. A file that is no
    // JSON object gives one warning without a member, while two members of the wrong type give two
    // warnings.
    const std::map<std::string, Expected> expected = {
        {"code.json", {4242, 0, {}}},
        {"full.json", {-7, 0, {}}},
        {"malformed.json", {kDefault, 1, {}}},
        {"not-an-object.json", {kDefault, 1, {}}},
        {"out-of-range.json", {kDefault, 1, {"developerCode"}}},
        {"wrong-type.json", {kDefault, 1, {"developerCode"}}},
        {"members-of-other-types.json", {kDefault, 2, {"developerCode", "levelPackUrl"}}},
    };
    const auto files = engine::testing::ReadFuzzCorpus("developer_settings");
    // The equal count also catches an expectation whose seed has gone; the lookup below catches a
    // seed under an unexpected name.
    ASSERT_EQ(files.size(), expected.size()) << "every seed has its expectation";
    for (const auto& file : files) {
        const auto it = expected.find(file.name);
        ASSERT_NE(it, expected.end()) << file.name;
        ClearLogs();
        std::filesystem::create_directories(dataDir() / "developer");
        // Every seed is written over the same settings file, so truncating keeps the tail of a
        // longer one from staying behind a shorter one.
        std::ofstream(dataDir() / DeveloperSettings::kFile, std::ios::binary | std::ios::trunc) << file.bytes;
        EXPECT_EQ(DeveloperSettings::Read(dataDir(), nullptr).developerCode, it->second.code) << file.name;
        EXPECT_EQ(CountLogs("", engine::LogLevel::Warning), it->second.warnings) << file.name;
        for (const char* member : it->second.members)
            EXPECT_EQ(CountLogs(member, engine::LogLevel::Warning), 1) << file.name << " " << member;
    }
}

} // namespace
