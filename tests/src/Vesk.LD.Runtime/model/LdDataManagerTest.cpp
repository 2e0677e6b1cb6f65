/*
 * Tests the static level library functions of LdDataManager and LdDataHelper, and the plain filter
 * and folder head types, against real files below the test's data folder. A test builds level
 * folders on disk, calls the library, then checks the answer, the manager's static fields, the
 * logged messages and what is on disk afterwards. The reading folder and the preferences live in
 * static members, so tests that depend on them first call ReadInitData or ReadFolder. An expected
 * error is announced with ExpectError before the call that logs it. Two derived fixtures add a
 * private content folder for shipped levels and a scripted file dialog.
 */
#include "Vesk.LD.Runtime/model/LdDataManager.h"
#include "ModelTestSupport.h"
#include "Vesk.LD.Runtime/model/LdDataHelper.h"
#include "engine/async/Task.h"
#include "engine/core/StaticReset.h"
#include "engine/render/Texture2D.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/SaveFile.h"
#include "engine/services/Clipboard.h"
#include "engine/services/FileDialog.h"
#include "support/EngineTest.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;
using engine::save::SaveFile;
using engine::save::SaveSettings;

namespace {

// Reads in binary so that comparisons are byte for byte. A file that cannot be opened gives an
// empty text, not an error.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Creates missing parent folders and replaces what the file held. The stream is a temporary, so it
// is closed and its text handed over before the next statement runs.
void WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Every path below the folder, for checking that refused calls left nothing behind.
std::set<std::string> TreeOf(const fs::path& folder) {
    // A sorted set makes two snapshots comparable whatever order the directory walk returns. Only
    // paths are recorded, so a changed file content does not show here.
    std::set<std::string> paths;
    std::error_code error;
    // The error code forms keep the walk from throwing: a folder that does not exist gives an
    // empty set, and an error on the way ends the walk with the paths found so far.
    for (auto it = fs::recursive_directory_iterator(folder, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error))
        paths.insert(it->path().string());
    return paths;
}

// Base fixture for the tests that touch the disk. It only works out the path of the main folder
// and does not create it; that happens through ReadInitData or through the files a test writes.
class LdDataManagerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        main_ = dataDir() / "Levels" / "Main";
    }

    // A level folder with a level file holding one wall.
    void MakeLevel(const fs::path& folder, const std::string& extraFile = {}) {
        // The level is named after the last component of its folder, so the name inside the file
        // and the folder name agree until a test renames the folder.
        LevelData level(folder.filename().string());
        UnitData wall;
        wall.uid = 3;
        wall.type = UnitType::Wall;
        level.AddUnit(wall);
        WriteText(folder / "main.zlv", level.WriteFile());
        // The extra file is empty; tests use it where only its name and extension matter.
        if (!extraFile.empty())
            WriteText(folder / extraFile, "");
    }

    // Sets the modification time explicitly so that an expected order does not hang on how quickly
    // the folders were made. Call it after the folder's contents exist, because adding an entry
    // updates the folder's time again.
    static void SetTime(const fs::path& path, int minutesAgo) {
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(minutesAgo));
    }

    fs::path main_;
};

TEST_F(LdDataManagerTest, FirstStartMakesTheMainFolderWithAnEmptyHeadAndReadsIt) {
    LdDataManager::ReadInitData();
    ASSERT_TRUE(fs::is_directory(main_));
    EXPECT_EQ(LdDataManager::ReadingFolderPath, main_.string());
    const SaveFile head(SaveSettings::Raw("Levels/Main/Folder Head.zfd"));
    // The default is nullopt, so a missing key can be told from a stored head that is merely
    // empty.
    const auto stored = head.Load<std::optional<LevelFolderData>>("Folder Head", std::nullopt);
    ASSERT_TRUE(stored.has_value());
    EXPECT_FALSE(stored->isCart);
    EXPECT_TRUE(stored->levelNameList.empty());
    ASSERT_NE(LdDataManager::openedFolder, nullptr);
    EXPECT_TRUE(LdDataManager::levelNameList.empty());
    EXPECT_FALSE(LdDataManager::InCartsMode);
    EXPECT_TRUE(LdDataManager::IsArchiveFolderExpand);
    EXPECT_FALSE(LdDataManager::IsExtraCamBoundsOn);
    EXPECT_TRUE(LdDataManager::folderFilterDict.empty());
    // A find result of 0 means the text begins with the words, not just that it contains them.
    EXPECT_EQ(LdDataManager::LoadInfoString().find("Vesk Maker"), 0u);
}

// Expected order by age: A (50 minutes), Archive (40), B (30), D (20). Archive is replaced by the
// levels inside it, "0" before "C" although C was made first. D appears twice because it holds two
// .zlv files, E is left out because its extension is in capitals, and Snapshot holds no level
// file.
TEST_F(LdDataManagerTest, ListingTakesTopFoldersOldestFirstAndDeeperOnesInListingOrder) {
    MakeLevel(main_ / "B");
    MakeLevel(main_ / "A");
    MakeLevel(main_ / "Archive" / "C");
    MakeLevel(main_ / "Archive" / "0");
    MakeLevel(main_ / "D", "copy.zlv");
    WriteText(main_ / "E" / "main.ZLV", "");
    WriteText(main_ / "Snapshot" / "A.png", "");
    // The times are set only after the last file is written, since each new entry would reset the
    // time of its folder. E keeps its creation time, which does not matter because it is not
    // listed.
    SetTime(main_ / "A", 50);
    SetTime(main_ / "Archive", 40);
    SetTime(main_ / "B", 30);
    SetTime(main_ / "D", 20);
    SetTime(main_ / "Snapshot", 10);
    LdDataManager::ReadFolder(main_.string());
    EXPECT_EQ(LdDataManager::levelNameList, (std::vector<std::string>{"A", "0", "C", "B", "D", "D"}));
}

