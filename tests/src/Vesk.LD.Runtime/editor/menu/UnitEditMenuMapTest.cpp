// The map designer's menus of the unit edit menu in the real "Level Design" scene with a map open,
// worked with the pointer as a designer does: a right click on each kind of node, on a group member
// and on the empty board shows its entries; the type and extra toggles step to their next values and
// stay open; rename, delete, copy, tag, play, edit, the note and scene texts and the board's new node
// reach the map designer and change the map; the entries that act on a level do nothing without a
// node.

#include "Vesk.LD.Runtime/editor/menu/MenuGeneralButton.h"
#include "Vesk.LD.Runtime/editor/menu/MenuPropertyButton.h"
#include "Vesk.LD.Runtime/editor/menu/MenuToggleButton.h"
#include "Vesk.LD.Runtime/editor/menu/UnitEditMenu.h"
#include "Vesk.LD.Runtime/editor/ui/LdDialogManager.h"
#include "Vesk.LD.Runtime/editor/ui/LdTextInputDialog.h"
#include "engine/ui/InputField.h"

#include "Drumel.Common/GameLauncher.h"
#include "Vesk.LD.Runtime/library/LevelCreator.h"
#include "Vesk.LD.Runtime/library/MDEvent.h"
#include "Vesk.LD.Runtime/library/map/MdToolControl.h"
#include "Vesk.LD.Runtime/library/map/MdToolUpdateLoop.h"
#include "Vesk.LD.Runtime/library/map/MdUnit.h"
#include "Vesk.LD.Runtime/model/LdDataManager.h"
#include "Vesk.LD.Runtime/model/LevelData.h"
#include "Vesk.LD.Runtime/model/WorldGrid.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/save/AtomicFile.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/EditorScene.h"
#include "support/TestPaths.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace engine;

namespace {

// SetUp leaves the same starting point for the tests below: three level files on disk, the editor
// open and the map view in front. The helpers look the menu and its entries up afresh on each
// call, because a click may replace the entry list. A test drives the pointer through RightClick
// and Click and then reads the outcome from Entries, the node data, the event counts or the disk.
class UnitEditMenuMapTest : public engine::testing::EditorSceneTest {
protected:
    // The order matters: the level files have to be on disk before ReadFolder, and the folder has
    // to be read before the map view opens and shows its nodes. A fatal failure in here makes the
    // test framework skip the test body, so the tests use control_ without a null check.
    void SetUp() override {
        EditorSceneTest::SetUp();
        OpenEditor();
        folder_ = dataDir() / "Levels" / "World 2";
        for (const char* name : {"L01 Start", "L02 Cave", "Bridge"}) {
            LevelData level(name);
            fs::create_directories(folder_ / name);
            // A level lives in a folder of its own name with its data in main.zlv. The rename test
            // relies on this layout when it looks for the old and the new folder.
            save::WriteFileAtomic(folder_ / name / "main.zlv", level.WriteFile());
        }
        LdDataManager::ReadFolder(folder_.string());
        control_ = GameObject::FindObjectOfType<MdToolControl>(true);
        ASSERT_NE(control_, nullptr);
        creator()->OpenMapView();
        // Opening the map takes a number of frames. The wait asks for the loading state to be over
        // as well as for the map to be open, so that no pointer input is sent while loading still
        // runs.
        ASSERT_TRUE(StepUntil([&] { return control_->IsOpen() && !GameLauncher::InLoadingState; }, 2000));
        ASSERT_EQ(GameLauncher::GameMode, GameMode::MdEdit);
    }

