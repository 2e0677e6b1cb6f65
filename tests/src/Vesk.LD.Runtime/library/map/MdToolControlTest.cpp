// The map designer's controller in the real editor scene: a new map from a folder and its uid repair,
// a stored map bound again to its levels, the save question, saving and reopening to the same node
// lines and bytes, the group edits, link removal, deletes that ask before a level's folder goes and
// run once for a group, and disk actions that refuse a nested level named like one in the folder.

#include "Vesk.LD.Runtime/library/map/MdToolControl.h"
#include "Drumel.Common/GameLauncher.h"
#include "Vesk.LD.Runtime/library/LevelCreator.h"
#include "Vesk.LD.Runtime/library/MDEvent.h"
#include "Vesk.LD.Runtime/library/map/MdDataManager.h"
#include "Vesk.LD.Runtime/library/map/MdToolBarUi.h"
#include "Vesk.LD.Runtime/library/map/MdToolUpdateLoop.h"
#include "Vesk.LD.Runtime/library/map/MdUnit.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LdDataManager.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/LevelData.h"
#include "Vesk.LD.Runtime/model/WorldGrid.h"
#include "engine/core/GameObject.h"
#include "engine/save/AtomicFile.h"
#include "engine/ui/Text.h"
#include "support/EditorScene.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;
using namespace engine;

namespace {

// The controller is driven as the editor would drive it, mostly by dispatched MDEvent and LDEvent
// messages, and is checked through its node and unit lists, the files, and the traced events and
// notices. SetUp writes five level folders before LdDataManager reads them. Open, Close and Save
// start an async call and step frames until it completes, so units can be looked up only after an
// open. Unit pointers are looked up again after a delete or a reopen, since those replace or
// remove the units.
class MdToolControlTest : public engine::testing::EditorSceneTest {
protected:
    void SetUp() override {
        EditorSceneTest::SetUp();
        OpenEditor();
        folder_ = dataDir() / "Levels" / "World 2";
        for (const char* name : {"L02 Cave", "L01 Start", "L03A Side", "Bridge", "Zoo #3"})
            Write(name);
        LdDataManager::ReadFolder(folder_.string());
        control_ = GameObject::FindObjectOfType<MdToolControl>(true);
        ASSERT_NE(control_, nullptr);
    }
    // Puts the level in a folder of its own name, under the world folder unless another parent is
    // given. A level written after SetUp is found by the next Open, which is how tests add one
    // later.
    std::shared_ptr<LevelData> Write(const std::string& name, const fs::path& under = {}) {
        auto level = std::make_shared<LevelData>(name);
        const fs::path dir = (under.empty() ? folder_ : under) / name;
        fs::create_directories(dir);
        save::WriteFileAtomic(dir / "main.zlv", level->WriteFile());
        return level;
    }
    std::string Folder() const { return LdDataManager::ReadingFolderPath; }
    fs::path MapFile() const { return folder_ / "Level Map.zmp"; }

    void Open() {
        // The lookup in SetUp also accepts an inactive object, so the control is switched on
        // before the open starts. This route bypasses the library, which leaves GameMode at
        // LdBrowse; tests that need MdEdit go through OpenMapView.
        control_->gameObject()->SetActive(true);
        auto open = control_->OpenMapAsync(Folder());
        ASSERT_TRUE(StepUntil([&] { return open.IsCompleted(); }, 2000));
        ASSERT_TRUE(open.IsCompletedSuccessfully());
    }
    void Close() {
        auto close = control_->ExitMapEditAsync();
        ASSERT_TRUE(StepUntil([&] { return close.IsCompleted(); }, 200));
    }
    void Save() {
        auto save = control_->SaveMapAsync();
        ASSERT_TRUE(StepUntil([&] { return save.IsCompleted(); }, 200));
    }
    MdUnit* Unit(const std::string& levelName) const {
        // A reference to a removed unit gives null and is passed over. If two levels share a name,
        // the first one in mdUnits is returned.
        for (const auto& ref : control_->mdUnits)
            if (MdUnit* unit = ref.Get(); unit && unit->data()->levelName == levelName)
                return unit;
        return nullptr;
    }
    MdUnit* UnitOfType(MdNodeType type) const {
        for (const auto& ref : control_->mdUnits)
            if (MdUnit* unit = ref.Get(); unit && unit->data()->nodeType == type)
                return unit;
        return nullptr;
    }
    std::map<std::string, std::string> Titles() const {
        std::map<std::string, std::string> titles;
        for (const auto& node : control_->mdLevelDatas)
            titles[node->levelName] = node->DisplayTitle();
        return titles;
    }
    // The trace grows over the whole test, so this returns the lines of earlier listings too.
    // After more than one listing, take the tail.
    std::vector<std::string> NodeLines() const {
        std::vector<std::string> lines;
        for (const std::string& line : TraceOf("map"))
            if (line.rfind("map node", 0) == 0)
                lines.push_back(line);
        return lines;
    }
    // Replaces the selection that the controller's edits consult. While it is not empty, an edit
    // sent to one member reaches the whole group; an empty list ends that.
    void Group(std::initializer_list<MdUnit*> units) {
        auto& group = control_->mdToolUpdateLoop->groupSelectUnits;
        group.clear();
        for (MdUnit* unit : units)
            group.emplace_back(unit);
    }
    // The cursor is set first because the new unit appears there. The unit is then taken from the
    // back of mdUnits, so nothing else may be created between the two dispatches.
    MdUnit* NewBlank(float x, float y, MdNodeType type) {
        WorldGrid::CursorWorldPosRaw = {x, y, 0};
        Dispatch(nullptr, MDEvent::CreateBlankUnit);
        MdUnit* unit = control_->mdUnits.back().Get();
        Dispatch(nullptr, MDEvent::SetUnitNodeType, unit, type);
        return unit;
    }
    // Searches from the newest event backwards, so the latest dispatch of that name is the one
    // returned.
    std::string LastArgs(const std::string& name) const {
        for (auto record = events().rbegin(); record != events().rend(); ++record)
            if (record->name == name)
                return record->args;
        return "none";
    }
    // Changes the node data directly and not through an event. Titles follow only when
    // UpdateLevelDisplayTitle runs, so tests that read titles call it, or dispatch an edit that
    // does, afterwards.
    void Link(MdUnit* from, MdUnit* to) { from->data()->ConnectLevel(to->Data()); }

