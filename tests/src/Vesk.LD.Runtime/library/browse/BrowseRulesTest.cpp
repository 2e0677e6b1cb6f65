// The browse screen's rules on small inputs: which levels a folder lists under its filter and in
// which order, where a key move in the grid leads, which rows the folder column shows, the cart
// shelf's texts, and how many thumbnails stay loaded.

#include "Vesk.LD.Runtime/library/browse/LevelCartridgeCell.h"
#include "Vesk.LD.Runtime/library/browse/LevelCartridgePanel.h"
#include "Vesk.LD.Runtime/library/browse/LevelCellData.h"
#include "Vesk.LD.Runtime/library/browse/LevelFolderListView.h"
#include "Vesk.LD.Runtime/library/browse/LevelListPanel.h"
#include "Vesk.LD.Runtime/model/LevelFolderData.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// The rules are called as plain static functions with small hand-made inputs, so no scene or disk
// library is needed. For the level list, AllExist supplies the callbacks BuildList asks about each
// level, Filter makes the stored filter, and Listed reduces the result to its names for
// comparison. The folder rows, grid moves and cart texts are checked directly from arguments to
// results. The thumbnail test is the one that relies on shared state, a count kept across all
// LevelCellData objects.
Names Listed(const LevelListPanel::BuiltList& list) {
    Names names;
    for (const auto& level : list.levels)
        names.push_back(level.first);
    return names;
}

// Every level exists except the one called "Gone". A name without a stamp gets 0, while a stamp
// stored as nullopt is passed on as it is and stands for a level whose date cannot be read. The
// map is captured by value, so the source stays usable after this function returns.
LevelListPanel::LevelSource AllExist(std::map<std::string, std::optional<int64_t>> stamps = {}) {
    LevelListPanel::LevelSource source;
    source.exists = [](const std::string& name) { return name != "Gone"; };
    source.timestamp = [stamps](const std::string& name) -> std::optional<int64_t> {
        const auto found = stamps.find(name);
        return found == stamps.end() ? std::optional<int64_t>(0) : found->second;
    };
    return source;
}

FolderFilter Filter(TagFilterType mode, Names tags,
                    FolderFilterSortType sort = FolderFilterSortType::ModifyDate) {
    FolderFilter filter;
    filter.tagFilterType = mode;
    filter.sortType = sort;
    // With no tags given, the field keeps its default, so hasTags() answers false for such a
    // filter.
    if (!tags.empty())
        filter.tags = tags;
    return filter;
}

// Oldest write first, as the folder lists them; the list shows newest first.
const Names kFolder = {"Bridge #3", "Cave", "Tower #3 #12", "L2 Ice", "Zoo"};

TEST(LevelListRules, TheTagFilterAndItsModesPickTheLevels) {
    struct Case {
        const char* what;
        FolderFilter filter;
        Names listed;
        bool reset;
    };
    // Expected lists run from the back of kFolder: Zoo, L2 Ice, Tower, Cave, Bridge. OR with "#3"
    // keeps Tower and Bridge, while ARE drops Tower because it also carries "#12". A tag nobody
    // has is treated differently by mode: OR gives it up and shows everything, ARE shows an empty
    // list.
    const std::vector<Case> cases = {
        {"OR lists the levels holding a selected tag",
         Filter(TagFilterType::OR, {"#3"}),
         {"Tower #3 #12", "Bridge #3"},
         false},
        {"NOT lists the levels holding none",
         Filter(TagFilterType::NOT, {"#3"}),
         {"Zoo", "L2 Ice", "Cave"},
         false},
        {"ARE wants the very set of tags", Filter(TagFilterType::ARE, {"#3"}), {"Bridge #3"}, false},
        {"NOT without a tag lists only the untagged",
         Filter(TagFilterType::NOT, {}),
         {"Zoo", "L2 Ice", "Cave"},
         false},
        {"OR on a tag nobody has drops the tag and lists all",
         Filter(TagFilterType::OR, {"#9"}),
         {"Zoo", "L2 Ice", "Tower #3 #12", "Cave", "Bridge #3"},
         true},
        {"ARE on a tag nobody has stays empty", Filter(TagFilterType::ARE, {"#9"}), {}, false},
    };
    for (const Case& c : cases) {
        // A copy, because BuildList may clear the tags of the filter it is given, and the original
        // is still needed for the check below.
        FolderFilter filter = c.filter;
        const LevelListPanel::BuiltList list = LevelListPanel::BuildList(kFolder, &filter, AllExist());
        EXPECT_EQ(Listed(list), c.listed) << c.what;
        EXPECT_EQ(list.filterReset, c.reset) << c.what;
        // Reset clears the stored filter's tags; ARE keeps the tag selected.
        EXPECT_EQ(filter.hasTags(), !c.reset && c.filter.hasTags()) << c.what;
        // The tags offered come from the whole folder, whatever the filter hides, and are sorted
        // as text, so "#12" stands before "#3".
        EXPECT_EQ(list.tags, (Names{"#12", "#3"})) << c.what;
    }
}