    UnitEditMenu* Menu() const { return GameObject::FindObjectOfType<UnitEditMenu>(true); }
    // Finds a node by its current level name and gives null when none has it. After a rename the
    // old name finds nothing, so a test that renames keeps the pointer it got before.
    MdUnit* Node(const std::string& levelName) const {
        for (const auto& ref : control_->mdUnits)
            if (MdUnit* unit = ref.Get(); unit && unit->data()->levelName == levelName)
                return unit;
        return nullptr;
    }
    // A node without a level of the type, below the levels, and the view framed on every node again.
    MdUnit* NewNode(MdNodeType type, float x) {
        // The map designer puts a new node at the raw cursor position, so this line chooses the
        // place. Callers pass different x values to keep the nodes apart, and y = -12 keeps them
        // clear of the levels.
        WorldGrid::CursorWorldPosRaw = {x, -12, 0};
        Dispatch(nullptr, MDEvent::CreateBlankUnit);
        // The new node is taken to be the last in the list, so nothing else may add a node between
        // the dispatch and this line.
        MdUnit* unit = control_->mdUnits.back().Get();
        // The type is written straight into the data instead of being stepped to through the menu.
        // That allows types the toggle does not reach, such as Note or a number outside the enum.
        unit->data()->nodeType = type;
        // The type changed without the map designer being told, so the colliders are brought up to
        // date before a click has to hit the node.
        control_->UpdateAllUnitsCollider();
        // Framing the nodes may move the camera, so a screen point worked out before this call no
        // longer fits. ScreenOf has to be called after the last NewNode.
        control_->FrameNodes();
        StepFrames(2);
        return unit;
    }
    // The camera gives the point as a fraction of the view, which is scaled to pixels. On a 1280
    // by 720 screen a viewport point of (0.5, 0.25) becomes (640, 180).
    static Vector2 ScreenOf(Vector3 world) {
        const Vector3 viewport = Camera::main()->WorldToViewportPoint(world);
        const Vector2Int size = WorldGrid::ScreenPixelSize();
        return {viewport.x * float(size.x), viewport.y * float(size.y)};
    }
    // Hover, press and release get a frame each, because input that changes twice within one frame
    // could be missed. The final wait gives the menu time to pop up before its entries are read or
    // clicked.
    void RightClickAt(Vector2 at) {
        SetMouse(at);
        StepFrames(1);
        SetMouseButton(1, true);
        StepFrames(1);
        SetMouseButton(1, false);
        StepFrames(1);
        StepSeconds(0.3);
    }
    void RightClick(const MdUnit& node) { RightClickAt(ScreenOf(node.Position())); }
    // The entry's middle, where a designer clicks it with the left button.
    void Click(size_t entry) {
        // A failed assertion leaves this helper, not the calling test, so the test runs on and its
        // later checks fail too. The check catches the past-the-end index that IndexOf returns for
        // a label it does not find.
        ASSERT_LT(entry, Menu()->layoutButtonList.size());
        Vector2 corners[4];
        Menu()->layoutButtonList[entry]->GetWorldCorners(corners);
        // Corners 0 and 2 lie diagonally opposite, so half their sum is the middle: (100, 40) and
        // (300, 80) give (200, 60).
        SetMouse((corners[0] + corners[2]) * 0.5f);
        StepFrames(1);
        SetMouseButton(0, true);
        StepFrames(1);
        SetMouseButton(0, false);
        StepFrames(2);
    }
    // "label" or "label: value", top to bottom.
    std::vector<std::string> Entries() const {
        std::vector<std::string> entries;
        for (const auto& ref : Menu()->layoutButtonList) {
            GameObject* entry = ref.Get() ? ref->gameObject() : nullptr;
            if (!entry)
                continue;
            std::string text;
            if (auto* general = entry->GetComponent<MenuGeneralButton>())
                text = general->mainLabel->text;
            else if (auto* toggle = entry->GetComponent<MenuToggleButton>())
                text = toggle->mainLabel->text + ": " + toggle->subLabel->text;
            else if (auto* property = entry->GetComponent<MenuPropertyButton>())
                text = property->mainLabel->text + ": " + property->subLabel->text;
            entries.push_back(text);
        }
        return entries;
    }
    // Matches either the whole label or the label followed by a colon and a space. So "类型" finds
    // "类型: 主线", while "删除" does not stop at "删除连线". The index counts the live entries, which fits
    // layoutButtonList as long as that list holds no dead references.
    size_t IndexOf(const std::string& label) const {
        const auto entries = Entries();
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i] == label || entries[i].rfind(label + ": ", 0) == 0)
                return i;
        ADD_FAILURE() << "no entry " << label;
        // A miss is reported above and gives an index one past the end, which Click then refuses
        // instead of reading outside the list.
        return entries.size();
    }
    int Count(const std::string& event) const { return EventCount(event); }

    fs::path folder_;
    MdToolControl* control_ = nullptr;
};