    fs::path folder_;
    MdToolControl* control_ = nullptr;
};

TEST_F(MdToolControlTest, ANewMapChainsTheNumberedLevelsAndWritesNothing) {
    Open();
    EXPECT_EQ(GameLauncher::GameMode, GameMode::LdBrowse) << "the mode is the library's to set";
    const auto lines = TraceOf("map");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "map open \"World 2\" 5");
    // Links are printed as list positions, not uids: node 0 points to 1, which is L02 Cave. The
    // groups start at x 42 here. The titles are empty because a new map has no start node to walk
    // from.
    EXPECT_EQ(NodeLines(), (std::vector<std::string>{
                               "map node 0 MainLevel None \"L01 Start\" (0.0000,0.0000) \"\" -> 1",
                               "map node 1 MainLevel None \"L02 Cave\" (10.0000,0.0000) \"\" -> 2",
                               "map node 2 MainLevel None \"L03A Side\" (20.0000,0.0000) \"\" ->",
                               "map node 3 MainLevel None \"Bridge\" (42.0000,-8.0000) \"\" ->",
                               "map node 4 MainLevel None \"Zoo #3\" (42.0000,-16.0000) \"\" ->",
                           }));
    // The layout of a folder without a stored map lives in memory until the first save.
    EXPECT_FALSE(fs::exists(MapFile()));
    EXPECT_FALSE(MdToolUpdateLoop::HaveChanges);
    EXPECT_TRUE(HasLog("")); // the notices ran
}

TEST_F(MdToolControlTest, LeavingAsksOnlyAfterAChangeAndDenyingLeavesTheFileAsItWas) {
    const auto openFromLibrary = [&] {
        creator()->OpenMapView();
        // Both conditions are needed: the map ignores events while InLoadingState is up, so a
        // dispatch made as soon as IsOpen turns true could be lost.
        ASSERT_TRUE(StepUntil([&] { return control_->IsOpen() && !GameLauncher::InLoadingState; }, 2000));
        EXPECT_EQ(GameLauncher::GameMode, GameMode::MdEdit);
    };
    const auto leaveDone = [&] {
        ASSERT_TRUE(StepUntil([&] { return !control_->IsOpen() && !GameLauncher::InLoadingState; }, 2000));
        EXPECT_EQ(GameLauncher::GameMode, GameMode::LdBrowse);
    };
    openFromLibrary();
    Dispatch(nullptr, MDEvent::TryExitEditMap);
    EXPECT_EQ(EventCount("MDEvent.AskSaveMap"), 0) << "nothing changed: no question";
    leaveDone();
    EXPECT_FALSE(fs::exists(MapFile()));

    openFromLibrary();
    Unit("Bridge")->SetPosition({70, -8, 0});
    // The question on leaving depends on the HaveChanges flag, so the change is marked explicitly
    // after the move.
    MdToolUpdateLoop::MarkChange();
    Dispatch(nullptr, MDEvent::TryExitEditMap);
    EXPECT_EQ(EventCount("MDEvent.AskSaveMap"), 1);
    EXPECT_EQ(LastArgs("LDEvent.ShowGeneralDialog"), "\"Md Save Map\" none none");
    // An answer carries the name of its dialog, and it has to be the name that ShowGeneralDialog
    // was sent with.
    Dispatch(nullptr, LDEvent::ConfirmDialogDeny, std::string("Md Save Map"));
    leaveDone();
    EXPECT_FALSE(fs::exists(MapFile())) << "denied: the file is as it was";

    openFromLibrary();
    Unit("Bridge")->SetPosition({70, -8, 0});
    MdToolUpdateLoop::MarkChange();
    Dispatch(nullptr, MDEvent::TryExitEditMap);
    Dispatch(nullptr, LDEvent::ConfirmDialogSubmit, std::string("Md Save Map"));
    leaveDone();
    EXPECT_FALSE(MdToolUpdateLoop::HaveChanges);
    ASSERT_TRUE(fs::exists(MapFile()));
    openFromLibrary();
    EXPECT_EQ(Unit("Bridge")->data()->position, engine::Vector2(70, -8)) << "the saved map comes back";
}

