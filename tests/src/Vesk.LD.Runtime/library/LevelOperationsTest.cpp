// The library's level operations in the real editor scene: renaming (cleaned, made unique, refused
// names and a failed move that change nothing), the tag drop, numbering, tags cleared from nested
// levels in their own folders, an import that keeps what it could not copy, and the folder column's
// dialogs.

#include "Vesk.LD.Runtime/library/LdLevelFolderCreator.h"
#include "Vesk.LD.Runtime/library/LevelCreator.h"
#include "Vesk.LD.Runtime/library/browse/LevelFolderListView.h"
#include "Vesk.LD.Runtime/library/browse/LevelFolderPanel.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LdDataManager.h"
#include "Vesk.LD.Runtime/model/LevelData.h"
#include "Vesk.LD.Runtime/model/LevelFolderData.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/services/FileDialog.h"
#include "support/EditorScene.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Most tests here put copies of a shipped level into the library, open the editor, and then either
// call LevelCreator's static functions or dispatch the event a dialog would send. What happened is
// judged by the folders on disk and by the recorded notices, while an error the log should hold is
// announced with ExpectError before the step that causes it. The rename functions take the wanted
// name by reference and write back the name the level really ended up with. The naming rules are
// tested as plain functions, without a scene.
class LevelOperationsTest : public engine::testing::EditorSceneTest {
protected:
    bool Has(const std::string& name) const { return fs::is_regular_file(LevelFile(name)); }
    std::vector<std::string> Notices() const { return TraceOf("notice"); }
    // Compares the full recorded line, quotes included, so part of a message does not match. The
    // trace covers the whole test, so an earlier notice with the same text counts as well.
    bool Noticed(const std::string& text) const {
        const auto notices = Notices();
        return std::find(notices.begin(), notices.end(), "notice \"" + text + "\"") != notices.end();
    }
};

TEST(LevelNamingRules, TagDropsAndNumbering) {
    struct Drop {
        const char* name;
        const char* tag;
        bool inFront;
        const char* result;
    };
    // A tag the name lacks is added: at the end without a space, in front with one. A tag it holds
    // is cut out wherever its text occurs, so "#1" also bites into "#12" and "Tower #12" becomes
    // "Tower 2". The space left at the end of "Bridge #3" goes, while the two left in front of
    // "Keep" stay.
    for (const Drop& d : std::vector<Drop>{{"Bridge", "#3", false, "Bridge#3"},
                                           {"Bridge", "#3", true, "#3 Bridge"},
                                           {"Bridge #3", "#3", false, "Bridge"},
                                           {"Tower #12", "#1", false, "Tower 2"},
                                           {"#3 #3 Keep", "#3", false, "  Keep"}})
        EXPECT_EQ(LevelCreator::TagDropName(d.name, d.tag, d.inFront), d.result) << d.name << " " << d.tag;
    struct Number {
        const char* name;
        int index;
        const char* result;
    };
    // The index counts from 0 and the label from 1, padded to two digits: 9 gives L10 and 122
    // gives L123. An old number goes with the letter attached to it, in either case, so "l3b" is
    // replaced as a whole.
    for (const Number& n : std::vector<Number>{{"L3 Bridge", 0, "L01 Bridge"},
                                               {"l3b Bridge", 0, "L01 Bridge"},
                                               {"Bridge", 9, "L10 Bridge"},
                                               {"L7x Bridge", 122, "L123 Bridge"}})
        EXPECT_EQ(LevelCreator::NumberedName(n.name, n.index), n.result) << n.name;
    // Unlike a tag drop, this removes whole tags, so "#12" leaves no "2" behind. Spaces at the
    // front are trimmed, but the two inside "A  B" stay.
    for (const auto& [name, cleared] : std::vector<std::pair<const char*, const char*>>{
             {"A #3 B", "A  B"}, {"#1 #12 Cave", "Cave"}, {"Plain", "Plain"}})
        EXPECT_EQ(LdLevelFolderCreator::NameWithoutTags(name), cleared) << name;
}