// What a main level without extra content shows, top to bottom. It is expected for a plain right
// click and again for a group selection with a single member, so a new level entry has to be added
// here and in the branch level case.
const std::vector<std::string> kLevelEntries{"Play", "编辑", "重命名",     "复制",         "Snapshot",
                                             "标签", "删除", "类型: 主线", "额外内容: 无", "删除连线"};

TEST_F(UnitEditMenuMapTest, ARightClickShowsTheEntriesOfEachKindOfNode) {
    // The nodes stand ten units apart on one row, so that a click on one does not land on its
    // neighbour.
    MdUnit* blank = NewNode(MdNodeType::Blank, 0);
    MdUnit* start = NewNode(MdNodeType::Start, 10);
    MdUnit* scene = NewNode(MdNodeType::Scene, 20);
    scene->data()->description = std::string("Intro\nscene");
    MdUnit* note = NewNode(MdNodeType::Note, 30);
    MdUnit* plot = NewNode(MdNodeType::Plot, 40);
    // A number outside the known node types, as a map file could hold it. The menu has to fall
    // back to the entries of a blank node.
    MdUnit* unknown = NewNode(static_cast<MdNodeType>(77), 50);
    // Bridge is changed in its data alone, with no menu open, so the entries have to come from the
    // node's data at the moment of the right click.
    Node("Bridge")->data()->nodeType = MdNodeType::BranchLevel;
    Node("Bridge")->data()->extraType = MdExtraType::HiddenBranch;
    struct Case {
        const char* what;
        MdUnit* node;
        std::vector<std::string> entries;
    };
    // The scene text is 11 characters long, below the limit of 28, so it is shown whole with its
    // line break escaped. The expected text comes from OneLine itself, whose own results are
    // checked in the other menu test.
    const Case cases[] = {
        {"main level", Node("L01 Start"), kLevelEntries},
        {"branch level, hidden junction",
         Node("Bridge"),
         {"Play", "编辑", "重命名", "复制", "Snapshot", "标签", "删除", "类型: 支线", "额外内容: 隐藏路口",
          "删除连线"}},
        {"blank", blank, {"删除", "类型: 空节点"}},
        {"start", start, {"删除", "类型: 起始点"}},
        {"scene", scene, {"删除", "类型: Scene", "编辑: " + UnitEditMenu::OneLine("Intro\nscene", 28)}},
        {"note", note, {"类型: 笔记", "编辑", "删除", "删除连线"}},
        {"plot", plot, {"类型: 剧情", "编辑", "删除", "删除连线"}},
        {"a type this build does not know reads as blank", unknown, {"删除", "类型: 空节点"}},
    };
    // Nothing closes the menu between the cases, so from the second one on the right click also
    // has to move an open menu to another node and replace its entries.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RightClick(*c.node);
        EXPECT_EQ(Menu()->selectedMdUnit.Get(), c.node);
        EXPECT_FALSE(Menu()->inGroupMode);
        EXPECT_EQ(Entries(), c.entries);
    }
    // The trace line holds the level name, the node type and the number of entries, which is 10
    // for the list in kLevelEntries.
    const auto lines = TraceOf("editor");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "editor menu node \"L01 Start\" MainLevel 10"),
              lines.end());
}