TEST_F(MdToolControlTest, AnEditedMapReopensToTheSameNodesAndRewritesTheSameBytes) {
    Open();
    MdUnit* start = NewBlank(-10, 0, MdNodeType::Start);
    Link(start, Unit("L01 Start"));
    Dispatch(nullptr, MDEvent::SetUnitNodeType, Unit("L03A Side"), MdNodeType::BranchLevel);
    Dispatch(nullptr, MDEvent::SetUnitExtraType, Unit("L02 Cave"), MdExtraType::Unlockable);
    WorldGrid::CursorWorldPosRaw = {0, 10, 0};
    Dispatch(nullptr, MDEvent::CreateNoteUnit);
    EXPECT_EQ(LastArgs("LDEvent.ShowGeneralDialog"), "\"Md Edit Note\" \"\" none")
        << "a new note opens its text empty";
    // The note text mixes Chinese and Latin characters, so the reload and the byte comparison also
    // cover text outside ASCII.
    Dispatch(nullptr, LDEvent::TextInputSubmit, std::string("Md Edit Note"), std::optional<std::string>(),
             std::string("路线 A"));
    Dispatch(nullptr, MDEvent::EditMapKeySubmit, std::string("W2"));
    // Gives the map a dirty level before it is saved, so the comparison after reopening covers
    // more than the nodes.
    control_->MarkLevelDirty("L01 Start", Unit("L01 Start")->data()->uid);
    control_->UpdateLevelDisplayTitle(false);
    EXPECT_EQ(Titles()["L01 Start"], "L01");
    EXPECT_EQ(Titles()["L02 Cave"], "L02");
    // The title comes from the walk and not from the level's name: the node was made a branch and
    // follows L02 Cave, so it is lettered L02A.
    EXPECT_EQ(Titles()["L03A Side"], "L02A");
    ASSERT_TRUE(MdToolUpdateLoop::HaveChanges);
    Save();
    EXPECT_FALSE(MdToolUpdateLoop::HaveChanges);
    const std::string bytes = ReadBytes(MapFile());
    const auto before = NodeLines();
    // Seven lines make one full listing: five levels, the start and the note. Earlier listings in
    // the trace are left out.
    const auto saved = std::vector<std::string>(before.end() - 7, before.end());
    Close();
    Open();
    const auto after = NodeLines();
    EXPECT_EQ(std::vector<std::string>(after.end() - 7, after.end()), saved);
    Save();
    // Nothing was edited since the reopen, so equal bytes show that loading the map and binding it
    // to its levels changed no stored value.
    EXPECT_EQ(ReadBytes(MapFile()), bytes);
    EXPECT_EQ(MdDataManager::GetLevelDialogPrefix(Folder(), Unit("L03A Side")->data()->uid), "W2_L02A");
}

TEST_F(MdToolControlTest, AStoredMapKeepsAGoneLevelAsABlankAndPlacesNewLevelsBelow) {
    Open();
    MdUnit* start = NewBlank(-10, 0, MdNodeType::Start);
    Link(start, Unit("L01 Start"));
    Unit("Zoo #3")->SetPosition({70, -16, 0});
    // The titles must be set and saved before the level's folder is removed, because the test
    // finds the orphaned node again by its stored title, L02.
    control_->UpdateLevelDisplayTitle(false);
    Save();
    Close();
    fs::remove_all(folder_ / "L02 Cave");
    Write("L04 New");
    Open();
    const MdUnit* gone = nullptr;
    for (const auto& ref : control_->mdUnits)
        if (ref->data()->nodeType == MdNodeType::Blank && ref->data()->DisplayTitle() == "L02")
            gone = ref.Get();
    ASSERT_NE(gone, nullptr) << "the node keeps its title and becomes blank";
    EXPECT_TRUE(gone->data()->HaveConnectedLevel()) << "and its links";
    // Zoo #3 at y -16 is the lowest node right of x 42, so the new level goes two rows below it:
    // -16 - 16 = -32.
    EXPECT_EQ(Unit("L04 New")->data()->position, engine::Vector2(42, -32));
}