TEST_F(LevelOperationsTest, RenamesAreCleanedMadeUniqueOrRefused) {
    CopyShippedLevel("W01/L01", "Cave");
    CopyShippedLevel("W01/L01", "Taken");
    OpenEditor();
    struct Case {
        const char* typed;
        const char* result;
        const char* notice;
    };
    // The rows build on one another: each rename starts from the name the previous row left. That
    // is why the refused rows still expect "Taken CP01", the unique name made when "Taken" was
    // already in use.
    const std::vector<Case> cases = {
        {"Cave", "Cave", ""},
        {"Taken", "Taken CP01", ""},
        {"../x", "Taken CP01", "Rename refused: ../x"},
        {"a/b", "Taken CP01", "Rename refused: a/b"},
        {"Lake ", "Lake", ""},
    };
    std::string current = "Cave";
    for (const Case& c : cases) {
        std::string name = c.typed;
        // Goes in as the typed text and comes back as the resulting name; after a refusal that is
        // the old name.
        LevelCreator::RenameLevel(current, name);
        EXPECT_EQ(name, c.result) << c.typed;
        EXPECT_TRUE(Has(c.result)) << c.typed;
        if (*c.notice) {
            EXPECT_TRUE(Noticed(c.notice)) << c.typed;
        }
        // The old file must vanish only when the level really moved; for "Cave" typed over itself
        // and for refused names it is still the current one.
        if (name != current) {
            EXPECT_FALSE(Has(current)) << c.typed;
        }
        current = name;
    }
    // The level that owned the name first is still there, so the clash was not solved by
    // overwriting it.
    EXPECT_TRUE(Has("Taken"));
    std::string empty;
    // An empty name is filled in by the call, so the level is looked up under the name that came
    // back. If no such level exists, "(none)" makes the comparison fail.
    LevelCreator::RenameLevel("Lake", empty);
    EXPECT_EQ(empty, LdDataManager::GetLevelData(empty) ? LdDataManager::GetLevelData(empty)->BuildLevelName()
                                                        : std::string("(none)"));
}

TEST_F(LevelOperationsTest, TheSubmittedRenameKeepsTheHeadsPlace) {
    for (const char* name : {"A", "B", "C"})
        CopyShippedLevel("W01/L01", name);
    OpenEditor();
    // Sets a known order, so that a rename done as remove and append would show up as A, C, B2.
    LdDataManager::openedFolder->SetLevelNameList({"A", "B", "C"});
    // The submit event carries only the new text; which level it applies to comes from this
    // selection.
    Dispatch(nullptr, LDEvent::LevelSelected, std::string("B"));
    Dispatch(nullptr, LDEvent::LevelRenameSubmit, std::string("B2"));
    EXPECT_EQ(LdDataManager::GetFolderData(MainFolder().string())->LevelNameList(),
              (std::vector<std::string>{"A", "B2", "C"}));
    EXPECT_EQ(creator()->selectedLevelName, "B2");
}

TEST_F(LevelOperationsTest, AMoveThatFailsLeavesTheLevelAndSaysSo) {
    OpenEditor();
    // A folder outside the data folder: the library may read it but never writes there.
    const fs::path outside = fs::temp_directory_path() / ("zuri-outside-" + std::to_string(::getpid()));
    fs::create_directories(outside / "Old");
    { std::ofstream(outside / "Old" / "main.zlv") << "{}"; }
    std::string name = "New";
    ExpectError("outside the data folder");
    EXPECT_FALSE(LevelCreator::RenameLevelIn(outside.string(), "Old", name));
    // The caller's string is set back to the old name, so whoever displays it shows what is really
    // on disk.
    EXPECT_EQ(name, "Old");
    EXPECT_TRUE(fs::exists(outside / "Old" / "main.zlv"));
    EXPECT_FALSE(fs::exists(outside / "New"));
    EXPECT_TRUE(Noticed("Rename failed: Old"));
    // The checks above are EXPECTs, which do not end the test, so a failed one still reaches this
    // cleanup.
    fs::remove_all(outside);
}

TEST_F(LevelOperationsTest, ClearingTagsRenamesNestedLevelsWhereTheyLie) {
    CopyShippedLevel("W01/L01", "Top #3");
    OpenEditor();
    fs::create_directories(MainFolder() / "Sub");
    // Copied in after the editor opened, one folder deeper than the levels of "Main", and with two
    // tags that both have to go.
    fs::copy(MainFolder() / "Top #3", MainFolder() / "Sub" / "Deep #3 #12", fs::copy_options::recursive);
    Dispatch(nullptr, LDEvent::ClearFolderTags);
    EXPECT_TRUE(fs::exists(MainFolder() / "Sub" / "Deep" / "main.zlv"));
    // The nested level must be renamed beside its old place, not moved up into the opened folder.
    EXPECT_FALSE(fs::exists(MainFolder() / "Deep"));
    EXPECT_TRUE(Has("Top"));
    EXPECT_FALSE(Has("Top #3"));
}