// A prefix counts only when it ends at a separator or at the end of the text: "Res" and
// "Res/Tutorials" lead to the shipped levels, while "Resources/x" is an ordinary folder below
// Levels.
TEST_F(LdDataManagerTest, ShortAndFullPathsMapByWholeComponents) {
    const std::string levels = LdDataManager::levelsFullPath();
    const std::string res = LdDataManager::resFullPath();
    EXPECT_EQ(levels, (dataDir() / "Levels").string());
    EXPECT_EQ(LdDataManager::ShortToFullPath("Res/Tutorials"), res + "/Tutorials");
    EXPECT_EQ(LdDataManager::ShortToFullPath("Res"), res);
    EXPECT_EQ(LdDataManager::ShortToFullPath("Main"), levels + "/Main");
    // An absolute path passes through unchanged and is not placed below Levels.
    EXPECT_EQ(LdDataManager::ShortToFullPath("/elsewhere/x"), "/elsewhere/x");
    EXPECT_EQ(LdDataManager::ShortToFullPath("Resources/x"), levels + "/Resources/x");
    // The way back drops a trailing slash and gives an empty text for whatever lies outside both
    // roots. The levels path in the middle of a longer path does not count, nor does a sibling
    // whose name merely starts the same, such as "Levels2".
    const std::pair<std::string, std::string> toShort[] = {
        {levels + "/Main/A", "Main/A"},
        {levels + "/Main/A/", "Main/A"},
        {res + "/Tutorials", "Res/Tutorials"},
        {res, "Res"},
        {"/tmp/elsewhere", ""},
        {"/tmp" + levels + "/Main", ""},
        {levels + "2/Main", ""},
        {"", ""},
    };
    for (const auto& [full, expected] : toShort)
        EXPECT_EQ(LdDataManager::FullToShortPath(full), expected) << full;
    EXPECT_TRUE(LdDataManager::IsShortPathInResFolder("Res"));
    EXPECT_TRUE(LdDataManager::IsShortPathInResFolder("Res/Tutorials"));
    EXPECT_FALSE(LdDataManager::IsShortPathInResFolder("Resources/x"));
}

TEST_F(LdDataManagerTest, MoveFolderRefusesEmptyTextsAMissingSourceAndAnExistingTarget) {
    LdDataManager::ReadInitData();
    MakeLevel(main_ / "A");
    MakeLevel(main_ / "B");
    // Only the existing target has its message checked here; for the two empty texts the false
    // answer is what counts.
    ExpectError("Moving a folder refused: \"Main/B\" exists already");
    EXPECT_FALSE(LdDataManager::MoveFolder("Main/A", "Main/B"));
    EXPECT_FALSE(LdDataManager::MoveFolder("", "Main/C"));
    EXPECT_FALSE(LdDataManager::MoveFolder("Main/A", ""));
    ExpectError("Moving a folder refused: the folder \"Main/Missing\" does not exist");
    EXPECT_FALSE(LdDataManager::MoveFolder("Main/Missing", "Main/C"));
    // Both folders must still hold their level files: the refused move onto B may neither merge
    // nor replace anything.
    EXPECT_TRUE(fs::exists(main_ / "A" / "main.zlv"));
    EXPECT_TRUE(fs::exists(main_ / "B" / "main.zlv"));

    fs::create_directories(main_ / "Pack");
    MakeLevel(main_ / "Pack" / "P");
    // The target's missing parents "Moved" and "Deep" are created by the move. Afterwards the
    // manager reads the moved folder in place of Main, which the next checks see in the path and
    // in the list holding only "P".
    EXPECT_TRUE(LdDataManager::MoveFolder("Main/Pack", "Moved/Deep/Pack"));
    EXPECT_TRUE(fs::exists(dataDir() / "Levels/Moved/Deep/Pack/P/main.zlv"));
    EXPECT_FALSE(fs::exists(main_ / "Pack"));
    EXPECT_EQ(LdDataManager::ReadingFolderPath, (dataDir() / "Levels/Moved/Deep/Pack").string());
    EXPECT_EQ(LdDataManager::levelNameList, std::vector<std::string>{"P"});
}

TEST_F(LdDataManagerTest, UniqueLevelNamesCountCopiesUp) {
    LdDataManager::ReadInitData();
    MakeLevel(main_ / "Cave");
    MakeLevel(main_ / "Cave CP01");
    // "Cave" and "Cave CP01" are both taken, so the counter goes on to 02. A free name such as
    // "Grotto" comes back without a suffix.
    EXPECT_EQ(LdDataManager::GetUniqueLevelName("Cave"), "Cave CP02");
    EXPECT_EQ(LdDataManager::GetUniqueLevelName("Grotto"), "Grotto");
}

TEST_F(LdDataManagerTest, UnsafeNamesAndFoldersAreRefusedAndWriteNothing) {
    LdDataManager::ReadInitData();
    MakeLevel(main_ / "Cave");
    // The parent of the data folder is watched as well, since a path with enough ".." steps would
    // write beside the data folder and leave its own tree unchanged.
    const fs::path outside = dataDir().parent_path();
    const auto before = TreeOf(dataDir());
    // If this folder does not exist, both snapshots are empty, and the later comparison still
    // fails as soon as a refused call creates it.
    const auto beforeOutside = TreeOf(outside / "Levels");
    engine::Texture2D picture(4, 4);
    // Besides empty names, dot names, separators, an absolute path and a line break, the list has
    // Unicode direction controls such as U+202E, which reorder the characters that follow and make
    // a name display differently from what it is.
    for (const std::string& name :
         std::vector<std::string>{"", ".", "..", "a/b", "a\\b", "/tmp/abs", "bad\nname", "\u202Etxt.exe",
                                  "left\u2066isolate", "embed\u202A", "end\u2069"}) {
        LevelData level(name);
        ExpectError("Saving a level refused");
        EXPECT_FALSE(LdDataManager::SaveLevelData(level)) << name;
        ExpectError("Saving a thumbnail refused");
        EXPECT_FALSE(LdDataManager::SaveLevelThumbnail(picture, name)) << name;
        ExpectError("Saving a snapshot refused");
        EXPECT_FALSE(LdDataManager::SaveLevelSnapshot(picture, name)) << name;
        ExpectError("Reading a level refused");
        EXPECT_EQ(LdDataManager::GetLevelData(name), nullptr) << name;
        // The existence check answers false for the same names; unlike the four calls before it,
        // no message is expected from it.
        EXPECT_FALSE(LdDataManager::IsLevelDataExist(name)) << name;
    }
    // Covers climbing out, single dots, an absolute path, an empty component, the read-only "Res"
    // root and a direction control. The move has a valid source, "Main/Cave", so its refusal must
    // come from the target.
    for (const std::string& folder : std::vector<std::string>{"..", "Main/../..", "Main/./x", "/tmp/abs",
                                                              "a//b", "Res/x", "Main/\u202Etxt.exe"}) {
        ExpectError("Creating a folder refused");
        LdDataManager::CreateAndReadFolder(folder);
        ExpectError("Moving a folder refused");
        EXPECT_FALSE(LdDataManager::MoveFolder("Main/Cave", folder)) << folder;
    }
    ExpectError("Duplicating a folder refused");
    // A refused duplication answers with an empty path, which callers have to tell apart from the
    // path of a new folder.
    EXPECT_EQ(LdDataHelper::DuplicateFolder((main_ / "Cave").string(), ".."), "");
    EXPECT_EQ(TreeOf(dataDir()), before);
    EXPECT_EQ(TreeOf(outside / "Levels"), beforeOutside);
    // These are the places the climbing names would reach: the level name ".." from Main leads to
    // Levels/main.zlv, and the folder "Main/../.." leads to the data folder itself.
    EXPECT_FALSE(fs::exists(dataDir() / "Levels/main.zlv"));
    EXPECT_FALSE(fs::exists(dataDir() / "main.zlv"));
}