TEST_F(MdToolControlTest, LevelsSharingAUidGetAFreshOneWrittenBack) {
    auto first = std::make_shared<LevelData>("Twin A");
    // The copy takes the uid along, and changing the name alone gives two levels on disk that
    // claim the same one.
    LevelData twin = *first;
    twin.name = "Twin B";
    for (const LevelData* level : {first.get(), &twin}) {
        fs::create_directories(folder_ / level->name);
        save::WriteFileAtomic(folder_ / level->name / "main.zlv", level->WriteFile());
    }
    Open();
    // The levels are fetched from the manager because first and twin are the test's own objects,
    // which the repair does not touch.
    const auto a = LdDataManager::GetLevelData("Twin A");
    const auto b = LdDataManager::GetLevelData("Twin B");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->uid, b->uid);
    EXPECT_TRUE(Unit("Twin A") && Unit("Twin B"));
    // The nodes have to follow the repaired levels, since links and lookups on the map go by uid.
    EXPECT_NE(Unit("Twin A")->data()->uid, Unit("Twin B")->data()->uid);
}

TEST_F(MdToolControlTest, AGroupTakesOnlyLevelTypesAndLinkRemovalEndsTheWalkThere) {
    Open();
    MdUnit* a = Unit("L01 Start");
    MdUnit* b = Unit("L02 Cave");
    MdUnit* c = Unit("L03A Side");
    MdUnit* start = NewBlank(-10, 0, MdNodeType::Start);
    Link(start, a);
    Group({a, b, c});
    // The edit names b, but with a group selected it concerns all three. A group does not take
    // Scene, so b keeps its type as well.
    Dispatch(nullptr, MDEvent::SetUnitNodeType, b, MdNodeType::Scene);
    EXPECT_EQ(b->data()->nodeType, MdNodeType::MainLevel);
    Dispatch(nullptr, MDEvent::SetUnitNodeType, b, MdNodeType::BranchLevel);
    for (MdUnit* unit : {a, b, c})
        EXPECT_EQ(unit->data()->nodeType, MdNodeType::BranchLevel);
    // The walk has met no main level yet, so the branch is lettered under number zero.
    EXPECT_EQ(Titles()["L01 Start"], "L00A");
    // Sent while the group is still selected, so that all three become main levels again. The
    // selection is then cleared to make the link removal concern b alone.
    Dispatch(nullptr, MDEvent::SetUnitNodeType, b, MdNodeType::MainLevel);
    Group({});
    // Links go in both directions: a loses its link to b, and b its link to c. The walk from the
    // start now ends at a, which keeps L01, and the titles of the two nodes behind it are emptied.
    Dispatch(nullptr, MDEvent::DeleteLines, b);
    EXPECT_FALSE(a->data()->HaveConnectedLevel());
    EXPECT_FALSE(b->data()->HaveConnectedLevel());
    EXPECT_EQ(Titles()["L01 Start"], "L01");
    EXPECT_EQ(Titles()["L02 Cave"], "");
    EXPECT_EQ(Titles()["L03A Side"], "");
}

TEST_F(MdToolControlTest, DeletingALevelNodeAsksFirstAndAGroupGoesOnce) {
    Open();
    WorldGrid::CursorWorldPosRaw = {0, 20, 0};
    Dispatch(nullptr, MDEvent::CreateNoteUnit);
    MdUnit* note = UnitOfType(MdNodeType::Note);
    Dispatch(nullptr, MDEvent::DeleteUnit, note);
    StepFrames(1);
    EXPECT_EQ(UnitOfType(MdNodeType::Note), nullptr) << "a note goes at once";

    Dispatch(nullptr, MDEvent::DeleteUnit, Unit("Bridge"));
    EXPECT_EQ(LastArgs("LDEvent.ShowGeneralDialog"), "\"Md Delete Unit\" \"Bridge\" none");
    EXPECT_TRUE(fs::exists(folder_ / "Bridge")) << "nothing before the answer";
    Dispatch(nullptr, LDEvent::ConfirmDialogDeny, std::string("Md Delete Unit"));
    // A late confirmation with no question open. Denying must have dropped the remembered unit, or
    // this would delete Bridge.
    Dispatch(nullptr, LDEvent::ConfirmDialogSubmit, std::string("Md Delete Unit"));
    EXPECT_TRUE(fs::exists(folder_ / "Bridge")) << "a denied question deletes nothing later";
    Dispatch(nullptr, MDEvent::DeleteUnit, Unit("Bridge"));
    Dispatch(nullptr, LDEvent::ConfirmDialogSubmit, std::string("Md Delete Unit"));
    StepFrames(1);
    EXPECT_FALSE(fs::exists(folder_ / "Bridge"));
    EXPECT_EQ(Unit("Bridge"), nullptr);

    Group({Unit("L01 Start"), Unit("L02 Cave"), Unit("L03A Side")});
    Dispatch(nullptr, LDEvent::ConfirmDialogSubmit, std::string("Md Delete Unit"));
    // The test has dispatched DeleteUnit three times so far, once for the note and twice for
    // Bridge. Confirming the group adds one, so the total is 4; one per member would make it 6.
    EXPECT_EQ(EventCount("MDEvent.DeleteUnit"), 4) << "one dispatch for the whole group";
    StepFrames(1);
    for (const char* name : {"L01 Start", "L02 Cave", "L03A Side"})
        EXPECT_FALSE(fs::exists(folder_ / name)) << name;
    // The selection must not keep references to units that are gone, or the next edit would treat
    // them as a group.
    EXPECT_TRUE(control_->mdToolUpdateLoop->groupSelectUnits.empty());
    EXPECT_EQ(control_->mdLevelDatas.size(), 1u);
    EXPECT_EQ(control_->mdUnits.size(), 1u);
}

