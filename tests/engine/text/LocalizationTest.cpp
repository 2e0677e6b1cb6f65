/*
 * Loads term tables from JSON and checks the lookups, the switch of language and the handling of
 * bad data. Localization is called through static functions, so each test first calls Initialize
 * with the table it needs, and what follows works on that table and the current language. A lookup
 * either reports a missing text to its caller or falls back to the term itself with a warning.
 */
#include "engine/text/Localization.h"
#include "support/EngineTest.h"

#include <fstream>

namespace engine {
namespace {

class LocalizationTest : public testing::EngineTest {
protected:
    // Each call overwrites the same file, and the stream closes before the path is returned, so a
    // reader finds the whole text. The damaged-file test looks for this file name in the error.
    std::filesystem::path Write(const std::string& text) {
        auto path = dataDir() / "terms.json";
        std::ofstream(path) << text;
        return path;
    }
};

TEST_F(LocalizationTest, TheShippedTableHasTheMenuLanguagesAndStartsInEnglish) {
    Localization::Initialize(std::filesystem::path(ZURI_SOURCE_DIR) / "content/terms/terms.json");
    const auto& languages = Localization::Languages();
    ASSERT_EQ(languages.size(), 13u);
    EXPECT_EQ(languages[0], "Chinese (Simplified)");
    EXPECT_EQ(languages[1], "Chinese(Traditional)");
    EXPECT_EQ(languages.back(), "English");
    // The starting language is not simply the first in the list, which is Chinese here.
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
}

TEST_F(LocalizationTest, SwitchTranslateAndRefuseUnknownLanguages) {
    // French comes first but English is current at the start. "Quit" has an empty French text on
    // purpose.
    Localization::Initialize(Write(R"({"languages": ["French", "English"],
        "terms": {"Play": {"English": "Play", "French": "Jouer"}, "Quit": {"English": "Quit", "French": ""}}})"));
    int changes = 0;
    Localization::AddChangedCallback([&] { ++changes; });
    std::string text;
    EXPECT_TRUE(Localization::TryTranslate("Play", text));
    EXPECT_EQ(text, "Play");

    EXPECT_TRUE(Localization::SetLanguage("French"));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(Localization::TryTranslate("Play", text));
    EXPECT_EQ(text, "Jouer");
    // An empty entry is missing: no other language stands in.
    EXPECT_FALSE(Localization::TryTranslate("Quit", text));
    EXPECT_FALSE(Localization::TryTranslate("Nothing", text));

    // A refused language returns false, keeps the current one and tells no callback.
    EXPECT_FALSE(Localization::SetLanguage("Klingon"));
    EXPECT_EQ(Localization::CurrentLanguage(), "French");
    EXPECT_EQ(changes, 1);
}

TEST_F(LocalizationTest, ADamagedFileIsOneErrorAndAnEmptyTable) {
    // JSON that breaks off, a list of the wrong type, and a number where a text belongs. The last
    // has a valid language list, yet that is dropped along with the rest.
    const char* cases[] = {"{\"languages\": [\"English\"", "{\"languages\": \"English\"}",
                           R"({"languages": ["English"], "terms": {"Play": {"English": 3}}})"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        // Announced before the load that logs it.
        ExpectError("terms.json\" is damaged at");
        Localization::Initialize(Write(text));
        EXPECT_TRUE(Localization::Languages().empty());
        EXPECT_EQ(Localization::CurrentLanguage(), "English");
        std::string out;
        EXPECT_FALSE(Localization::TryTranslate("Play", out));
    }
}

TEST_F(LocalizationTest, AMissingTermWarnsOncePerLanguageAndRunsOnWithTheTerm) {
    Localization::Initialize(Write(R"({"languages": ["French", "English"],
        "terms": {"Play": {"English": "Play"}}})"));
    ASSERT_TRUE(Localization::SetLanguage("French"));
    // A menu built at every opening asks again each time.
    for (int opening = 0; opening < 3; ++opening) {
        // "Play" has no French text and "Resume" is not in the table at all; both come back as the
        // term.
        EXPECT_EQ(Localization::TranslateOrTerm("Play"), "Play");
        EXPECT_EQ(Localization::TranslateOrTerm("Resume"), "Resume");
    }
    EXPECT_EQ(CountLogs("no text for the term \"Play\" in French", LogLevel::Warning), 1);
    EXPECT_EQ(CountLogs("no text for the term \"Resume\" in French", LogLevel::Warning), 1);
    // Warnings are kept apart by language, so "Resume" is warned about once more in English.
    ASSERT_TRUE(Localization::SetLanguage("English"));
    Localization::TranslateOrTerm("Resume");
    Localization::TranslateOrTerm("Resume");
    EXPECT_EQ(CountLogs("no text for the term \"Resume\" in English", LogLevel::Warning), 1);
}

} // namespace
} // namespace engine