TEST_F(LdDataManagerTest, ValidFileNamesDropOneTrailingBlankAndSeparators) {
    // Only one trailing blank is removed, so "Cave" with two blanks keeps one. The name ".." comes
    // through unchanged, so this clean-up does not replace the name check that the save functions
    // make.
    const std::pair<const char*, const char*> cases[] = {
        {"Cave  ", "Cave "}, {"Cave ", "Cave"}, {"a/b", "ab"},
        {"a\\b\t", "ab"},    {"..", ".."},      {"Grotte #3", "Grotte #3"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(LdDataHelper::GetValidFileName(text), expected) << text;
    EXPECT_TRUE(LdDataHelper::IsSafeShortPath("Main/Archive"));
    // A trailing slash leaves an empty last component, which is refused like "a//b".
    EXPECT_FALSE(LdDataHelper::IsSafeShortPath("Main/"));
}

TEST_F(LdDataManagerTest, ToolHistoryIsCutToFifteenAndEmptyTakesTheCatalogueOrder) {
    // No history has been stored at this point, so loading falls back to the order of this small
    // catalogue.
    model_test::UseCatalogue(
        R"({"toolOrderList": [{"type": "Glass"}, {"type": "Wall"}, {"type": "Crate"}]})");
    LdDataManager::LoadToolSelectionHistory();
    EXPECT_EQ(LdDataManager::ToolSelectionHistory,
              (std::vector<UnitType>{UnitType::Glass, UnitType::Wall, UnitType::Crate}));
    LdDataManager::ToolSelectionHistory.clear();
    // Twenty entries run from 4096 to 4115. The first fifteen are kept, so the last one left is
    // 4096 + 14 = 4110.
    for (int i = 0; i < 20; ++i)
        LdDataManager::ToolSelectionHistory.push_back(static_cast<UnitType>(4096 + i));
    LdDataManager::SaveToolSelectionHistory();
    // Emptied so that the next load must get its entries from the stored history and not from what
    // is still in memory.
    LdDataManager::ToolSelectionHistory.clear();
    LdDataManager::LoadToolSelectionHistory();
    ASSERT_EQ(LdDataManager::ToolSelectionHistory.size(), 15u);
    EXPECT_EQ(LdDataManager::ToolSelectionHistory.back(), static_cast<UnitType>(4110));
    // Wall is first neither in the catalogue, which starts with Glass, nor in the loaded history,
    // so the default tool follows neither order.
    EXPECT_EQ(LdDataManager::GetDefaultSelectTool(), UnitType::Wall);
}

TEST_F(LdDataManagerTest, LevelsSavedAndReadBackAreByteIdenticalAndTakeTheFolderName) {
    LdDataManager::ReadInitData();
    LevelData level("Cave");
    level.themeKey = "W01";
    UnitData note;
    note.uid = 9;
    note.type = UnitType::Note;
    // The text mixes two-byte and four-byte UTF-8 characters, so the byte comparison below also
    // covers the encoding of text outside ASCII.
    note.stringDict = std::make_shared<UnitStringDict>(UnitStringDict{{"text", "Grüße 🐈"}});
    level.AddUnit(note);
    // The name is put into the open head by hand before the saves. The check of GetFolderData
    // below expects exactly one "Cave", so saving must not list it a second time.
    LdDataManager::openedFolder->levelNameList.push_back("Cave");
    engine::Texture2D thumbnail(576, 324);
    ASSERT_TRUE(LdDataManager::SaveLevelThumbnail(thumbnail, "Cave"));
    ASSERT_TRUE(LdDataManager::SaveLevelToMainFolder(std::make_shared<LevelData>(level)));
    ASSERT_TRUE(LdDataManager::SaveLevelData(level));
    const std::string first = ReadAll(main_ / "Cave" / "main.zlv");

    auto back = LdDataManager::GetLevelData("Cave");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->path, "Main/Cave/main.zlv");
    // Saving the level that was just read must reproduce the first file exactly. A field lost,
    // reordered or filled in by reading would show as a difference.
    ASSERT_TRUE(LdDataManager::SaveLevelData(*back));
    EXPECT_EQ(ReadAll(main_ / "Cave" / "main.zlv"), first);
    EXPECT_EQ(LdDataManager::GetFolderData(main_.string())->levelNameList, std::vector<std::string>{"Cave"});

    // Renaming only the folder leaves the name "Cave" inside the file. Reading then takes the name
    // from the folder, while the uid still comes from the file.
    fs::rename(main_ / "Cave", main_ / "Grotto");
    auto renamed = LdDataManager::GetLevelData("Main", "Grotto");
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(renamed->name, "Grotto");
    // The path depends on how the level was asked for: by name alone it is "Main/Cave/main.zlv",
    // by folder and name it is the folder "Main", and by path it is the level folder
    // "Main/Grotto". Code that uses the path has to know which call produced it.
    EXPECT_EQ(renamed->path, "Main");
    EXPECT_EQ(renamed->uid, level.uid);
    auto byPath = LdDataManager::GetLevelDataByPath("Main/Grotto");
    ASSERT_NE(byPath, nullptr);
    EXPECT_EQ(byPath->name, "Grotto");
    EXPECT_EQ(byPath->path, "Main/Grotto");
    EXPECT_EQ(LdDataManager::GetLevelDataByPath("Main/Nothing"), nullptr);
}

TEST_F(LdDataManagerTest, ThumbnailsReadBackAtTheirSizeAndSnapshotsLandInTheSnapshotFolder) {
    LdDataManager::ReadInitData();
    engine::Texture2D picture(576, 324);
    // One red pixel in the last column of row 0 marks an edge of the picture. A picture flipped,
    // mirrored or cut by one column on the way through the file would not have it at the same
    // place.
    picture.SetPixel(575, 0, engine::Color32(255, 0, 0, 255));
    ASSERT_TRUE(LdDataManager::SaveLevelThumbnail(picture, "Cave"));
    EXPECT_TRUE(LdDataManager::IsThumbnailExist("Cave"));
    auto back = LdDataManager::GetLevelThumbnail("Cave");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->width(), 576);
    EXPECT_EQ(back->height(), 324);
    const engine::Color32 corner = back->GetPixel(575, 0);
    // The channels go through int vectors so that all four are compared at once.
    EXPECT_EQ(std::vector<int>({corner.r, corner.g, corner.b, corner.a}), std::vector<int>({255, 0, 0, 255}));
    ASSERT_TRUE(LdDataManager::SaveLevelSnapshot(picture, "Cave"));
    EXPECT_TRUE(fs::is_regular_file(main_ / "Snapshot" / "Cave.png"));
    EXPECT_EQ(LdDataManager::GetLevelThumbnail("Missing"), nullptr);
}