TEST_F(MdToolControlTest, DiskActionsRefuseANestedLevelNamedLikeOneInTheFolder) {
    Write("Bridge", folder_ / "Old");
    Open();
    MdUnit* nested = nullptr;
    // Two units now carry the level name Bridge, and the path is what tells them apart.
    for (const auto& ref : control_->mdUnits)
        if (ref->data()->levelName == "Bridge" && ref->data()->path.find("Old") != std::string::npos)
            nested = ref.Get();
    ASSERT_NE(nested, nullptr);
    Dispatch(nullptr, MDEvent::DeleteUnit, nested);
    // Acting on the name alone would hit the Bridge directly in the folder instead of the nested
    // one, so the action has to be refused even after the question is confirmed.
    Dispatch(nullptr, LDEvent::ConfirmDialogSubmit, std::string("Md Delete Unit"));
    Dispatch(nullptr, MDEvent::RenameUnit, nested);
    Dispatch(nullptr, MDEvent::RenameUnitSubmit, std::string("Bridge 2"));
    EXPECT_TRUE(fs::exists(folder_ / "Bridge" / "main.zlv"));
    EXPECT_TRUE(fs::exists(folder_ / "Old" / "Bridge" / "main.zlv"));
    EXPECT_FALSE(fs::exists(folder_ / "Bridge 2"));
    const auto notices = TraceOf("notice");
    // One notice comes from the delete and one from the rename.
    EXPECT_EQ(std::count(notices.begin(), notices.end(), "notice \"Level not in this folder: Bridge\""), 2);
}

TEST_F(MdToolControlTest, RenamingTakesASafeNameOrRefusesIt) {
    Open();
    MdUnit* unit = Unit("Bridge");
    struct Step {
        std::string typed;
        std::string folder;
    };
    // The steps run on one unit and build on each other. A name with a path in it is refused and
    // Bridge stays; a free name is taken as typed; a name in use gets the unique form. That last
    // expectation is computed when the list is built, before the first rename.
    for (const Step& step : {Step{"Bridge/..", "Bridge"}, Step{"Long Bridge", "Long Bridge"},
                             Step{"L01 Start", LdDataManager::GetUniqueLevelName("L01 Start")}}) {
        // The submit event carries nothing but the typed text. The unit it applies to is the one
        // named by the RenameUnit dispatched before it.
        Dispatch(nullptr, MDEvent::RenameUnit, unit);
        Dispatch(nullptr, MDEvent::RenameUnitSubmit, step.typed);
        EXPECT_TRUE(fs::exists(folder_ / step.folder / "main.zlv")) << step.typed;
        EXPECT_EQ(unit->data()->levelName, step.folder) << step.typed;
    }
    EXPECT_TRUE(fs::exists(folder_ / "L01 Start" / "main.zlv")) << "the other level keeps its name";
    EXPECT_FALSE(fs::exists(folder_ / "Bridge"));
    EXPECT_FALSE(fs::exists(folder_ / "Long Bridge"));
}

TEST_F(MdToolControlTest, NothingActsWhileLoading) {
    Open();
    GameLauncher::InLoadingState = true;
    Dispatch(nullptr, MDEvent::CreateBlankUnit);
    Dispatch(nullptr, MDEvent::DeleteUnit, Unit("Bridge"));
    Dispatch(nullptr, MDEvent::TryExitEditMap);
    // The flag is static and would outlast this test, so it is lowered before the checks, which
    // may end the test early.
    GameLauncher::InLoadingState = false;
    EXPECT_EQ(control_->mdUnits.size(), 5u);
    EXPECT_EQ(EventCount("MDEvent.ExitEditMap"), 0);
    EXPECT_EQ(EventCount("LDEvent.ShowGeneralDialog"), 0);
}