TEST_F(UnitEditMenuMapTest, TheGroupTheBoardAndTheTagMenus) {
    // This is a reference to the update loop's own selection. Filling or clearing it here changes
    // the real group without a drag on the board.
    auto& group = control_->mdToolUpdateLoop->groupSelectUnits;
    group.emplace_back(Node("L01 Start"));
    group.emplace_back(Node("L02 Cave"));
    RightClick(*Node("L02 Cave"));
    EXPECT_TRUE(Menu()->inGroupMode);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"删除", "删除连线", "类型: 主线", "标签", "合并关卡",
                                                   "对齐 X", "对齐 Y", "对齐网格"}));
    // The tag entry replaces the menu's list in place, so an index taken before this click means
    // nothing afterwards.
    Click(IndexOf("标签"));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"<sprite=0>", "<sprite=51>", "<sprite=52>", "<sprite=53>",
                                                   "<sprite=54>", "<sprite=55>"}));
    EXPECT_EQ(Menu()->selectedMdUnit.Get(), Node("L02 Cave")) << "the tag menu keeps the node";
    EXPECT_TRUE(Menu()->inGroupMode);
    // The group's column on the clicked node.
    RightClick(*Node("L02 Cave"));
    Click(IndexOf("对齐 X"));
    EXPECT_EQ(Node("L01 Start")->Position().x, Node("L02 Cave")->Position().x);
    // A group member with one member is a node of its own.
    group.clear();
    group.emplace_back(Node("L01 Start"));
    RightClick(*Node("L01 Start"));
    EXPECT_FALSE(Menu()->inGroupMode);
    EXPECT_EQ(Entries(), kLevelEntries);

    // Empty board, between the chain and Bridge.
    const Vector3 empty{26, -8, 0};
    // The alignment above moved a node, so the view is framed again before the empty point is
    // turned into a screen position.
    control_->FrameNodes();
    StepFrames(2);
    RightClickAt(ScreenOf(empty));
    EXPECT_EQ(Menu()->selectedMdUnit.Get(), nullptr);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"新建空节点", "新建笔记", "新建关卡"}));
    const size_t before = control_->mdUnits.size();
    Click(IndexOf("新建空节点"));
    ASSERT_EQ(control_->mdUnits.size(), before + 1);
    const MdUnit* made = control_->mdUnits.back().Get();
    EXPECT_EQ(made->data()->nodeType, MdNodeType::Blank);
    // The pointer travelled from the empty spot to the entry before the click. The node is
    // therefore compared with the cursor's present position and not with the point that was
    // right-clicked.
    EXPECT_NEAR(made->Position().x, WorldGrid::CursorWorldPosRaw.x, 0.01f) << "under the entry clicked";
    EXPECT_NEAR(made->Position().y, WorldGrid::CursorWorldPosRaw.y, 0.01f);
    EXPECT_TRUE(Menu()->layoutButtonList.empty()) << "the entry closes the menu";
    EXPECT_FALSE(Menu()->gameObject()->activeSelf()) << "and no empty background stays on the board";
}