TEST_F(LevelOperationsTest, AnImportKeepsTheLevelItCouldNotCopy) {
    CopyShippedLevel("W01/L01", "Bridge");
    OpenEditor();
    const fs::path import = engine::Application::dataPath() / LdDataManager::IMPORT_FOLDER;
    fs::create_directories(import);
    // "Bridge" is already in the library, so this copy has to arrive under a new name, "Bridge
    // CP01", instead of replacing it.
    fs::copy(MainFolder() / "Bridge", import / "Bridge", fs::copy_options::recursive);
    fs::copy(MainFolder() / "Bridge", import / "Stuck", fs::copy_options::recursive);
    // A file over the save library's size limit (sparse, so nothing is written): that copy fails.
    std::ofstream(import / "Stuck" / "huge.bin").close();
    // (64 << 20) + 1 is 67108865 bytes, one more than 64 MiB. resize_file needs an existing file,
    // hence the empty one made first.
    fs::resize_file(import / "Stuck" / "huge.bin", (std::uintmax_t(64) << 20) + 1);
    ExpectError("Stuck");
    // Only the level that arrived is counted: 1 of the 2 waiting.
    EXPECT_EQ(LevelCreator::ImportSearch(), 1);
    EXPECT_TRUE(Has("Bridge"));
    EXPECT_TRUE(Has("Bridge CP01"));
    // An imported level leaves the import folder; the one that failed stays there whole, so
    // nothing is lost and it can be tried again.
    EXPECT_FALSE(fs::exists(import / "Bridge"));
    EXPECT_TRUE(fs::exists(import / "Stuck" / "main.zlv"));
}

} // namespace

namespace {

// The folder column's dialogs, answered as the dialogs answer them.
TEST_F(LevelOperationsTest, FolderDialogsCreateRenameRefuseAndDelete) {
    CopyShippedLevel("W01/L01", "Cave");
    OpenEditor();
    const fs::path levels = MainFolder().parent_path();
    // Sends what a closed text dialog sends: its key, the old name if there was one, and the typed
    // text. Creating passes no old name, renaming passes the folder's short path.
    const auto submit = [](const char* key, std::optional<std::string> old, const std::string& text) {
        Dispatch(nullptr, LDEvent::TextInputSubmit, std::string(key), old, text);
    };
    submit(LevelFolderPanel::FOLDER_CREATE, std::nullopt, "Pack 3");
    EXPECT_TRUE(fs::exists(levels / "Pack 3" / "Folder Head.zfd"));
    EXPECT_EQ(LdDataManager::ReadingFolderPath, (levels / "Pack 3").string()) << "the new folder opens";

    // Three ways out of the library: climbing above it, an absolute path, and the shipped levels'
    // prefix.
    for (const char* refused : {"../Outside", "/tmp/x", "Res/W01"}) {
        submit(LevelFolderPanel::FOLDER_CREATE, std::nullopt, refused);
        EXPECT_FALSE(Notices().empty()) << refused;
    }
    EXPECT_TRUE(Noticed("Rename refused: ../Outside"));
    EXPECT_FALSE(fs::exists(levels.parent_path() / "Outside"));
    // Folders inside folders would be out of the column's sight; folders in plain folders are not.
    fs::create_directories(levels / "Group");
    // "Group" is a bare directory without a "Folder Head.zfd", so a level folder may lie inside
    // it. "Pack 3" has a head, so "Pack 3/Inner" is turned down next.
    submit(LevelFolderPanel::FOLDER_CREATE, std::nullopt, "Group/Pack 5");
    EXPECT_TRUE(fs::exists(levels / "Group" / "Pack 5" / "Folder Head.zfd"));
    submit(LevelFolderPanel::FOLDER_CREATE, std::nullopt, "Pack 3/Inner");
    EXPECT_TRUE(Noticed("Pack 3/Inner lies in the folder Pack 3"));
    // The same rule from above: giving "Group" a head would put the existing "Group/Pack 5" inside
    // a level folder. The rename that follows shows that moving a folder is held to the rule too.
    submit(LevelFolderPanel::FOLDER_CREATE, std::nullopt, "Group");
    EXPECT_TRUE(Noticed("Group holds the folder Group/Pack 5"));
    submit(LevelFolderPanel::FOLDER_RENAME, std::string("Group/Pack 5"), "Pack 3/Pack 5");
    EXPECT_TRUE(Noticed("Pack 3/Pack 5 lies in the folder Pack 3"));
    // The refusals left no trace on disk: no inner folder, no head in "Group", and "Pack 5" where
    // it was.
    EXPECT_FALSE(fs::exists(levels / "Pack 3" / "Inner"));
    EXPECT_FALSE(fs::exists(levels / "Group" / "Folder Head.zfd"));
    EXPECT_TRUE(fs::exists(levels / "Group" / "Pack 5"));

    submit(LevelFolderPanel::FOLDER_RENAME, std::string("Pack 3"), "Pack 4");
    EXPECT_TRUE(fs::exists(levels / "Pack 4" / "Folder Head.zfd"));
    EXPECT_FALSE(fs::exists(levels / "Pack 3"));
    ExpectError("exists already");
    submit(LevelFolderPanel::FOLDER_RENAME, std::string("Pack 4"), "Main");
    EXPECT_TRUE(Noticed("Rename failed: Pack 4"));
    EXPECT_TRUE(Has("Cave")) << "a refused move leaves the target as it was";

    // Deleting the opened folder opens "Main".
    auto* view = GameObject::FindObjectOfType<LevelFolderListView>(true);
    ASSERT_NE(view, nullptr);
    view->RefreshEntries();
    // The opened folder's path must be "Pack 4" by now, since the delete below acts on the row
    // found here and "Pack 4" is the folder expected to go.
    const auto row = std::find(view->pathes.begin(), view->pathes.end(), LdDataManager::ReadingFolderPath);
    ASSERT_NE(row, view->pathes.end());
    // selectedIndex counts rows of the list and not places in pathes, so the index is converted
    // first. It must be set before the confirm event, which names only the dialog and not the
    // folder.
    view->selectedIndex = view->RowOfFolderIndex(static_cast<int>(row - view->pathes.begin()));
    Dispatch(nullptr, LDEvent::ConfirmDialogSubmit, std::string(LevelFolderPanel::FOLDER_DELETE));
    EXPECT_FALSE(fs::exists(levels / "Pack 4"));
    EXPECT_EQ(fs::path(LdDataManager::ReadingFolderPath).filename(), "Main");
}

} // namespace