TEST_F(MdToolControlTest, AnEmptyFolderOpensAnEmptyMap) {
    fs::create_directories(dataDir() / "Levels" / "Empty");
    // Replaces the folder that SetUp read, so that Folder and with it Open refer to the empty one.
    LdDataManager::ReadFolder((dataDir() / "Levels" / "Empty").string());
    Open();
    EXPECT_TRUE(control_->mdLevelDatas.empty());
    const auto notices = TraceOf("notice");
    EXPECT_NE(std::find(notices.begin(), notices.end(), "notice \"Load 0/0 units...\""), notices.end());
}

} // namespace

namespace {

TEST_F(MdToolControlTest, ReorderRenamesTheChainAndPassesOverNodesWithoutALevel) {
    Open();
    Dispatch(nullptr, MDEvent::ReorderLevel);
    EXPECT_TRUE(fs::exists(folder_ / "L03A Side")) << "without a start nothing is renamed";
    EXPECT_EQ(TraceOf("notice").back(), "notice \"Re-Order needs a start node\"");
    MdUnit* start = NewBlank(-10, 0, MdNodeType::Start);
    // Kept as a pointer because the reorder changes the level's name, after which a lookup by the
    // old name would find nothing.
    MdUnit* side = Unit("L03A Side");
    Link(start, Unit("L01 Start"));
    MdUnit* blank = NewBlank(30, 0, MdNodeType::Blank);
    // The chain is now L01 Start, L02 Cave, L03A Side, the blank, Bridge. The blank has no folder
    // to rename and must not break the chain for Bridge behind it.
    Link(side, blank);
    Link(blank, Unit("Bridge"));
    ClearLogs();
    Dispatch(nullptr, MDEvent::ReorderLevel);
    // The blank uses up no number, so Bridge becomes L04. An old number is replaced, turning L03A
    // Side into L03 Side, and a name without one gets it put in front.
    for (const char* name : {"L01 Start", "L02 Cave", "L03 Side", "L04 Bridge"})
        EXPECT_TRUE(fs::exists(folder_ / name / "main.zlv")) << name;
    EXPECT_FALSE(fs::exists(folder_ / "L03A Side"));
    EXPECT_EQ(side->data()->levelName, "L03 Side") << "the node follows its folder";
    // The summary also lists levels whose name stays the same, in chain order.
    EXPECT_EQ(Messages(LogLevel::Info).back(), "L01 Start -> L01 Start\nL02 Cave -> L02 Cave\n"
                                               "L03A Side -> L03 Side\nBridge -> L04 Bridge\n");
    EXPECT_TRUE(MdToolUpdateLoop::HaveChanges);
}

} // namespace

