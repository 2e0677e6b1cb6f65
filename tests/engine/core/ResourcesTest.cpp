#include "engine/core/Resources.h"
#include "support/EngineTest.h"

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
    Resources::Register<Asset>("Enum Test/B", factory);
    Resources::Register<Asset>("Enum Test/A", factory);
    Resources::Register<Asset>("Enum Test/Sub/C", factory);
    Resources::Register<int>("Enum Test/D", [] { return std::make_shared<int>(1); });
    Resources::Register<Asset>("Enum Tests/E", factory);
    EXPECT_EQ(Resources::Paths<Asset>("Enum Test"),
              (std::vector<std::string>{"Enum Test/A", "Enum Test/B", "Enum Test/Sub/C"}));
    EXPECT_EQ(Resources::Paths<Asset>("Enum Test/"), Resources::Paths<Asset>("Enum Test"));
    EXPECT_EQ(made, 0);

    Resources::UnregisterFolder("Enum Test");
    EXPECT_TRUE(Resources::Paths<Asset>("Enum Test").empty());
    EXPECT_FALSE(Resources::Exists("Enum Test/D"));
    EXPECT_TRUE(Resources::Exists("Enum Tests/E")) << "a sibling folder sharing the prefix stays";
    Resources::UnregisterFolder("Enum Tests");
}

} // namespace
} // namespace engine