TEST_F(LdDataManagerTest, AllLevelDataSkipsAnUnreadableLevelWithAnError) {
    MakeLevel(main_ / "A");
    // B holds valid JSON with a uid of the wrong type, so it fails while the level is read. D has
    // a level file, but not under the name main.zlv, and is passed over without an announced
    // error.
    WriteText(main_ / "B" / "main.zlv", R"({"LevelData": {"type": "LevelData", "value": {"uid": "x"}}})");
    MakeLevel(main_ / "C");
    WriteText(main_ / "D" / "other.zlv", "");
    ExpectError("B/main.zlv");
    const auto levels = LdDataManager::GetAllLevelData("Main");
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0]->name, "A");
    EXPECT_EQ(levels[0]->path, "Main/A");
    EXPECT_EQ(levels[1]->name, "C");
    // The second call reads the files again and so reports B again; the message has to be
    // announced once more.
    ExpectError("B/main.zlv");
    // An empty folder text is accepted and finds the same two levels, whereas a path that climbs
    // out of the library gives an empty list and an error.
    EXPECT_EQ(LdDataManager::GetAllLevelData("").size(), 2u);
    ExpectError("Listing levels refused");
    EXPECT_TRUE(LdDataManager::GetAllLevelData("Main/../..").empty());
}

TEST_F(LdDataManagerTest, ARefusedLevelIsNamedAndItsFileStaysUntouched) {
    LdDataManager::ReadInitData();
    const std::string bad =
        R"({"LevelData": {"type": "LevelData", "value": {"unitDataList": [{"gridRect": 5}]}}})";
    WriteText(main_ / "Bad" / "main.zlv", bad);
    // The message has to lead to the place in the file: the kind of record, its index 0 in the
    // list, the field, and what was expected and found.
    ExpectError("UnitData 0 \"gridRect\": expected a record, found an integer");
    EXPECT_EQ(LdDataManager::GetLevelData("Bad"), nullptr);
    // A failed read must not repair, move or rewrite the level file, so its bytes are still those
    // written above.
    EXPECT_EQ(ReadAll(main_ / "Bad" / "main.zlv"), bad);
    ExpectError("There is no level file");
    EXPECT_EQ(LdDataManager::GetLevelData("Missing"), nullptr);
    fs::create_directories(main_ / "Big");
    {
        // The inner block closes the stream, so the file has its full size before GetLevelData
        // looks at it.
        std::ofstream big(main_ / "Big" / "main.zlv", std::ios::binary);
        // Seeking to 64 << 20 = 67108864 and writing one byte gives a file of 67108865 bytes, just
        // one over the limit, without writing the bytes before it.
        big.seekp(std::streamoff(64) << 20);
        big.put('}');
    }
    ExpectError("over 64 MiB");
    EXPECT_EQ(LdDataManager::GetLevelData("Big"), nullptr);

    WriteText(main_ / "Folder Head.zfd",
              R"({"Folder Head": {"type": "LevelFolderData", "value": {"isCart": 1}}})");
    // A number does not pass for a bool. Unlike a refused level, which comes back as null, an
    // unreadable head comes back as an empty one, so the result can be used directly.
    ExpectError("LevelFolderData \"isCart\": expected a bool");
    const auto head = LdDataManager::GetFolderData(main_.string());
    EXPECT_FALSE(head->isCart);
    EXPECT_TRUE(head->levelNameList.empty());
}

TEST_F(LdDataManagerTest, ALevelFileThatIsNoFileIsRefusedAtOnceAndAFailedWriteReplacesNothing) {
    LdDataManager::ReadInitData();
    fs::create_directories(main_ / "Pipe");
    // Opening a pipe for reading normally waits until someone opens it for writing. The kind of
    // file must therefore be checked before it is opened, or this test would hang.
    ASSERT_EQ(::mkfifo((main_ / "Pipe" / "main.zlv").c_str(), 0600), 0);
    ExpectError("not a regular file");
    EXPECT_EQ(LdDataManager::GetLevelData("Pipe"), nullptr);
    // The refusal has to be the only report: a message from the save file layer would mean that it
    // had tried to read the pipe after all.
    for (const std::string& message : Messages(engine::LogLevel::Error))
        EXPECT_EQ(message.find("Cannot read save file"), std::string::npos) << message;

    // A folder where the level file belongs: the write fails, and nothing claims an old file was there.
    fs::create_directories(main_ / "Taken" / "main.zlv");
    LevelData level("Taken");
    // Earlier messages are dropped so that the check for the text about the old file sees only
    // what this save logs.
    ClearLogs();
    ExpectError("Saving a level failed");
    EXPECT_FALSE(LdDataManager::SaveLevelData(level));
    EXPECT_FALSE(HasLog("the old file is replaced"));
    EXPECT_TRUE(fs::is_directory(main_ / "Taken" / "main.zlv"));
}

