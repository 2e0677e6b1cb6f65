// The browse screen's sort button in the real editor scene, over level folders whose write times are
// set here, so that newest-write-first, name order and the file system's own order all differ.

#include "Vesk.LD.Runtime/library/browse/LevelCellData.h"
#include "Vesk.LD.Runtime/library/browse/LevelListPanel.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LdDataManager.h"
#include "engine/core/GameObject.h"
#include "support/EditorScene.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace engine;
namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

// Fixture for the sort tests. A test lays out its levels before OpenEditor, presses the button by
// event, then compares the cells the panel holds with the filter stored for "Main".
class BrowseSortTest : public engine::testing::EditorSceneTest {
protected:
    // Copies a shipped level per name, the first written longest ago.
    void Levels(const Names& oldestFirst) {
        // One clock reading serves the whole batch, so the gaps are exact hours: with four names
        // the first is 100 hours old and the last 97. All lie in the past, which leaves the
        // present free for a later Touch to win.
        const auto now = fs::file_time_type::clock::now();
        for (size_t i = 0; i < oldestFirst.size(); ++i) {
            CopyShippedLevel("W01/L01", oldestFirst[i]);
            // This must follow the copy, because creating files inside a folder updates that
            // folder's write time.
            Touch(oldestFirst[i], now - std::chrono::hours(100 - static_cast<int>(i)));
        }
    }
    void Touch(const std::string& name, fs::file_time_type when) {
        fs::last_write_time(MainFolder() / name, when);
    }
    LevelListPanel* panel() const { return GameObject::FindObjectOfType<LevelListPanel>(true); }
    // Reads the panel without a null check, so a test asserts panel() first.
    Names Shown() const {
        Names names;
        for (const auto& cell : panel()->levelCellDataList)
            names.push_back(cell->levelName);
        return names;
    }
    std::shared_ptr<FolderFilter> Stored() const { return LdDataManager::GetFolderFilter("Main"); }
    // Sends the button's event instead of clicking, then steps four frames so the list can be
    // rebuilt before anything reads it.
    void PressSort() {
        Dispatch(nullptr, LDEvent::LevelFolderSortTypeChanged);
        StepFrames(4);
    }
};

TEST_F(BrowseSortTest, TheSortButtonTogglesNameOrderAndNewestWriteFirst) {
    Levels({"Zoo", "Apple", "Cave", "bridge"});
    OpenEditor();
    ASSERT_NE(panel(), nullptr);
    const Names newestFirst = {"bridge", "Cave", "Apple", "Zoo"};
    EXPECT_EQ(Shown(), newestFirst) << "a folder without a filter lists newest write first";

    PressSort();
    // Case does not split the names: plain byte order would put "bridge" after "Zoo".
    EXPECT_EQ(Shown(), (Names{"Apple", "bridge", "Cave", "Zoo"}));
    ASSERT_NE(Stored(), nullptr) << "the order is kept for the folder";
    EXPECT_EQ(Stored()->sortType, FolderFilterSortType::Name);

    PressSort();
    EXPECT_EQ(Shown(), newestFirst);
    // The list alone can't tell this from a folder with no filter, so the stored type is checked
    // as well.
    EXPECT_EQ(Stored()->sortType, FolderFilterSortType::ModifyDate);

    // A level written again moves to the front on the next read of the folder.
    Touch("Zoo", fs::file_time_type::clock::now());
    LdDataManager::RefreshData();
    Dispatch(nullptr, LDEvent::DiskDataLoaded);
    StepFrames(4);
    EXPECT_EQ(Shown(), (Names{"Zoo", "bridge", "Cave", "Apple"}));
    std::string lastList;
    for (const std::string& line : TraceOf("library"))
        if (line.starts_with("library list "))
            lastList = line;
    // Only the last list line counts, as earlier ones come from the opening and the two presses.
    EXPECT_EQ(lastList, "library list \"Main\" 4 ModifyDate OR : \"Zoo\" \"bridge\" \"Cave\" \"Apple\"");
}

TEST_F(BrowseSortTest, TheButtonLeavesTheOtherOrdersAlone) {
    Levels({"Zoo", "Apple"});
    OpenEditor();
    ASSERT_NE(panel(), nullptr);
    // The button swaps only Name and ModifyDate; a folder stored with either of these types must
    // keep it after a press.
    for (FolderFilterSortType kept : {FolderFilterSortType::None, FolderFilterSortType::CreateDate}) {
        auto filter = std::make_shared<FolderFilter>();
        filter->sortType = kept;
        LdDataManager::SetFolderFilter("Main", filter);
        Dispatch(nullptr, LDEvent::DiskDataLoaded);
        StepFrames(4);
        PressSort();
        ASSERT_NE(Stored(), nullptr);
        EXPECT_EQ(Stored()->sortType, kept) << static_cast<int>(kept);
    }
}

} // namespace