TEST_F(UnitEditMenuMapTest, TheTypeTogglesStepToTheirNextValuesAndStayOpen) {
    // Level and Note are outside the cycles the toggle steps through, and both lead to Blank. A
    // note's own type entry is another action that swaps it with Plot, as the note test shows.
    EXPECT_EQ(UnitEditMenu::NextNodeType(MdNodeType::Level), MdNodeType::Blank);
    EXPECT_EQ(UnitEditMenu::NextNodeType(MdNodeType::Note), MdNodeType::Blank);
    MdUnit* blank = NewNode(MdNodeType::Blank, 0);
    struct Step {
        MdUnit* node;
        const char* toggle;
        MdNodeType type;
        MdExtraType extra;
        const char* shown;
    };
    MdUnit* cave = Node("L02 Cave");
    // Each row continues from the one before it on the same node. The blank node runs through
    // Start and Scene back to Blank, the cave goes to BranchLevel and back, and its extra content
    // then runs through its three values to None.
    const Step steps[] = {
        {blank, "类型", MdNodeType::Start, MdExtraType::None, "类型: 起始点"},
        {blank, "类型", MdNodeType::Scene, MdExtraType::None, "类型: Scene"},
        {blank, "类型", MdNodeType::Blank, MdExtraType::None, "类型: 空节点"},
        {cave, "类型", MdNodeType::BranchLevel, MdExtraType::None, "类型: 支线"},
        {cave, "类型", MdNodeType::MainLevel, MdExtraType::None, "类型: 主线"},
        {cave, "额外内容", MdNodeType::MainLevel, MdExtraType::Unlockable, "额外内容: 隐藏物品"},
        {cave, "额外内容", MdNodeType::MainLevel, MdExtraType::HiddenBranch, "额外内容: 隐藏路口"},
        {cave, "额外内容", MdNodeType::MainLevel, MdExtraType::None, "额外内容: 无"},
    };
    MdUnit* open = nullptr;
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.shown));
        // The menu is opened only when the node changes. The other steps click in the menu left
        // open by the step before, and would find no entry if a toggle closed it.
        if (open != step.node) {
            RightClick(*step.node);
            open = step.node;
        }
        // The label is looked up again for each step, because the type step can change the list: a
        // scene node has an edit entry that a blank one lacks.
        Click(IndexOf(step.toggle));
        EXPECT_EQ(step.node->data()->nodeType, step.type);
        EXPECT_EQ(step.node->data()->extraType, step.extra);
        EXPECT_EQ(Menu()->selectedMdUnit.Get(), step.node) << "the menu stays on the node";
        const auto entries = Entries();
        EXPECT_NE(std::find(entries.begin(), entries.end(), step.shown), entries.end());
    }
    // A plain level node (an older map's) goes to blank.
    cave->data()->nodeType = MdNodeType::Level;
    RightClick(*cave);
    Click(IndexOf("类型"));
    EXPECT_EQ(cave->data()->nodeType, MdNodeType::Blank);
    EXPECT_TRUE(MdToolUpdateLoop::HaveChanges);
}

// The steps build on each other. The tag, copy and delete parts run on the map as the rename left
// it, so the cave is reached through its pointer and no longer by its old name.
TEST_F(UnitEditMenuMapTest, RenameDeleteCopyAndTagReachTheMapDesigner) {
    MdUnit* cave = Node("L02 Cave");
    RightClick(*cave);
    Click(IndexOf("重命名"));
    EXPECT_TRUE(Menu()->layoutButtonList.empty());
    // The menu has already dropped its entries at this point. The map designer's operatingUnit is
    // what still names the node while the dialog is open.
    EXPECT_EQ(control_->operatingUnit.Get(), cave);
    EXPECT_EQ(Count("MDEvent.RenameUnit"), 1);
    // The rename dialog, opened on the level's name: typed over and submitted.
    LdDialogManager* dialogs = GameObject::FindObjectOfType<LdDialogManager>();
    ASSERT_NE(dialogs, nullptr);
    LdTextInputDialog* dialog = dialogs->textInputDialog.Get();
    ASSERT_TRUE(dialog && dialog->gameObject()->activeInHierarchy());
    EXPECT_EQ(dialog->inputField->text(), "L02 Cave");
    // The text is set without change callbacks and OnSubmit is called directly, so this covers
    // what a submit does and not the typing.
    dialog->inputField->SetTextWithoutNotify("L02 Tunnel");
    dialog->OnSubmit();
    StepFrames(2);
    EXPECT_EQ(cave->data()->levelName, "L02 Tunnel");
    // The rename has to reach the disk as well: the level's folder carries the new name and the
    // old folder is gone.
    EXPECT_TRUE(fs::exists(folder_ / "L02 Tunnel" / "main.zlv"));
    EXPECT_FALSE(fs::exists(folder_ / "L02 Cave"));

    MdUnit* bridge = Node("Bridge");
    RightClick(*bridge);
    Click(IndexOf("标签"));
    // The second lookup has to come after the first click, when the list holds the tags. The
    // chosen tag is appended to the level name, so Bridge becomes Bridge#51 and its folder
    // follows.
    Click(IndexOf("<sprite=51>"));
    EXPECT_EQ(bridge->data()->levelName, "Bridge#51");
    EXPECT_TRUE(fs::exists(folder_ / "Bridge#51"));

    const size_t before = control_->mdUnits.size();
    RightClick(*Node("L01 Start"));
    Click(IndexOf("复制"));
    EXPECT_EQ(control_->mdUnits.size(), before + 1);

    MdUnit* blank = NewNode(MdNodeType::Blank, 0);
    // The blank is linked to a level first, so the delete has to deal with a node that has a line.
    // The copy made before + 1 nodes and the blank before + 2, and the delete brings the count
    // back to before + 1.
    blank->data()->ConnectLevel(Node("L01 Start")->Data());
    RightClick(*blank);
    Click(IndexOf("删除"));
    StepFrames(2);
    EXPECT_EQ(control_->mdUnits.size(), before + 1) << "a blank node goes at once";

    MdUnit* start = Node("L01 Start");
    // Without a line to begin with, the check after the click would pass even if the entry did
    // nothing.
    ASSERT_TRUE(start->data()->HaveConnectedLevel());
    RightClick(*start);
    Click(IndexOf("删除连线"));
    EXPECT_FALSE(start->data()->HaveConnectedLevel());
}

