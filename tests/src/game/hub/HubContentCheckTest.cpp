// The hub's content check over the shipped content and over damaged copies of the vendor's codes and
// of the terms: each damage is a problem naming the copied file.

#include "game/hub/HubContentCheck.h"
#include "engine/core/ContentCheck.h"
#include "engine/core/Resources.h"
#include "game/hub/minigames/MiniGames.h"
#include "game/services/PlayerSkinSettings.h"
#include "support/EngineTest.h"

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Runs the hub's checks over the shipped files, then over copies with one piece of text changed.
// Copy writes the changed text into the test's data folder and Names looks for a problem that
// carries both that copy's path and part of the expected reason. The damage is made by text
// search, so a change to the shipped wording can require a change here.
class HubContentCheckTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The vendor's codes refer to skins and bundles by key, so these are registered before a
        // check looks them up.
        PlayerSkinSettings::RegisterShipped();
    }
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Replaces the first match only. If the text is not found the test fails here, and the copy is
    // still written, undamaged. The stream is a temporary, so the file is closed before its path
    // is returned.
    std::filesystem::path Copy(const std::string& name, std::string text, const std::string& from,
                               const std::string& to) {
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
        const std::filesystem::path file = dataDir() / name;
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    static bool Names(const engine::ContentReport& report, const std::filesystem::path& file,
                      const std::string& reason) {
        // One problem must match in both file and reason; two problems that each match in one do
        // not count.
        for (const auto& problem : report.problems())
            if (problem.file == file.string() && problem.reason.find(reason) != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(HubContentCheckTest, TheShippedHubContentPasses) {
    engine::ContentReport report;
    // The cabinet check reports games that are not registered, so they are registered before the
    // full check runs.
    MiniGames::Register();
    HubContentCheck::CheckAll(report);
    for (const auto& problem : report.problems())
        ADD_FAILURE() << problem.file << ": " << problem.item << ": " << problem.reason;
    EXPECT_TRUE(report.notes().empty());
}

TEST_F(HubContentCheckTest, TheCabinetNamesEachGameThatIsNotRegistered) {
    const auto& scenes = HubContentCheck::MiniGameScenes();
    ASSERT_EQ(scenes.size(), 5u);
    engine::ContentReport report;
    // The callback takes the place of the real registry and refuses only the third scene, so
    // exactly one problem must come out.
    HubContentCheck::CheckCabinet(report, [&](const std::string& path) { return path != scenes[2]; });
    ASSERT_EQ(report.problems().size(), 1u);
    EXPECT_EQ(report.problems()[0].reason,
              "the cabinet's game \"Assets/Scenes/_Mini Games/Zuri Snake.scene\" is not registered");
    engine::ContentReport none;
    HubContentCheck::CheckCabinet(none, [](const std::string&) { return true; });
    EXPECT_TRUE(none.problems().empty());
}

TEST_F(HubContentCheckTest, DamagedVendorCodesAreNamed) {
    const std::string shipped =
        Read(engine::Resources::ContentPath("settings/Player Skin/SkinVendorSettings.json"));
    struct Case {
        const char* from;
        const char* to;
        const char* reason;
    };
    // In order: eleven moves; twelve digits with a 3, where moves are 0 to 2; a second entry given
    // the first one's code; a key that names nothing; a bundle listing an unknown skin.
    const Case cases[] = {
        {"\"112200112200\"", "\"11220011220\"", "is not twelve moves"},
        {"\"112200112200\"", "\"112200112203\"", "is not twelve moves"},
        {"\"201201201201\"", "\"112200112200\"", "is used twice"},
        {"\"key\": \"Duvev Skin 3\"", "\"key\": \"Duvev Skin 9\"", "neither a skin nor a bundle"},
        {"\"Toast Skin 1\"]", "\"Toast Skin 7\"]", "which is no skin"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        const auto file = Copy("vendor" + std::to_string(++n) + ".json", shipped, c.from, c.to);
        engine::ContentReport report;
        HubContentCheck::CheckVendorCodes(file, report);
        EXPECT_TRUE(Names(report, file, c.reason));
    }
}

TEST_F(HubContentCheckTest, AWorldDialogWithoutItsEntranceEventIsNamed) {
    const std::string shipped = Read(engine::Resources::ContentPath("terms/terms.json"));
    // The terms are JSON, so the quotes inside the tag are stored with a backslash and the search
    // text needs it too. The reported reason has plain quotes.
    const auto file =
        Copy("terms.json", shipped, "<event=\\\"show W03 entrance\\\">", "<event=\\\"show W04 entrance\\\">");
    engine::ContentReport report;
    HubContentCheck::CheckDialogs(file, report);
    EXPECT_TRUE(Names(report, file, "does not send <event=\"show W03 entrance\">"));
    // Made from the shipped text again, so the wrong entrance event of the first copy plays no
    // part.
    const auto noEnd = Copy("terms2.json", shipped, "<event=\\\"roller awards check end\\\">", "");
    engine::ContentReport second;
    HubContentCheck::CheckDialogs(noEnd, second);
    EXPECT_TRUE(Names(second, noEnd, "does not end with"));
}

} // namespace
