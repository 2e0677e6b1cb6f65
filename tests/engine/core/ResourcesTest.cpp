/*
 * Checks two lookups: which registered paths lie below a folder for a given type, and which folder
 * on disk supplies the content. Both work on state that outlasts a test, the registry and an
 * environment variable, so the tests put it back at their end.
 */
#include "engine/core/Resources.h"
#include "support/EngineTest.h"

#include <cstdlib>
#include <filesystem>

namespace engine {
namespace {

class ResourcesTest : public testing::EngineTest {};

struct Asset {
    int value = 0;
};

TEST_F(ResourcesTest, FolderPathsListOnlyTheTypeBelowTheFolderAndMakeNothing) {
    int made = 0;
    auto factory = [&made] {
        ++made;
        return std::make_shared<Asset>();
    };
    // B is registered before A, yet the listing below is sorted. D is left out for its type, and E
    // because its folder merely starts with the same letters.
    Resources::Register<Asset>("Enum Test/B", factory);
    Resources::Register<Asset>("Enum Test/A", factory);
    Resources::Register<Asset>("Enum Test/Sub/C", factory);
    Resources::Register<int>("Enum Test/D", [] { return std::make_shared<int>(1); });
    Resources::Register<Asset>("Enum Tests/E", factory);
    EXPECT_EQ(Resources::Paths<Asset>("Enum Test"),
              (std::vector<std::string>{"Enum Test/A", "Enum Test/B", "Enum Test/Sub/C"}));
    EXPECT_EQ(Resources::Paths<Asset>("Enum Test/"), Resources::Paths<Asset>("Enum Test"));
    // Listing paths runs no factory.
    EXPECT_EQ(made, 0);

    Resources::UnregisterFolder("Enum Test");
    EXPECT_TRUE(Resources::Paths<Asset>("Enum Test").empty());
    // Unregistering goes by folder and not by type, so the int goes too.
    EXPECT_FALSE(Resources::Exists("Enum Test/D"));
    EXPECT_TRUE(Resources::Exists("Enum Tests/E")) << "a sibling folder sharing the prefix stays";
    // The factory holds a reference to the local made, so its last registration must not outlive
    // this test.
    Resources::UnregisterFolder("Enum Tests");
}

TEST_F(ResourcesTest, TheContentFolderIsTheNamedOneAloneElseTheFirstBesideTheProgram) {
    namespace fs = std::filesystem;
    const char* old = std::getenv("ZURI_CONTENT_DIR");
    // The text is copied because changing the environment can invalidate the pointer from getenv.
    // The optional keeps an unset variable apart from an empty one.
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    unsetenv("ZURI_CONTENT_DIR");
    // This test runs from a build tree, so after the two places beside the program comes the source
    // tree's folder, and one of them is the content that ships.
    const auto places = Resources::ContentPlaces();
    ASSERT_EQ(places.size(), 3u);
    EXPECT_TRUE(places[0].string().ends_with("share/zuri/content")) << places[0];
    EXPECT_EQ(places[1].filename(), "content");
    EXPECT_EQ(places[2], fs::path(ZURI_SOURCE_DIR) / "content");
    ASSERT_TRUE(Resources::ContentRoot());
    EXPECT_TRUE(fs::exists(Resources::ContentPath("terms/terms.json")));

    const fs::path named = fs::temp_directory_path() / "zuri-no-such-content-folder";
    setenv("ZURI_CONTENT_DIR", named.c_str(), 1);
    EXPECT_EQ(Resources::ContentPlaces(), std::vector<fs::path>{named});
    EXPECT_FALSE(Resources::ContentRoot()) << "a named folder that is missing is not passed over";
    // The path is still built under the named folder, although nothing exists there.
    EXPECT_EQ(Resources::ContentPath("terms/terms.json"), named / "terms/terms.json");

    if (saved)
        setenv("ZURI_CONTENT_DIR", saved->c_str(), 1);
    else
        unsetenv("ZURI_CONTENT_DIR");
}

} // namespace
} // namespace engine