TEST_F(LdDataManagerTest, AHugeNameIsCutInTheMessageWithItsLength) {
    LdDataManager::ReadInitData();
    // The slash makes the name invalid, and the length is 100000 + 2 = 100002 characters. The
    // message must stay under 400 bytes and still give that full length.
    const std::string name = std::string(100000, 'n') + "/x";
    ExpectError("Saving a level refused");
    EXPECT_FALSE(LdDataManager::SaveLevelData(LevelData(name)));
    const auto errors = Messages(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_LT(errors[0].size(), 400u);
    EXPECT_NE(errors[0].find("(100002 characters)"), std::string::npos) << errors[0];
}

TEST_F(LdDataManagerTest, PreferencesKeepTheirSixKeys) {
    LdDataManager::ReadInitData();
    // Creating the folder also makes it the reading folder, so SaveFolderSelection below stores
    // Archive and the restart has something other than the default to return to.
    LdDataManager::CreateAndReadFolder("Main/Archive");
    auto filter = std::make_shared<FolderFilter>();
    filter->AddTag("#1");
    filter->ChangedTagsDescription("#1", "forest");
    filter->tagFilterType = TagFilterType::ARE;
    LdDataManager::SetFolderFilter("Main/Archive", filter);
    // This filter has no tag list at all. It must come back as an existing filter whose tags are
    // still unset, not as a missing filter or one with an empty list.
    LdDataManager::SetFolderFilter("Main", std::make_shared<FolderFilter>());
    LdDataManager::ToolSelectionHistory = {UnitType::Crate};
    // Each flag is set to the opposite of its first-start value, so a value that was not stored or
    // not loaded shows up as the default.
    LdDataManager::InCartsMode = true;
    LdDataManager::IsArchiveFolderExpand = false;
    LdDataManager::IsExtraCamBoundsOn = true;
    LdDataManager::SaveFolderFilterDict();
    LdDataManager::SaveToolSelectionHistory();
    LdDataManager::SaveFolderSelection();
    LdDataManager::SaveInCartsMode();
    LdDataManager::SaveArchiveFolderExpand();
    LdDataManager::SaveIsExtraCamBoundsOn();
    LdDataManager::Dispose();
    EXPECT_EQ(LdDataManager::openedFolder, nullptr);

    const SaveFile file(SaveSettings::Raw(LdDataManager::SETTINGS_SAVE_PATH));
    // The six keys are compared in order, which here is the order of the save calls above. A
    // renamed key would leave values stored under the old one unread.
    EXPECT_EQ(file.GetKeys(),
              (std::vector<std::string>{"FolderFilterDictionary", "ToolSelectionHistory", "LastSelectFolder",
                                        "IsInCartsMode", "IsArchiveFolderExpand", "ExtraCambounds"}));
    // Stands for a restart of the program: the static members are reset, so the values checked
    // next have to come from the file.
    engine::StaticReset::RunAll();
    LdDataManager::ReadInitData();
    EXPECT_EQ(LdDataManager::ReadingFolderPath, (main_ / "Archive").string());
    EXPECT_TRUE(LdDataManager::InCartsMode);
    EXPECT_FALSE(LdDataManager::IsArchiveFolderExpand);
    EXPECT_TRUE(LdDataManager::IsExtraCamBoundsOn);
    EXPECT_EQ(LdDataManager::ToolSelectionHistory, std::vector<UnitType>{UnitType::Crate});
    auto back = LdDataManager::GetFolderFilter("Main/Archive");
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->ContainsTag("#1"));
    EXPECT_EQ(back->GetTagsDescriptions(), "forest");
    EXPECT_EQ(back->tagFilterType, TagFilterType::ARE);
    ASSERT_NE(LdDataManager::GetFolderFilter("Main"), nullptr);
    EXPECT_FALSE(LdDataManager::GetFolderFilter("Main")->tags.has_value());
}

TEST_F(LdDataManagerTest, SavingThePreferencesTogetherIsOneWriteOrOneFailure) {
    LdDataManager::ReadInitData();
    LdDataManager::InCartsMode = true;
    LdDataManager::IsExtraCamBoundsOn = true;
    const fs::path file = dataDir() / LdDataManager::SETTINGS_SAVE_PATH;
    int replacements = 0;
    // The hook runs before a finished temporary file is renamed onto the target, so counting its
    // calls counts the writes. Six preferences saved together must give one.
    engine::save::SetBeforeRenameHookForTesting([&](const fs::path&) { ++replacements; });
    LdDataManager::SavePreferences();
    EXPECT_EQ(replacements, 1);
    const std::string before = ReadAll(file);

    // A write that does not land is one error, and the file keeps all six as they were.
    LdDataManager::InCartsMode = false;
    LdDataManager::ToolSelectionHistory = {UnitType::Crate};
    // Removing the temporary file just before the rename leaves nothing to move into place, so the
    // write fails while the target is still untouched.
    engine::save::SetBeforeRenameHookForTesting([&](const fs::path& temporary) {
        ++replacements;
        fs::remove(temporary);
    });
    ExpectError("The editor preferences could not be written");
    LdDataManager::SavePreferences();
    // The hook holds a reference to the local counter and must be removed before the test ends, or
    // a later write would use a variable that no longer exists.
    engine::save::SetBeforeRenameHookForTesting(nullptr);
    // The failed save made a single attempt, raising the count from 1 to 2; it neither retried nor
    // wrote the preferences one by one.
    EXPECT_EQ(replacements, 2);
    EXPECT_EQ(Messages(engine::LogLevel::Error).size(), 1u);
    EXPECT_EQ(ReadAll(file), before);
}

TEST_F(LdDataManagerTest, ALastFolderOutsideTheLibraryOrGoneFallsBackToMain) {
    fs::create_directories(dataDir() / "Elsewhere");
    // Four stored folders that must not be used: an existing one beside the library, an existing
    // absolute path elsewhere, one inside the library that is gone, and a relative text, although
    // it names the main folder.
    for (const std::string& stored : {(dataDir() / "Elsewhere").string(), std::string("/tmp"),
                                      (dataDir() / "Levels/Gone").string(), std::string("Levels/Main")}) {
        // Each round starts from reset static members, since otherwise the reading folder of the
        // previous round would still be set.
        engine::StaticReset::RunAll();
        SaveFile file(SaveSettings::Raw(LdDataManager::SETTINGS_SAVE_PATH));
        file.Save("LastSelectFolder", stored);
        // The stored text has to be in the file before ReadInitData reads that same file.
        file.Sync();
        LdDataManager::ReadInitData();
        EXPECT_EQ(LdDataManager::ReadingFolderPath, main_.string()) << stored;
        // Saving a level shows that the fallback also decides where levels go, not just which path
        // is displayed.
        LevelData level("Cave");
        EXPECT_TRUE(LdDataManager::SaveLevelData(level));
        EXPECT_TRUE(fs::exists(main_ / "Cave" / "main.zlv"));
    }
    EXPECT_FALSE(fs::exists(dataDir() / "Elsewhere" / "Cave"));
}

TEST_F(LdDataManagerTest, ADamagedPreferenceFileGivesDefaultsAndIsMovedAside) {
    const fs::path file = dataDir() / LdDataManager::SETTINGS_SAVE_PATH;
    WriteText(file, "{ damaged");
    ExpectError("The editor preferences cannot be read");
    LdDataManager::ReadInitData();
    EXPECT_TRUE(LdDataManager::IsArchiveFolderExpand);
    // The damaged bytes are kept under the added ending ".damaged". That frees the original name,
    // so the save below can write a new, readable file.
    EXPECT_EQ(ReadAll(fs::path(file.string() + ".damaged")), "{ damaged");
    LdDataManager::InCartsMode = true;
    LdDataManager::SaveInCartsMode();
    const SaveFile written(SaveSettings::Raw(LdDataManager::SETTINGS_SAVE_PATH));
    EXPECT_TRUE(written.Load("IsInCartsMode", false));
}