TEST_F(UnitEditMenuMapTest, NoteAndSceneEntriesSwapTheNoteAndOpenTheirTextDialogs) {
    LdDialogManager* dialogs = GameObject::FindObjectOfType<LdDialogManager>();
    ASSERT_NE(dialogs, nullptr);
    const auto dialogKeys = [&] {
        std::vector<std::string> keys;
        for (const auto& record : events())
            if (record.name == "LDEvent.ShowGeneralDialog")
                keys.push_back(record.args.substr(0, record.args.find('"', 1) + 1));
        return keys;
    };
    MdUnit* note = NewNode(MdNodeType::Note, 0);
    RightClick(*note);
    Click(IndexOf("类型"));
    EXPECT_EQ(note->data()->nodeType, MdNodeType::Plot);
    // Unlike the type toggle of a level or blank node, the type entry of a note closes the menu,
    // so the node is right-clicked again to see its new type.
    EXPECT_FALSE(Menu()->gameObject()->activeSelf());
    RightClick(*note);
    EXPECT_EQ(Entries().front(), "类型: 剧情");
    Click(IndexOf("编辑"));
    EXPECT_EQ(control_->operatingUnit.Get(), note);
    ASSERT_TRUE(dialogs->textInputDialog->gameObject()->activeInHierarchy());
    // The dialog is closed before the next node is made, so the scene's dialog opens on its own.
    dialogs->textInputDialog->OnCancel();
    StepFrames(2);
    MdUnit* scene = NewNode(MdNodeType::Scene, 10);
    RightClick(*scene);
    Click(IndexOf("编辑"));
    EXPECT_EQ(control_->operatingUnit.Get(), scene);
    // The node was a Plot by then and still got the note dialog. Two keys in this order also show
    // that the swap from Note to Plot opened no dialog.
    EXPECT_EQ(dialogKeys(), (std::vector<std::string>{"\"Md Edit Note\"", "\"Md Edit Scene\""}));
}

TEST_F(UnitEditMenuMapTest, PlayPlaysTheNodesLevel) {
    RightClick(*Node("L02 Cave"));
    Click(IndexOf("Play"));
    // The mode changes some frames after the click, so the level is compared only once play mode
    // has been reached.
    ASSERT_TRUE(StepUntil([] { return GameLauncher::GameMode == GameMode::MdPlayLevel; }, 600));
    EXPECT_EQ(control_->currentLevelData, Node("L02 Cave")->Data());
}