namespace {

TEST(MdNextLevelTest, ContinuousPlayFollowsTheTypeThenTheFirstBlank) {
    const auto node = [](int32_t uid, MdNodeType type) { return std::make_shared<MdLevelData>(type, uid); };
    auto a = node(1, MdNodeType::MainLevel), b = node(2, MdNodeType::MainLevel),
         c = node(3, MdNodeType::BranchLevel);
    auto x = node(4, MdNodeType::Blank), y = node(5, MdNodeType::Blank), d = node(6, MdNodeType::MainLevel);
    auto e = node(7, MdNodeType::MainLevel);
    // The branch is linked before the main level, so the search cannot simply take the first link:
    // asked for a main level it has to pass over c and return b.
    a->ConnectLevel(c);
    a->ConnectLevel(b);
    // Through x the path leads to d, and through y to e. Following the first blank alone gives d.
    b->ConnectLevel(x);
    b->ConnectLevel(y);
    x->ConnectLevel(d);
    y->ConnectLevel(e);
    struct Case {
        const char* name;
        std::shared_ptr<MdLevelData> from;
        MdNodeType type;
        std::shared_ptr<MdLevelData> next;
    };
    for (const Case& c2 : {Case{"a main finds the main after it", a, MdNodeType::MainLevel, b},
                           Case{"a branch exit finds the branch", a, MdNodeType::BranchLevel, c},
                           Case{"through the first blank only", b, MdNodeType::MainLevel, d},
                           Case{"the last level of a path", d, MdNodeType::MainLevel, nullptr},
                           Case{"no branch there", b, MdNodeType::BranchLevel, nullptr}})
        EXPECT_EQ(MdToolControl::GetNextLevelData(*c2.from, c2.type), c2.next) << c2.name;
    // A cycle of blanks ends.
    y->ConnectLevel(x);
    // With this link in place the search from x would return d at once. Without it x leads to y,
    // and y leads to e and back to x, so e must be found in spite of the loop.
    x->DisConnectLevel(*d);
    x->ConnectLevel(y);
    EXPECT_EQ(MdToolControl::GetNextLevelData(*x, MdNodeType::MainLevel), e);
    auto lone = node(8, MdNodeType::Blank), other = node(9, MdNodeType::Blank);
    // These two blanks lead only to each other. The search has to notice that it is back where it
    // was and give null.
    lone->ConnectLevel(other);
    other->ConnectLevel(lone);
    EXPECT_EQ(MdToolControl::GetNextLevelData(*lone, MdNodeType::MainLevel), nullptr);
}

TEST_F(MdToolControlTest, EditingALevelFromTheMapComesBackToTheMapInItsModeWithTheLevelMarked) {
    // Entered through the library so that the map is in MdEdit before the level opens, which is
    // the mode the return has to restore.
    creator()->OpenMapView();
    ASSERT_TRUE(StepUntil([&] { return control_->IsOpen() && !GameLauncher::InLoadingState; }, 2000));
    MdUnit* start = NewBlank(-10, 0, MdNodeType::Start);
    Link(start, Unit("L01 Start"));
    // The dirty list records display titles, so L02 must be assigned before the level is edited.
    // The level's own name would not appear there.
    control_->UpdateLevelDisplayTitle(false);
    Dispatch(nullptr, MDEvent::EditLevel, Unit("L02 Cave"));
    ASSERT_TRUE(StepUntil(
        [&] { return GameLauncher::GameMode == GameMode::LdEditLevel && !GameLauncher::InLoadingState; },
        2000));
    // The map is held, not closed, while the level is open. The wait further down relies on this
    // flag dropping once the map is back.
    EXPECT_TRUE(control_->InHoldingState);
    ASSERT_TRUE(session()->LoadedLevelData);
    EXPECT_EQ(session()->LoadedLevelData->name, "L02 Cave");
    // Stands for an edit made in the level. On the way back it is what puts the level on the map's
    // dirty list.
    session()->IsLevelDirty = true;
    Dispatch(nullptr, LDEvent::ExitEditLevel, true);
    ASSERT_TRUE(StepUntil([&] { return !control_->InHoldingState && !GameLauncher::InLoadingState; }, 2000));
    EXPECT_EQ(GameLauncher::GameMode, GameMode::MdEdit) << "the map's keys, not the browse screen's";
    ASSERT_TRUE(control_->loadedMapData->dirtyLevelList);
    EXPECT_EQ(*control_->loadedMapData->dirtyLevelList, std::vector<std::string>{"L02"});
    const auto notices = TraceOf("notice");
    EXPECT_NE(std::find(notices.begin(), notices.end(), "notice \"Mark Dirty Level L02\""), notices.end());
    const auto map = TraceOf("map");
    EXPECT_NE(std::find(map.begin(), map.end(), "map resume"), map.end());
}

TEST_F(MdToolControlTest, ASnapshotNameThatIsNoFileNameIsRefused) {
    Open();
    // The key becomes part of the picture's file name, and the slash would turn that name into a
    // path.
    Dispatch(nullptr, MDEvent::EditMapKeySubmit, std::string("W2/x"));
    Dispatch(nullptr, MDEvent::SnapshotLevel, Unit("L01 Start"));
    // Gives a snapshot that was wrongly started a few frames to show itself before the state is
    // checked.
    StepFrames(5);
    EXPECT_EQ(GameLauncher::GameMode, GameMode::LdBrowse);
    EXPECT_FALSE(control_->InHoldingState);
    // The space before the closing quote is where the display title would follow. It is empty
    // because this map has no start node.
    EXPECT_EQ(TraceOf("notice").back(), "notice \"Snapshot name not allowed: Snapshot W2/x \"");
    EXPECT_FALSE(fs::exists(folder_ / "Snapshot"));
}

TEST_F(MdToolControlTest, TheTestTableWalksFromTheStartAndStaysSilentWithoutOne) {
    Open();
    Dispatch(nullptr, MDEvent::GenerateTestTable);
    StepFrames(5);
    ClearLogs();
    MdUnit* start = NewBlank(-10, 0, MdNodeType::Start);
    Link(start, Unit("L01 Start"));
    control_->UpdateLevelDisplayTitle(false);
    Dispatch(nullptr, MDEvent::EditMapKeySubmit, std::string("W2"));
    Dispatch(nullptr, MDEvent::GenerateTestTable);
    StepFrames(10);
    const auto infos = Messages(LogLevel::Info);
    ASSERT_FALSE(infos.empty());
    // Blocks follow the walk from the start, so Bridge and Zoo #3, which nothing links to, are
    // absent. L03A Side is still a main level here and counts as L03. None of the levels holds a
    // camera bounds unit, so the counts are zero.
    EXPECT_EQ(infos.back(), "\nW2 L01\n镜头框数：0\n\nW2 L02\n镜头框数：0\n\nW2 L03\n镜头框数：0\n");
}

} // namespace