TEST(LevelListRules, EachLevelShowsOnceAndMissingOnesNotAtAll) {
    FolderFilter filter;
    // Read from the back: A at place 3, B at 2, "Gone" skipped, and A at 0 dropped as already
    // listed. The newest mention of a name decides its place.
    const auto list = LevelListPanel::BuildList({"A", "Gone", "B", "A"}, &filter, AllExist());
    EXPECT_EQ(Listed(list), (Names{"A", "B"}));
    EXPECT_EQ(list.levels.front().second, 3) << "the place in the folder's list is kept";
}

TEST(LevelListRules, SortOrders) {
    const Names folder = {"b", "Zoo", "a", "B", "L10 x", "L2 x"};
    // Letters compare before case, so "b" and "B" stand together with the small one first. "L10 x"
    // comes before "L2 x" because the character 1 sorts before 2.
    FolderFilter byName = Filter(TagFilterType::OR, {}, FolderFilterSortType::Name);
    EXPECT_EQ(Listed(LevelListPanel::BuildList(folder, &byName, AllExist())),
              (Names{"a", "b", "B", "L10 x", "L2 x", "Zoo"}))
        << "the root collation, digits as characters";
    // Both of these sort types take the folder's own order reversed, without comparing names or
    // dates.
    for (FolderFilterSortType walk : {FolderFilterSortType::None, FolderFilterSortType::ModifyDate}) {
        FolderFilter filter = Filter(TagFilterType::OR, {}, walk);
        EXPECT_EQ(Listed(LevelListPanel::BuildList(folder, &filter, AllExist())),
                  (Names{"L2 x", "L10 x", "B", "a", "Zoo", "b"}));
    }
}

TEST(LevelListRules, TheCreationDateIsReadOnceAndAnUnreadableLevelSortsLast) {
    std::map<std::string, int> reads;
    LevelListPanel::LevelSource source = AllExist();
    const std::map<std::string, std::optional<int64_t>> stamps = {
        {"Old", 100}, {"New", 300}, {"Broken", std::nullopt}, {"Mid", 200}};
    // Counts the reads per name. Asking for the date inside the sort's comparison would read some
    // levels more than once, so the dates have to be fetched before sorting. A name outside the
    // table makes at() throw.
    source.timestamp = [&](const std::string& name) {
        ++reads[name];
        return stamps.at(name);
    };
    FolderFilter filter = Filter(TagFilterType::OR, {}, FolderFilterSortType::CreateDate);
    const auto list = LevelListPanel::BuildList({"Broken", "Mid", "Old", "New"}, &filter, source);
    // Newest first: 300, 200, 100, then the level without a date, although it was listed first.
    EXPECT_EQ(Listed(list), (Names{"New", "Mid", "Old", "Broken"}));
    for (const auto& [name, count] : reads)
        EXPECT_EQ(count, 1) << name;
}

TEST(LevelListRules, KeyMovesInTheGrid) {
    struct Case {
        int from;
        Direction direction;
        int to;
        const char* notice;
    };
    // Ten cells, four to a row: the last row holds 8 and 9.
    const std::vector<Case> cases = {
        {5, Direction::DOWN, 9, ""},
        {6, Direction::DOWN, -1, "On Last Row"},
        {3, Direction::RIGHT, 0, ""},
        {4, Direction::LEFT, 7, ""},
        {2, Direction::UP, -1, "On First Row"},
        {6, Direction::UP, 2, ""},
        {9, Direction::RIGHT, -1, ""},
        {8, Direction::LEFT, -1, ""},
        {1, Direction::None, -1, ""},
    };
    for (const Case& c : cases) {
        std::string notice;
        EXPECT_EQ(LevelListPanel::NavigationTarget(c.from, c.direction, 10, 4, &notice), c.to)
            << c.from << " " << static_cast<int>(c.direction);
        EXPECT_EQ(notice, c.notice) << c.from << " " << static_cast<int>(c.direction);
    }
}