TEST_F(LdDataManagerTest, FilterFilesAreFoundByContainmentAndNeverOverwritten) {
    LdDataManager::ReadInitData();
    // With no filter file in the library, reading gives no value and copying creates nothing.
    EXPECT_FALSE(LdDataManager::GetFilterRawString(1).has_value());
    LdDataManager::CopyAnyFilterToFolder(1);
    EXPECT_FALSE(fs::exists(main_ / "Folder Filter 1.zff"));

    WriteText(main_ / "Folder Filter 12.zff", "twelve");
    // The number is searched for as text inside the file name: "Folder Filter 12" contains "Folder
    // Filter 1", so 1 finds it while 3 does not. The number -1 finds it too, although no file name
    // contains it.
    EXPECT_EQ(LdDataManager::GetFilterRawString(1), "twelve");
    EXPECT_EQ(LdDataManager::GetFilterRawString(-1), "twelve");
    EXPECT_FALSE(LdDataManager::GetFilterRawString(3).has_value());

    // The reading folder is now Other, which has no filter of its own. The copy takes the one from
    // Main and stores it here under the requested number 3.
    LdDataManager::CreateAndReadFolder("Other");
    LdDataManager::CopyAnyFilterToFolder(3);
    EXPECT_EQ(ReadAll(dataDir() / "Levels/Other/Folder Filter 3.zff"), "twelve");
    WriteText(dataDir() / "Levels/Other/Folder Filter 3.zff", "mine");
    ExpectError("exists already");
    // The target is now a file with other content. The copy reports this and leaves "mine" in
    // place.
    LdDataManager::CopyAnyFilterToFolder(3);
    EXPECT_EQ(ReadAll(dataDir() / "Levels/Other/Folder Filter 3.zff"), "mine");
}

TEST_F(LdDataManagerTest, FolderHeadsMarkCartridgesOnlyWhereAHeadExists) {
    LdDataManager::ReadInitData();
    LdDataManager::ToggleFolderIsCart(main_.string());
    EXPECT_TRUE(LdDataManager::GetFolderData(main_.string())->isCart);
    LdDataManager::SetFolderIsCart(main_.string(), false);
    EXPECT_FALSE(LdDataManager::GetFolderData(main_.string())->isCart);
    fs::create_directories(main_ / "Plain");
    // Toggling a folder without a head has no effect; in particular it does not create a head,
    // which would make the folder appear in the folder list.
    LdDataManager::ToggleFolderIsCart((main_ / "Plain").string());
    EXPECT_FALSE(LdDataManager::IsFolderDataExist((main_ / "Plain").string()));
    // The shipped level folders with heads are listed too; of the player's, only the one with a head.
    std::vector<std::string> own = LdDataManager::GetLevelFolderPaths();
    // rfind with start position 0 can match only at the beginning, so this drops each path that
    // does not start with the data folder.
    std::erase_if(own, [&](const std::string& folder) { return folder.rfind(dataDir().string(), 0) != 0; });
    EXPECT_EQ(own, std::vector<std::string>{main_.string()});
    LdDataManager::PrintAllLevelFolders();
    EXPECT_EQ(engine::services::Clipboard::Get().text(), "Main");
    EXPECT_TRUE(LdDataManager::DeleteFolder((main_ / "Plain").string()));
    // The second delete finds the folder gone and answers false.
    EXPECT_FALSE(LdDataManager::DeleteFolder((main_ / "Plain").string()));
}

// The folder column lists the folders holding a head at any depth without reading the level
// folders inside them: a folder inside another folder is not among them, and each folder is one row.
TEST_F(LdDataManagerTest, FolderHeadsAreFoundAtAnyDepthButNotInsideAFolder) {
    LdDataManager::ReadInitData();
    const fs::path levels = dataDir() / "Levels";
    MakeLevel(main_ / "Cave");
    // Main holds a head from ReadInitData, so the search stops there and Inner is not listed
    // although it has a head too.
    WriteText(main_ / "Inner/Folder Head.zfd", "{}");
    WriteText(levels / "Deep/er/Still/Folder Head.zfd", "{}");
    WriteText(levels / "Group/Pack 1/Folder Head.zfd", "{}");
    // The file name is not fixed: another file ending in .zfd marks the folder just as well.
    WriteText(levels / "Group/Pack 2/Other.zfd", "{}");
    MakeLevel(levels / "Plain/Level");
    // Here the head's name belongs to a folder, not a file, so Fake must not be listed.
    fs::create_directories(levels / "Fake/Folder Head.zfd");
    WriteText(levels / "Twice/Folder Head.zfd", "{}");
    // A second head file in the same folder must not produce a second row.
    WriteText(levels / "Twice/Extra.zfd", "{}");
    const fs::path outside = dataDir().parent_path() / (dataDir().filename().string() + "-heads");
    WriteText(outside / "Folder Head.zfd", "{}");
    // Neither link may count: the linked folder would bring in a folder from outside the library,
    // and the linked head file would turn Plain into a level folder.
    fs::create_directory_symlink(outside, levels / "Linked");
    fs::create_symlink(outside / "Folder Head.zfd", levels / "Plain/Folder Head.zfd");
    std::vector<std::string> own = LdDataManager::GetLevelFolderPaths();
    std::erase_if(own, [&](const std::string& folder) { return folder.rfind(dataDir().string(), 0) != 0; });
    // The result comes in path order, whatever the order of creation: Deep, the two packs below
    // Group, Main, Twice.
    const std::vector<std::string> expected = {
        (levels / "Deep/er/Still").string(), (levels / "Group/Pack 1").string(),
        (levels / "Group/Pack 2").string(), main_.string(), (levels / "Twice").string()};
    EXPECT_EQ(own, expected);
    EXPECT_EQ(LdDataManager::GetLevelFoldersContain("Pack"),
              (std::vector<std::string>{expected[1], expected[2]}));
    // This folder lies beside the data folder, so the test removes it itself.
    fs::remove_all(outside);
}