namespace {

TEST_F(MdToolControlTest, TheToolBarsSwitchesFlipAndTheirLabelsFollow) {
    creator()->OpenMapView();
    ASSERT_TRUE(StepUntil([&] { return control_->IsOpen() && !GameLauncher::InLoadingState; }, 2000));
    MdToolBarUi* bar = GameObject::FindObjectOfType<MdToolBarUi>(true);
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->gameObject()->activeInHierarchy()) << "shown while the map is open";
    const auto label = [](const Ref<ui::Text>& text) { return text ? text->text : std::string("none"); };
    // A label names the current state, not what a click would do: screenshots on the nodes, camera
    // bounds hidden, notes shown, and levels played singly.
    EXPECT_EQ(label(bar->switchNodeShowButtonLabel), "显示: 截图");
    EXPECT_EQ(label(bar->cameraBoundShowButtonLabel), "镜头: 隐藏");
    EXPECT_EQ(label(bar->notesShowButtonLabel), "笔记: 显示");
    EXPECT_EQ(label(bar->continiousPlayButtonLabel), "单独游玩");
    struct Step {
        int32_t key;
        const char* expected;
        Ref<ui::Text> MdToolBarUi::*field;
    };
    // The steps build on each other. Key 2 pressed twice ends at hidden again, and key 7 must
    // leave the notes label as key 3 set it.
    for (const Step& step : {Step{'2', "镜头: 显示", &MdToolBarUi::cameraBoundShowButtonLabel},
                             Step{'2', "镜头: 隐藏", &MdToolBarUi::cameraBoundShowButtonLabel},
                             Step{'1', "显示: 节点", &MdToolBarUi::switchNodeShowButtonLabel},
                             Step{'3', "笔记: 隐藏", &MdToolBarUi::notesShowButtonLabel},
                             Step{'7', "笔记: 隐藏", &MdToolBarUi::notesShowButtonLabel}}) {
        Dispatch(nullptr, MDEvent::KeyShortcut, step.key);
        EXPECT_EQ(label(bar->*step.field), step.expected) << char(step.key);
    }
    // Depends on key 1 above, which switched the nodes from screenshots to dots. The area for
    // picking has to shrink along with the picture.
    EXPECT_EQ(Unit("Bridge")->ColliderSize(), MdUnit::kDotSize) << "dots are picked by their dot";
    bar->SwitchContiniusPlay();
    EXPECT_TRUE(control_->AutoPlayNextLevel);
    EXPECT_EQ(label(bar->continiousPlayButtonLabel), "连续游玩");
    ClearLogs();
    Dispatch(nullptr, MDEvent::HideMenu);
    EXPECT_TRUE(TraceOf("editor menu").empty()) << "a closed menu stays as it is";
}

} // namespace

namespace {

TEST_F(MdToolControlTest, SnapshotsOfEveryLevelHoldTheLoadingFlagForTheWholeWalk) {
    creator()->OpenMapView();
    ASSERT_TRUE(StepUntil([&] { return control_->IsOpen() && !GameLauncher::InLoadingState; }, 2000));
    MdUnit* start = NewBlank(-10, 0, MdNodeType::Start);
    Link(start, Unit("L01 Start"));
    control_->UpdateLevelDisplayTitle(false);
    Dispatch(nullptr, MDEvent::EditMapKeySubmit, std::string("W2"));
    Dispatch(nullptr, MDEvent::SnapshotAllLevels);
    // Asserted before a frame passes: with both flags down the loop below would end at once and
    // the remaining checks would say little about the walk.
    ASSERT_TRUE(GameLauncher::InLoadingState);
    int frames = 0;
    bool heldThroughout = true;
    // Ends when both flags are down. If the loading flag dropped between two levels while the map
    // is still held, heldThroughout would record it, and the click in that frame would add a node.
    while (control_->InHoldingState || GameLauncher::InLoadingState) {
        // A click between two levels must find the map deaf.
        Dispatch(nullptr, MDEvent::CreateBlankUnit);
        heldThroughout = heldThroughout && GameLauncher::InLoadingState;
        StepFrames(1);
        // Turns a walk that does not end into a failure instead of a hanging test.
        ASSERT_LT(++frames, 6000);
    }
    EXPECT_TRUE(heldThroughout);
    EXPECT_EQ(GameLauncher::GameMode, GameMode::MdEdit);
    // Five levels and the start.
    EXPECT_EQ(control_->mdUnits.size(), 6u) << "no node was made meanwhile";
    const auto resumes = TraceOf("map");
    // A second resume would mean that the map was brought back between levels and not just after
    // the last one.
    EXPECT_EQ(std::count(resumes.begin(), resumes.end(), "map resume"), 1) << "the map comes back once";
    // The names are built from the map key and the display title, which is why both are set before
    // the snapshots start.
    for (const char* picture : {"Snapshot W2 L01.png", "Snapshot W2 L02.png", "Snapshot W2 L03.png"})
        EXPECT_TRUE(fs::exists(folder_ / "Snapshot" / picture)) << picture;
}

} // namespace