TEST_F(UnitEditMenuMapTest, EditOpensTheNodesLevelInTheEditor) {
    RightClick(*Node("Bridge"));
    Click(IndexOf("编辑"));
    ASSERT_TRUE(StepUntil(
        [] { return GameLauncher::GameMode == GameMode::LdEditLevel && !GameLauncher::InLoadingState; },
        2000));
    EXPECT_TRUE(control_->InHoldingState) << "the map waits for the editor to be left";
    const auto opened = TraceOf("editor");
    EXPECT_TRUE(std::any_of(opened.begin(), opened.end(), [](const std::string& line) {
        return line.find("Bridge") != std::string::npos;
    }));
}

TEST_F(UnitEditMenuMapTest, EntriesThatActOnALevelDoNothingWithoutANode) {
    RightClick(*Node("L01 Start"));
    UnitEditMenu* menu = Menu();
    // The menu is opened on a node first and the node is then taken from it, which leaves a live
    // menu with nothing selected.
    menu->selectedMdUnit = nullptr;
    // Pairs an action with the event it must not send. The counts are compared with zero and not
    // with an earlier value, so nothing before this loop may send one of these events.
    const struct {
        void (UnitEditMenu::*action)();
        const char* event;
    } actions[] = {
        {&UnitEditMenu::OnMdMerge, "MDEvent.MergeLevels"},
        {&UnitEditMenu::OnMdFlatX, "MDEvent.FlatX"},
        {&UnitEditMenu::OnMdFlatY, "MDEvent.FlatY"},
        {&UnitEditMenu::OnMdSnapGrid, "MDEvent.SnapToGrid"},
        {&UnitEditMenu::OnMdPlay, "MDEvent.PlayLevel"},
        {&UnitEditMenu::OnMdEdit, "MDEvent.EditLevel"},
        {&UnitEditMenu::OnMdSnapshot, "MDEvent.SnapshotLevel"},
        {&UnitEditMenu::OnMdRenameLevel, "MDEvent.RenameUnit"},
        {&UnitEditMenu::OnMdEditScene, "MDEvent.EditScene"},
        {&UnitEditMenu::OnMdEditNote, "MDEvent.EditNote"},
        {&UnitEditMenu::OnMdEditNoteType, "MDEvent.EditNoteType"},
        {&UnitEditMenu::OnMdToggleNodeType, "MDEvent.SetUnitNodeType"},
        {&UnitEditMenu::OnMdToggleExtraType, "MDEvent.SetUnitExtraType"},
    };
    for (const auto& entry : actions) {
        SCOPED_TRACE(entry.event);
        (menu->*entry.action)();
        EXPECT_EQ(Count(entry.event), 0);
    }
    menu->OnMdAssignSpTag("#51");
    EXPECT_EQ(Count("MDEvent.AssignSpecialTag"), 0);
    // The rest send with no node, which the map designer passes over.
    menu->OnMdDeleteLines();
    EXPECT_EQ(Count("MDEvent.DeleteLines"), 1);
    // None of the calls added or removed a node: the three levels from SetUp are still there.
    EXPECT_EQ(control_->mdUnits.size(), 3u);
}

// The labels are Chinese: the picture shows them in the CJK font's glyphs.
TEST_F(UnitEditMenuMapTest, TheNodeMenuPicture) {
    RightClick(*Node("L02 Cave"));
    StepFrames(2);
    // The picture goes into a test-pictures folder beside the binary. The test checks that it can
    // be saved and does not compare it with a reference.
    const fs::path out = fs::path(ZURI_BINARY).parent_path() / "test-pictures";
    fs::create_directories(out);
    std::string error;
    ASSERT_TRUE(RenderSystem::Get().SaveScreenshot(out / "editor-map-node-menu.png", error)) << error;
}

} // namespace