// A delete the file layer refuses is a failure to the caller too, with the refusal's one message,
// and leaves the folder and what it leads to in place.
TEST_F(LdDataManagerTest, RefusedDeletesAnswerFalseAndKeepTheFolder) {
    LdDataManager::ReadInitData();
    const fs::path outside = dataDir().parent_path() / (dataDir().filename().string() + "-outside");
    MakeLevel(outside / "Kept");
    // The link sits inside the library but leads out of it. Deleting it must neither follow it to
    // the level outside nor remove the link itself.
    fs::create_symlink(outside, main_ / "Link");
    ExpectError("Deleting a folder failed: ");
    EXPECT_FALSE(LdDataManager::DeleteFolder((main_ / "Link").string()));
    EXPECT_TRUE(fs::is_symlink(main_ / "Link"));
    EXPECT_TRUE(fs::exists(outside / "Kept" / "main.zlv"));

    ExpectError("Deleting a folder refused: ");
    // The root of the library and a path outside it are refused as targets, whereas the link above
    // is a permitted path whose deletion fails; the two messages differ accordingly.
    EXPECT_FALSE(LdDataManager::DeleteFolder(LdDataManager::levelsFullPath()));
    ExpectError("Deleting a folder refused: ");
    EXPECT_FALSE(LdDataManager::DeleteFolder(outside.string()));
    EXPECT_TRUE(fs::exists(main_));

    ExpectError("Deleting a folder failed: ");
    // Called directly, the helper reports a missing folder as an error.
    EXPECT_FALSE(LdDataHelper::DeleteFolder((main_ / "Missing").string()));
    ExpectError("Deleting a folder failed: ");
    EXPECT_FALSE(LdDataHelper::DeleteFolder((main_ / "Link").string()));
    fs::remove_all(outside);
}

// Points ZURI_CONTENT_DIR at a private folder beside the data folder, so that the shipped levels a
// test sees are the ones it made. The variable belongs to the whole process and must be restored
// afterwards.
class ShippedLevelsTest : public LdDataManagerTest {
protected:
    void SetUp() override {
        LdDataManagerTest::SetUp();
        content_ = dataDir().parent_path() / (dataDir().filename().string() + "-content");
        const char* old = std::getenv("ZURI_CONTENT_DIR");
        // The value is copied before setenv, which may make the pointer from getenv invalid. An
        // unset variable is kept apart from an empty one so that TearDown can restore either.
        old_ = old ? std::optional<std::string>(old) : std::nullopt;
        setenv("ZURI_CONTENT_DIR", content_.string().c_str(), 1);
    }
    void TearDown() override {
        if (old_)
            setenv("ZURI_CONTENT_DIR", old_->c_str(), 1);
        else
            unsetenv("ZURI_CONTENT_DIR");
        // Removing a folder that was not created is no error, so a test need not have made any
        // shipped level.
        fs::remove_all(content_);
        LdDataManagerTest::TearDown();
    }
    fs::path content_;
    std::optional<std::string> old_;
};

TEST_F(ShippedLevelsTest, ShippedLevelsReadButNeverWrite) {
    MakeLevel(content_ / "levels" / "Tutorials" / "T1");
    // This call takes the short path and turns it into the full path in the content folder, while
    // ReadFolder below expects a full path.
    LdDataManager::ReadFolderData("Res/Tutorials");
    EXPECT_EQ(LdDataManager::ReadingFolderPath, (content_ / "levels/Tutorials").string());
    LdDataManager::ReadFolder(LdDataManager::ReadingFolderPath);
    EXPECT_EQ(LdDataManager::levelNameList, std::vector<std::string>{"T1"});
    auto level = LdDataManager::GetLevelData("T1");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->path, "Res/Tutorials/T1/main.zlv");
    const auto before = TreeOf(content_);
    ExpectError("read only");
    EXPECT_FALSE(LdDataManager::SaveLevelData(*level));
    ExpectError("read only");
    EXPECT_FALSE(LdDataManager::SaveLevelThumbnail(engine::Texture2D(2, 2), "T1"));
    ExpectError("read only");
    // The target in Main could be written, but a move would remove the shipped source, so it is
    // refused as well.
    EXPECT_FALSE(LdDataManager::MoveFolder("Res/Tutorials", "Main/T"));
    EXPECT_EQ(TreeOf(content_), before);
}

// Registers a dialog that answers from a queue, so that import and export run without a window.
// With nothing queued it behaves as if the user had cancelled.
class LevelDialogsTest : public LdDataManagerTest {
protected:
    void SetUp() override {
        LdDataManagerTest::SetUp();
        dialog_ = std::make_shared<engine::services::ScriptedFileDialog>();
        engine::services::FileDialogs::Get().Register(dialog_);
    }
    std::shared_ptr<engine::services::ScriptedFileDialog> dialog_;
};

TEST_F(LevelDialogsTest, ExportCopiesTheLevelFolderAndLogsWhere) {
    MakeLevel(main_ / "Cave");
    const std::string chosen = (dataDir() / "Exports").string();
    // The second argument is the number of frames before the answer arrives. The task is therefore
    // still open right after the call and finished after three frames.
    dialog_->Enqueue({true, {chosen}}, 2);
    auto task = LdDataHelper::ExportFile("Cave Copy", (main_ / "Cave").string());
    EXPECT_FALSE(task.IsCompleted());
    StepFrames(3);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    ASSERT_EQ(dialog_->requests().size(), 1u);
    EXPECT_EQ(dialog_->requests()[0].title, "Save Level");
    EXPECT_EQ(dialog_->requests()[0].loadButtonText, "Save");
    EXPECT_EQ(dialog_->requests()[0].kind, engine::services::FileDialogKind::Save);
    // The level folder is copied into the chosen folder under the name given to ExportFile, not
    // under its own name "Cave".
    EXPECT_TRUE(fs::exists(dataDir() / "Exports/Cave Copy/main.zlv"));
    EXPECT_TRUE(HasLog("Save to " + chosen + "/Cave Copy", engine::LogLevel::Info));

    auto cancelled = LdDataHelper::ExportFile("Again", (main_ / "Cave").string());
    StepFrames(1);
    EXPECT_TRUE(cancelled.IsCompleted());
    EXPECT_FALSE(fs::exists(dataDir() / "Exports/Again"));
    // Neither a file browser nor a process on this system.
    ClearLogs();
    LdDataHelper::OpenInFileBrowser((main_ / "Cave").string());
    EXPECT_TRUE(logs().empty());

    const fs::path away = dataDir().parent_path() / (dataDir().filename().string() + "-away");
    // With a delay of 0 the answer is there at once, so this task is complete without stepping a
    // frame. The chosen folder is refused and not even created.
    dialog_->Enqueue({true, {away.string()}}, 0);
    ExpectError("outside the data folder");
    auto outside = LdDataHelper::ExportFile("Cave", (main_ / "Cave").string());
    EXPECT_TRUE(outside.IsCompleted());
    EXPECT_FALSE(fs::exists(away));
}