namespace {

TEST_F(LevelOperationsTest, TwoPickedLevelsOfOneNameArriveAsTwoLevels) {
    CopyShippedLevel("W01/L01", "Bridge");
    OpenEditor();
    const fs::path picked = engine::Application::dataPath() / "Incoming";
    fs::create_directories(picked / "A");
    fs::create_directories(picked / "B");
    fs::copy(MainFolder() / "Bridge", picked / "A" / "Lake", fs::copy_options::recursive);
    fs::copy(MainFolder() / "Bridge", picked / "B" / "Lake", fs::copy_options::recursive);
    // A file only one of the two levels has, to tell afterwards whether their contents were mixed:
    // exactly one of the arrived folders may hold it.
    std::ofstream(picked / "B" / "Lake" / "only-b.txt") << "b";
    auto dialog = std::make_shared<engine::services::ScriptedFileDialog>();
    // The scripted answer picks the parents "A" and "B", not the level folders themselves, so the
    // import has to find "Lake" inside each.
    dialog->Enqueue({true, {(picked / "A").string(), (picked / "B").string()}});
    // Registered before the import starts, so the request meets the scripted answer instead of a
    // real dialog.
    engine::services::FileDialogs::Get().Register(dialog);
    creator()->ImportFromFolder();
    StepFrames(3);
    ASSERT_EQ(dialog->requests().size(), 1u);
    EXPECT_EQ(dialog->requests().front().initialPath, engine::Application::dataPath().string());
    EXPECT_TRUE(Has("Lake"));
    EXPECT_TRUE(Has("Lake CP01"));
    // Neither copy took the other's files.
    EXPECT_NE(fs::exists(MainFolder() / "Lake" / "only-b.txt"),
              fs::exists(MainFolder() / "Lake CP01" / "only-b.txt"));
    // Nothing is left waiting in the import folder, so a later import search would not bring the
    // same levels in again.
    EXPECT_TRUE(fs::is_empty(engine::Application::dataPath() / LdDataManager::IMPORT_FOLDER));
    EXPECT_TRUE(fs::exists(picked / "A" / "Lake" / "main.zlv")) << "the picked folders stay as they were";
}

} // namespace