TEST(FolderColumnRules, RowsOrderedByGroupWeightAndDigits) {
    const Names full = {"/d/Levels/Main/A", "/d/Levels/Archive/Old", "/d/Levels/Pack 2"};
    const Names shorts = {"Main/A", "Archive/Old", "Pack 2"};
    // Collapsed, the archive folder has no row, but the flag reports it and the toggle takes index
    // 2, right after the two visible rows.
    const auto collapsed = LevelFolderListView::BuildRows(full, shorts, false);
    EXPECT_EQ(collapsed.labels, (Names{"Pack 2", "Main/A"}));
    EXPECT_TRUE(collapsed.haveArchiveFolders);
    EXPECT_EQ(collapsed.archiveToggleEntryIdx, 2);
    const auto expanded = LevelFolderListView::BuildRows(full, shorts, true);
    // Once expanded, the archive folder comes last and its label loses the "Archive/" prefix,
    // while pathes keeps the full path.
    EXPECT_EQ(expanded.labels, (Names{"Pack 2", "Main/A", "Old"}));
    EXPECT_EQ(expanded.pathes.back(), "/d/Levels/Archive/Old");

    const auto onlyArchive =
        LevelFolderListView::BuildRows({"/d/Levels/Archive/Old"}, {"Archive/Old"}, false);
    // With nothing but archive folders there is no toggle to hide them behind: the row shows even
    // when collapsed, under its full short name.
    EXPECT_FALSE(onlyArchive.haveArchiveFolders);
    EXPECT_EQ(onlyArchive.labels, (Names{"Archive/Old"}));
}

TEST(FolderColumnRules, ADataFolderBelowAnArchiveFolderHidesNothing) {
    // "Archive" occurs here above the data folder, in the full paths only. Whether a folder is
    // archived must be judged by the short names, or every row would vanish.
    const Names full = {"/home/u/Archive/zuri/Levels/Main", "/home/u/Archive/zuri/Levels/Pack 2"};
    const auto rows = LevelFolderListView::BuildRows(full, {"Main", "Pack 2"}, false);
    EXPECT_FALSE(rows.haveArchiveFolders);
    EXPECT_EQ(rows.labels, (Names{"Main", "Pack 2"}));
}

TEST(FolderColumnRules, DigitsThatDoNotParseCountAsNone) {
    // The first number is too large for a 32-bit integer and the second has no digits at all;
    // neither may throw or change the order.
    const Names full = {"/d/Levels/B #999999999999", "/d/Levels/A #"};
    const auto rows = LevelFolderListView::BuildRows(full, {"B #999999999999", "A #"}, true);
    // Both keys are the group alone, so the listed order stands.
    EXPECT_EQ(rows.pathes, full);
}

} // namespace

namespace {

TEST(CartShelfRules, NotesAndInfoTexts) {
    EXPECT_EQ(LevelCartridgePanel::NoteFromTyped("first\\nsecond"), "first\nsecond");
    // The typed text is a, two backslashes and n. Only the last backslash and the n become a line
    // break, and the first backslash stays, so doubling it does not protect the n.
    EXPECT_EQ(LevelCartridgePanel::NoteFromTyped("a\\\\n"), "a\\\n");
    LevelFolderData head;
    head.cartName = "Demo";
    head.author = "Me\x01";
    head.note = "one\ntwo <b>";
    // The text mixes typed input with markup, so control characters and angle brackets in the
    // input must be made harmless for display, while real line breaks in the note are kept.
    const std::string info = LevelCartridgeCell::BuildInfoText(head, 0);
    EXPECT_EQ(info.find('\x01'), std::string::npos) << "a control character shows escaped";
    EXPECT_NE(info.find("Me\\x01"), std::string::npos);
    EXPECT_NE(info.find("one\ntwo"), std::string::npos) << "a line break stays one";
    EXPECT_EQ(info.find("<b>"), std::string::npos) << "typed markup shows as text";
    EXPECT_NE(info.find("Levels:0"), std::string::npos);
}

TEST(LevelCellDataRules, AtMostTheNewestThumbnailsStayLoaded) {
    std::vector<std::unique_ptr<LevelCellData>> cells;
    // Forty more than may stay loaded, so after the loop cells 0 to 39 have lost their thumbnails
    // and cell 40 is the oldest one still loaded.
    const std::size_t count = LevelCellData::kMaxLoaded + 40;
    for (std::size_t i = 0; i < count; ++i) {
        cells.push_back(std::make_unique<LevelCellData>("Level " + std::to_string(i), static_cast<int>(i)));
        cells.back()->Texture();
    }
    EXPECT_EQ(LevelCellData::LoadedCount(), LevelCellData::kMaxLoaded);
    EXPECT_FALSE(cells.front()->loaded());
    EXPECT_TRUE(cells.back()->loaded());
    // Shown again, the first comes back and the oldest loaded one goes.
    cells.front()->Texture();
    EXPECT_TRUE(cells.front()->loaded());
    // Loading the first cell again went over the limit by one, and cell 40, loaded longest ago,
    // made room for it.
    EXPECT_FALSE(cells[40]->loaded());
    EXPECT_EQ(LevelCellData::LoadedCount(), LevelCellData::kMaxLoaded);
    cells.clear();
    // Destroying a cell has to take it out of the shared count, or thumbnails of closed lists
    // would go on using up the limit.
    EXPECT_EQ(LevelCellData::LoadedCount(), 0u);
}

} // namespace
