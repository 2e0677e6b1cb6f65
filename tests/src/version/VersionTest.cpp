/*
 * Checks how version numbers turn into text, how the placeholders of a format string are filled
 * from the enabled version asset, and how that asset is chosen and announced in the log. Most
 * tests enable a hand-made asset with known numbers; the last one loads the values of the build
 * itself and can check only their form where they change from build to build.
 */
#include "version/Version.h"
#include "engine/core/Resources.h"
#include "support/EngineTest.h"
#include "version/BuildInfo.h"
#include "version/VersionDisplayBase.h"

#include <memory>

namespace {

class VersionTest : public engine::testing::EngineTest {
protected:
    // The asset is returned without being enabled, so a test can first look at the state with no
    // asset, or change fields before OnEnable.
    static std::shared_ptr<Version> Asset123() {
        auto asset = std::make_shared<Version>();
        asset->GameVersion.Major = 1;
        asset->GameVersion.Minor = 2;
        asset->GameVersion.Build = 3;
        asset->GitHash = "abc";
        asset->BuildTimestamp = "2024-01-02 03:04:05";
        BuildVersionNumber level;
        level.Major = 4;
        level.Minor = 5;
        level.Build = 6;
        asset->extraVersions = std::vector<ExtraVersionNumber>{{"Vesk LD", level}};
        return asset;
    }
};

TEST_F(VersionTest, NumberTexts) {
    BuildVersionNumber v;
    v.Major = 1;
    v.Minor = 2;
    v.Build = 3;
    v.Initialize();
    EXPECT_EQ(v.Version(VersionDeliniator::Dot), "1.2.3");
    EXPECT_EQ(v.Version(VersionDeliniator::Underscore), "1_2_3");
    EXPECT_EQ(v.ToString(), "1.2.3");
    EXPECT_EQ(v.ToShortString(), "1.2");
    EXPECT_EQ(v.ToSimpleString(), "1.2 (3)");
}

TEST_F(VersionTest, FormattedStrings) {
    // These three must run before OnEnable: with no instance the getters return a fixed text, and
    // the format comes back unfilled below a notice.
    EXPECT_EQ(Version::GetGameVersion(), "no version asset found");
    EXPECT_EQ(Version::GetExtraVersion("Vesk LD", VersionDeliniator::Dot), "no version asset found");
    EXPECT_EQ(VersionDisplayBase::GetFormattedString("game v{v}"), "No Version asset found\ngame v{v}");
    auto asset = Asset123();
    asset->OnEnable();
    struct Case {
        const char* format;
        const char* text;
    };
    // Names match in any letter case, an unknown name becomes an error text in place, and a
    // placeholder with no closing brace stays as written. In the "Nope" case the exclamation mark
    // comes from the format.
    const Case cases[] = {
        {"game v{v}\n{gitHash}", "game v1.2.3\nabc"},
        {"{v_} at {time}", "1_2_3 at 2024-01-02 03:04:05"},
        {"level {v:vesk ld} / {v:VESK LD}", "level 4.5.6 / 4.5.6"},
        {"{v:Nope}!", "Nope is not a valid version!"},
        {"open {v:Vesk LD", "open {v:Vesk LD"},
        {"{v:a{v:b}}", "ab is not a valid version is not a valid version"}, // each pass uses up a brace
    };
    for (const Case& c : cases)
        EXPECT_EQ(VersionDisplayBase::GetFormattedString(c.format), c.text) << c.format;
    // Without a delimiter argument the lookup returns a pointer, null for an unknown name, where
    // the other form returns a message.
    EXPECT_EQ(Version::GetExtraVersion("nope"), nullptr);
    asset->OnDisable();
    EXPECT_EQ(Version::Instance(), nullptr);
}

TEST_F(VersionTest, FirstAssetWinsAndLogsTheBannerOnce) {
    auto first = Asset123();
    first->OnEnable();
    auto second = Asset123();
    second->GitHash = "other";
    // The second asset differs only in its hash, so "other" in the log would show that it had
    // printed a banner.
    second->OnEnable();
    EXPECT_EQ(Version::Instance(), first.get());
    const std::string rule(26, '-');
    const std::string banner = rule + "\n-- Zuri\n" + rule +
                               "\n-- Version: 1.2.3\n-- Commit: abc\n-- Built: 2024-01-02 03:04:05\n" + rule;
    auto messages = Messages();
    // Compares whole messages, so the banner has to arrive as a single log record with its line
    // breaks inside.
    EXPECT_EQ(std::count(messages.begin(), messages.end(), banner), 1);
    EXPECT_FALSE(HasLog("other"));

    first->Print();
    EXPECT_TRUE(HasLog("Valid build Zuri => 1.2.3,  Vesk LD => 4.5.6\nZuri 1.2.3 + Vesk LD 4.5.6"));
    // Raises the build number of the game and of the extra version alike: 3 to 4 and 6 to 7.
    first->CheckIncrementBuildNumber();
    EXPECT_EQ(first->GameVersion.Build, 4);
    EXPECT_EQ((*first->extraVersions)[0].Version.Build, 7);
}

TEST_F(VersionTest, TheBuildsOwnValues) {
    Version::LoadAtStart();
    ASSERT_NE(Version::Instance(), nullptr);
    EXPECT_EQ(Version::GetGameVersion(), "1.0.0");
    EXPECT_EQ(Version::GetGameVersion(), engine::Application::version());
    EXPECT_EQ(Version::GetExtraVersion("Vesk LD", VersionDeliniator::Dot), "1.0.0");
    const std::string hash = BuildInfo::kGitHash;
    EXPECT_TRUE(hash == "unknown" || hash.size() == 8) << hash;
    const std::string time = BuildInfo::kBuildTimestamp;
    // The length is asserted first because the lines below index into the text. The form is that
    // of "2024-01-02 03:04:05", 19 characters with the space at index 10.
    ASSERT_EQ(time.size(), 19u) << time;
    EXPECT_EQ(time[4], '-');
    EXPECT_EQ(time[10], ' ');
    EXPECT_EQ(time[13], ':');
    EXPECT_EQ(CountLogs("-- Version: 1.0.0"), 1);
}

} // namespace