TEST_F(LevelDialogsTest, ImportCopiesOnlyLevelFoldersKeepingTheirNamesAndAlwaysCallsBack) {
    const fs::path drop = dataDir() / "ImportFolder";
    // One and Two lie at different depths below the chosen folder, but both end up directly in
    // Main under their own names; Deep itself is not copied.
    MakeLevel(drop / "Pack" / "One");
    MakeLevel(drop / "Pack" / "Deep" / "Two");
    WriteText(drop / "Pack" / "Loose" / "readme.txt", "no level");
    const fs::path secret = dataDir().parent_path() / (dataDir().filename().string() + "-secret");
    MakeLevel(secret / "Three");
    // The link leads to a level outside the chosen folder. Import must not follow it, so Three
    // must not appear in Main.
    fs::create_directory_symlink(secret, drop / "Pack" / "Linked");
    LdDataManager::ReadInitData();
    int called = 0;
    dialog_->Enqueue({true, {(drop / "Pack").string()}}, 1);
    auto task = LdDataHelper::ImportFile(main_.string(), [&] { ++called; });
    StepFrames(2);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(called, 1);
    EXPECT_EQ(dialog_->requests().at(0).title, "Load Level");
    EXPECT_EQ(dialog_->requests().at(0).loadButtonText, "Load");
    EXPECT_TRUE(dialog_->requests().at(0).allowMultiSelection);
    EXPECT_TRUE(fs::exists(main_ / "One" / "main.zlv"));
    EXPECT_TRUE(fs::exists(main_ / "Two" / "main.zlv"));
    EXPECT_FALSE(fs::exists(main_ / "Loose"));
    EXPECT_FALSE(fs::exists(main_ / "Three"));
    // The files are new on disk, so the list is read again before it is checked.
    LdDataManager::RefreshData();
    // Compared as sets because the listing goes by folder age, which for two folders copied in
    // quick succession is not settled.
    EXPECT_EQ(std::set<std::string>(LdDataManager::levelNameList.begin(), LdDataManager::levelNameList.end()),
              (std::set<std::string>{"One", "Two"}));

    // Nothing is queued, so the dialog is cancelled. The callback still runs and brings the count
    // to 2; a caller waiting for it is released either way.
    auto cancelled = LdDataHelper::ImportFile(main_.string(), [&] { ++called; });
    StepFrames(1);
    EXPECT_TRUE(cancelled.IsCompleted());
    EXPECT_EQ(called, 2);
    fs::remove_all(secret);
}

TEST(FolderFilters, TagTests) {
    FolderFilter filter;
    filter.AddTag("#1");
    filter.AddTag("#2");
    // Adding a tag that is already there changes nothing, so the list stays at two entries.
    filter.AddTag("#1");
    EXPECT_EQ(filter.tags, (std::vector<std::string>{"#1", "#2"}));
    using Tags = LevelTags;
    struct Case {
        TagFilterType type;
        Tags level;
        bool passes;
    };
    // With the filter tags #1 and #2, ARE wants the same tags in whatever order, OR at least one
    // in common, and NOT none in common. A level without a tag list passes only NOT, and NONE lets
    // neither a matching nor an untagged level through.
    const Case cases[] = {
        {TagFilterType::ARE, Tags{{"#1", "#2"}}, true},   {TagFilterType::ARE, Tags{{"#2", "#1"}}, true},
        {TagFilterType::ARE, Tags{{"#1"}}, false},        {TagFilterType::ARE, std::nullopt, false},
        {TagFilterType::OR, Tags{{"#2", "#5"}}, true},    {TagFilterType::OR, Tags{{"#5"}}, false},
        {TagFilterType::OR, std::nullopt, false},         {TagFilterType::NOT, Tags{{"#5"}}, true},
        {TagFilterType::NOT, std::nullopt, true},         {TagFilterType::NOT, Tags{{"#1", "#5"}}, false},
        {TagFilterType::NONE, Tags{{"#1", "#2"}}, false}, {TagFilterType::NONE, std::nullopt, false},
    };
    for (const Case& c : cases) {
        filter.tagFilterType = c.type;
        EXPECT_EQ(filter.IsTagFilterPassed(c.level), c.passes) << static_cast<int>(c.type);
    }
    const FolderFilter none;
    EXPECT_FALSE(none.ContainsAnyTags(Tags{{"#1"}}));
    EXPECT_FALSE(none.AreTags(Tags{{"#1"}}));
    EXPECT_FALSE(none.NotContainsAnyTags(Tags{{"#1"}}));
    // For a filter without tags the negative test is no plain opposite of the others: it fails for
    // a level with a tag and passes for one whose tag list is empty.
    EXPECT_TRUE(none.NotContainsAnyTags(Tags{std::vector<std::string>{}}));
    EXPECT_FALSE(none.hasTags());
    EXPECT_EQ(none.sortType, FolderFilterSortType::ModifyDate);
    EXPECT_EQ(none.tagFilterType, TagFilterType::OR);
}

TEST(FolderFilters, DescriptionsJoinInTagOrder) {
    FolderFilter filter;
    EXPECT_EQ(filter.GetTagsDescriptions(), "");
    filter.AddTag("#1");
    filter.AddTag("#2");
    filter.AddTag("#3");
    // Descriptions are added out of order to show that the joined text follows the tags. #2 has no
    // entry and is skipped, and #9 is no tag of the filter, so its text does not appear.
    filter.ChangedTagsDescription("#3", "three");
    filter.ChangedTagsDescription("#1", "one");
    filter.ChangedTagsDescription("#9", "unused");
    EXPECT_EQ(filter.GetTagsDescriptions(), "one, three");
    // An entry without a value differs from no entry: it counts as an empty description and leaves
    // its place between the commas.
    filter.tagsDescription->insert_or_assign("#2", std::nullopt);
    EXPECT_EQ(filter.GetTagsDescriptions(), "one, , three");
    filter.RemoveTag("#1");
    // Clearing leaves an empty list, not an unset one; hasTags answers false for both.
    filter.ClearTags();
    EXPECT_TRUE(filter.tags.has_value());
    EXPECT_FALSE(filter.hasTags());
}

TEST_F(LdDataManagerTest, FolderHeadNamesAndTheirTexts) {
    LevelFolderData head;
    head.Print();
    // An empty head logs its count, while a filled one logs one line per name, as checked at the
    // end.
    EXPECT_TRUE(HasLog("LevelFolderData.levelDataList is 0"));
    head.SetLevelNameList({"A", "B", "A"});
    // Renaming changes only the first match, so A, B, A becomes Z, B, A. Removing B leaves Z, A,
    // and renaming the absent Q changes nothing.
    head.RenameLevelName("A", "Z");
    head.RemoveLevelName("B");
    head.RenameLevelName("Q", "R");
    EXPECT_EQ(head.LevelNameList(), (std::vector<std::string>{"Z", "A"}));
    ClearLogs();
    head.Print();
    EXPECT_EQ(Messages(engine::LogLevel::Info), (std::vector<std::string>{"Z", "A"}));
}

} // namespace
