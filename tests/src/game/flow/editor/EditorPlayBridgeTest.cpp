// The editor's side of a play test in a fixture editor scene: where the players start (the highlighted
// room's check points, the last of a kind winning), the start-up in browse mode only, the play-test
// start without a loaded level, the rooms' display modes and pulse, walling a room in as one undo step,
// the grass planting and the quick actions, and the play helper's clicks and toast drags.

#include "Drumel.Common/GameEvent.h"
#include "Drumel.Common/GameLauncher.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/editor/LdLevelAnalyzer.h"
#include "Vesk.LD.Runtime/editor/LdLevelAnalyzerGui.h"
#include "Vesk.LD.Runtime/editor/LdToolUpdateLoop.h"
#include "Vesk.LD.Runtime/editor/history/LdEditCommandManager.h"
#include "Vesk.LD.Runtime/model/CameraBoundsUnit.h"
#include "Vesk.LD.Runtime/model/DrawTextObject.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/LdDataControl.h"
#include "Vesk.LD.Runtime/model/LdDataManager.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/PlayerCheckPointUnit.h"
#include "Vesk.LD.Runtime/model/ShapeRect.h"
#include "Vesk.LD.Runtime/model/TextNotification.h"
#include "Vesk.LD.Runtime/model/TriggerSource.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/math/Random.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/services/LogConsole.h"
#include "engine/ui/ControlMapper.h"
#include "engine/ui/PerformanceOverlay.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/characters/ZuriPlayerManager.h"
#include "game/flow/editor/CameraBoundsSwitchButton.h"
#include "game/flow/editor/LdCameraBoundsControl.h"
#include "game/flow/editor/LdEditQuickActionControl.h"
#include "game/flow/editor/LdPlayLevelHelper.h"
#include "game/flow/level/ZuriLdDecorator.h"
#include "game/flow/level/ZuriLdEditFlowControl.h"
#include "game/gadgets/gates/HiddenSectorUnit.h"
#include "game/gadgets/players/PlayerUnit.h"
#include "game/gadgets/players/ToastBodyUnit.h"
#include "game/services/VeskSave.h"
#include "game/ui/keybinding/VeInputMapper.h"
#include "src/game/gadgets/GadgetTestSupport.h"
#include "support/LevelPlay.h"
#include "support/PlatformerLevel.h"

#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace gadget_testing;

namespace {

// Adds to the base level a data control, an undo commander and a room control, each linked to the
// tool, and runs in LdEditLevel mode unless a test changes it.
class EditorPlayBridgeTest : public engine::testing::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        // The game mode is static and outlives the test, so it is kept here and put back in
        // TearDown.
        savedMode_ = GameLauncher::GameMode;
        GameLauncher::GameMode = GameMode::LdEditLevel;
        LdToolControl* control = tool();
        auto* data = GameObject::Create("Data Control", control->transform())->AddComponent<LdDataControl>();
        data->tool = control;
        // The links go both ways: the component needs its tool, and the tool is where other code
        // finds the component.
        control->dataControl = data;
        auto* commander =
            GameObject::Create("Commander", control->transform())->AddComponent<LdEditCommandManager>();
        commander->tool = control;
        control->commander = commander;
        bounds = GameObject::Create("Bounds Control")->AddComponent<LdCameraBoundsControl>();
        bounds->toolControl = control;
        // The display mode is static too. It is set here and again in TearDown, because several
        // tests write to it directly.
        LdCameraBoundsControl::showType = LdCameraBoundsControl::ONE;
    }
    void TearDown() override {
        GameLauncher::GameMode = savedMode_;
        LdCameraBoundsControl::showType = LdCameraBoundsControl::ONE;
        LevelPlayTest::TearDown();
    }
    // Both corners of the rectangle belong to the room, so {0, 0} to {29, 16} covers 30 by 17
    // cells.
    CameraBoundsUnit* Room(GridRect rect) {
        return dynamic_cast<CameraBoundsUnit*>(Place(UnitType::CameraBounds, rect));
    }
    // Returns the check point inside the unit and not the unit itself, because that is the pointer
    // which the players and the room control hand back for comparison.
    PlayerCheckPoint* Point(Vector2Int cell, PlayerCheckPoint::Type type) {
        auto* unit =
            dynamic_cast<PlayerCheckPointUnit*>(Place(UnitType::PlayerCheckPoint, GridRect(cell.x, cell.y)));
        unit->UpdateVisual();
        unit->checkPoint->PlayerType = type;
        return unit->checkPoint.Get();
    }
    // The view's centre over a world point.
    void LookAt(Vector2 point) {
        // The camera is made on the first call and only moved by later ones, so a test keeps a
        // single main camera however often it looks elsewhere.
        if (!eye_) {
            GameObject* object = GameObject::Create("Main Camera");
            object->tag = "MainCamera";
            eye_ = object->AddComponent<Camera>();
            eye_->orthographic = true;
        }
        eye_->transform()->SetPosition({point.x, point.y, -10});
    }

    // The room control under test, without a highlighted room until a test sets one or lets the
    // pulse find one.
    LdCameraBoundsControl* bounds = nullptr;

private:
    GameMode savedMode_ = GameMode::Unknown;
    Camera* eye_ = nullptr;
};

TEST_F(EditorPlayBridgeTest, APlayTestStartsAtTheHighlightedRoomsLastCheckPointOfEachKind) {
    // The points at x 3, 5, 7 and 9 lie inside the room and the one at x 40 lies outside it.
    CameraBoundsUnit* room = Room(GridRect({0, 0}, {29, 16}));
    PlayerCheckPoint* firstToast = Point({3, 3}, PlayerCheckPoint::Type::Toast);
    PlayerCheckPoint* kitty = Point({5, 3}, PlayerCheckPoint::Type::Duvev);
    PlayerCheckPoint* secondToast = Point({7, 3}, PlayerCheckPoint::Type::Toast);
    // A kind that neither player takes: it counts among the room's four points but must not become
    // anybody's start.
    Point({9, 3}, PlayerCheckPoint::Type::CopyCat);
    PlayerCheckPoint* outside = Point({40, 3}, PlayerCheckPoint::Type::Zuri);
    StepFrames(1);

    // The flow reaches the players through their units, so each unit is given its player by hand
    // before the flow runs.
    PlayerZuri* cat = MakeCat({1, 1});
    PlayerToast* toast = MakeToast({2, 1});
    auto* catUnit = GameObject::Create("Cat Unit")->AddComponent<PlayerZuriUnit>();
    catUnit->playerZuri = cat;
    auto* toastUnit = GameObject::Create("Toast Unit")->AddComponent<PlayerToastUnit>();
    toastUnit->playerToast = toast;
    auto* flow = GameObject::Create("Edit Flow")->AddComponent<ZuriLdEditFlowControl>();
    flow->kittyUnit = catUnit;
    flow->toastUnit = toastUnit;
    flow->boundsControl = bounds;

    // No highlighted room: the level's own start stands.
    flow->OnPlayLevelPreProcess();
    EXPECT_FALSE(cat->HaveCheckPoint());
    EXPECT_FALSE(toast->HaveCheckPoint());

    bounds->SetNewBoundsUnit(room);
    // The room's query returns points of all kinds; choosing one for each player is left to the
    // flow.
    const std::vector<PlayerCheckPoint*> inRoom = bounds->GetCurrentBoundsCheckPoint();
    EXPECT_EQ(inRoom.size(), 4u);
    EXPECT_EQ(std::count(inRoom.begin(), inRoom.end(), outside), 0);
    flow->OnPlayLevelPreProcess();
    // Both toast points qualify, and the one placed second, at x 7, replaces the one at x 3.
    EXPECT_EQ(toast->CheckPoint.Get(), secondToast);
    EXPECT_NE(toast->CheckPoint.Get(), firstToast);
    EXPECT_EQ(cat->CheckPoint.Get(), kitty);
}

TEST_F(EditorPlayBridgeTest, StartUpRunsOneFrameLaterInBrowseModeOnlyAndAPlayTestWithoutALevelHasNoPrefix) {
    struct Case {
        GameMode mode;
        bool startsUp;
    };
    // Each pass makes its own units and flow, so an id given in the browse pass cannot be mistaken
    // for one given in the play pass.
    for (const Case& c : {Case{GameMode::LdBrowse, true}, Case{GameMode::PlayLevel, false}}) {
        GameLauncher::GameMode = c.mode;
        auto* catUnit = GameObject::Create("Cat Unit")->AddComponent<PlayerZuriUnit>();
        auto* toastUnit = GameObject::Create("Toast Unit")->AddComponent<PlayerToastUnit>();
        auto* flow = GameObject::Create("Edit Flow")->AddComponent<ZuriLdEditFlowControl>();
        flow->kittyUnit = catUnit;
        flow->toastUnit = toastUnit;
        StepFrames(1);
        // After one frame the ids are still 0 in both modes; the browse mode's start-up gives them
        // on the next frame.
        EXPECT_EQ(catUnit->uid(), 0);
        StepFrames(1);
        EXPECT_EQ(catUnit->uid() != 0, c.startsUp) << static_cast<int>(c.mode);
        EXPECT_EQ(toastUnit->uid() != 0, c.startsUp);
    }

    auto* flow = GameObject::Create("Edit Flow")->AddComponent<ZuriLdEditFlowControl>();
    flow->tool = tool();
    // An old key is planted first, so the check shows that starting a play test with no level
    // loaded overwrites it.
    LdEditFlowControl::LevelKey = "W01_Old";
    flow->OnPlayLevel();
    EXPECT_EQ(LdEditFlowControl::LevelKey, "");
}

TEST_F(EditorPlayBridgeTest, TheDisplayModeCyclesFromItsStoredValueAndTheButtonLabelsOnlyKnownModes) {
    // 5 is no known mode. It is loaded as it stands, and the label keeps its old text until a
    // click leads back to a known mode.
    VeskSave::Save<int>(LdCameraBoundsControl::SAFE_RECT_VISIBLE, 5);
    LdCameraBoundsControl::LoadSetting();
    EXPECT_EQ(LdCameraBoundsControl::showType, 5);
    auto* label = GameObject::Create("Label")->AddComponent<ui::Text>();
    label->text = "old";
    auto* button = GameObject::Create("Switch")->AddComponent<CameraBoundsSwitchButton>();
    button->mainLabel = label;
    button->UpdateVisual();
    EXPECT_EQ(label->text, "old");
    // From 5 the first click goes to NONE, then the modes follow in order and wrap around to NONE
    // after ALL.
    const std::vector<std::string> labels{"NONE", "ONE", "ALL", "NONE"};
    for (const std::string& expected : labels) {
        button->OnClicked();
        EXPECT_EQ(label->text, expected);
        // Each click saves the new mode at once, so a later load finds the mode that the label
        // shows.
        EXPECT_EQ(VeskSave::Load<int>(LdCameraBoundsControl::SAFE_RECT_VISIBLE, -1),
                  LdCameraBoundsControl::showType);
    }
    // With the save file gone the load falls back to ONE. The mode was NONE just before, so the
    // value must come from the fallback and not from what was in memory.
    VeskSave::DeleteFile(VeskSave::DEFAULT_PATH);
    LdCameraBoundsControl::LoadSetting();
    EXPECT_EQ(LdCameraBoundsControl::showType, LdCameraBoundsControl::ONE);
}

TEST_F(EditorPlayBridgeTest, ThePulseHighlightsTheFirstRoomUnderTheViewWithinHalfASecondAndAFrame) {
    CameraBoundsUnit* left = Room(GridRect({0, 0}, {29, 16}));
    // Shares the columns 20 to 29 with the first room. The view at (25, 8) is inside both, and the
    // room placed first has to win.
    CameraBoundsUnit* overlap = Room(GridRect({20, 0}, {49, 16}));
    CameraBoundsUnit* right = Room(GridRect({60, 0}, {89, 16}));
    LookAt({25, 8});
    StepFrames(1);
    // Activation starts the repeating check of the view, and two frames are enough for its first
    // result.
    bounds->OnActivate();
    StepFrames(2);
    EXPECT_EQ(bounds->currentBoundsUnit.Get(), left);
    EXPECT_TRUE(left->editorVisibleState);
    EXPECT_FALSE(overlap->editorVisibleState);

    LookAt({70, 8});
    // The view is checked at intervals and not on each frame, so the change is awaited with a
    // limit instead of being expected at once.
    EXPECT_TRUE(StepUntil([&] { return bounds->currentBoundsUnit.Get() == right; }, 33));
    EXPECT_FALSE(left->editorVisibleState);
    EXPECT_TRUE(right->editorVisibleState);

    // Play stops the loop: the view moves on but the highlight stays.
    GameUtil::Dispatch(nullptr, LDEvent::PlayLevel);
    // (5, 8) lies in the left room alone, so a loop that still ran would move the highlight there,
    // and the wait is longer than one interval.
    LookAt({5, 8});
    StepSeconds(1.5);
    EXPECT_EQ(bounds->currentBoundsUnit.Get(), right);

    // Outside the editor's modes activation does nothing.
    GameLauncher::GameMode = GameMode::PlayLevel;
    GameUtil::Dispatch(nullptr, LDEvent::LoadLevel);
    // The view is still over the left room, so a loop started again by the load event would show
    // itself within this second.
    StepSeconds(1.0);
    EXPECT_EQ(bounds->currentBoundsUnit.Get(), right);
}

TEST_F(EditorPlayBridgeTest, ModesSnapshotsAndNewRoomsShowTheSafeRectanglesAsTheModeSays) {
    CameraBoundsUnit* a = Room(GridRect({0, 0}, {29, 16}));
    CameraBoundsUnit* b = Room(GridRect({40, 0}, {69, 16}));
    // The first room is the highlighted one, which is what sets it apart from the second in mode
    // 1.
    bounds->SetNewBoundsUnit(a);
    struct Case {
        int mode;
        bool aShown, bShown, newShown;
    };
    for (const Case& c :
         {Case{0, false, false, false}, Case{1, true, false, false}, Case{2, true, true, true}}) {
        // Writing the mode changes nothing on screen by itself; the update call applies it to the
        // rooms that exist.
        LdCameraBoundsControl::showType = c.mode;
        bounds->UpdateSafeRectVisible();
        EXPECT_EQ(a->editorVisibleState, c.aShown) << c.mode;
        EXPECT_EQ(b->editorVisibleState, c.bShown) << c.mode;
        // The new rooms start at x 80, 120 and 160 and end 20 cells later, so they overlap neither
        // each other nor the first two.
        CameraBoundsUnit* fresh = Room(GridRect({80 + 40 * c.mode, 0}, {100 + 40 * c.mode, 16}));
        // The cast makes the event carry a plain Unit pointer instead of the derived type. The new
        // room is not highlighted, so it appears in mode 2 only.
        GameUtil::Dispatch(nullptr, LDEvent::CreateUnit, static_cast<Unit*>(fresh));
        EXPECT_EQ(fresh->editorVisibleState, c.newShown) << c.mode;
    }
    LdCameraBoundsControl::showType = 0;
    bounds->UpdateSafeRectVisible();
    // The pair around a snapshot makes every room's rectangle visible, even in the mode that hides
    // them all.
    GameUtil::Dispatch(nullptr, LDEvent::PreProcessOnSnapshot);
    GameUtil::Dispatch(nullptr, LDEvent::PostProcessOnSnapshot);
    // Shown until the mode is applied again.
    EXPECT_TRUE(a->editorVisibleState);
    EXPECT_TRUE(b->editorVisibleState);
    // Whoever takes a snapshot has to send this event afterwards, or the rectangles stay visible
    // in a mode that should hide them.
    GameUtil::Dispatch(nullptr, LDEvent::UpdateSafeRectVisible);
    EXPECT_FALSE(a->editorVisibleState);
}

TEST_F(EditorPlayBridgeTest, WallingARoomInBuildsFourFreshWallsThatOneUndoTakesBack) {
    LayerGridManager* layers = tool()->layerManager.Get();
    // The wall action without a room does nothing.
    GameUtil::Dispatch(nullptr, LDEvent::FireLdQuickAction, std::string("build wall on camera bound"));
    EXPECT_TRUE(layers->GetUnits(UnitType::Wall).empty());

    CameraBoundsUnit* room = Room(GridRect({0, 0}, {29, 16}));
    // The wall action works on the highlighted room, so placing a room is not enough without this
    // call.
    bounds->SetNewBoundsUnit(room);
    GameUtil::Dispatch(nullptr, LDEvent::FireLdQuickAction, std::string("build wall on camera bound"));
    std::vector<Unit*> walls = layers->GetUnits(UnitType::Wall);
    ASSERT_EQ(walls.size(), 4u);
    // The walls are compared as pairs of corners, found by counting, so the order in which they
    // are built does not matter.
    std::vector<std::pair<Vector2Int, Vector2Int>> rects;
    for (Unit* wall : walls) {
        rects.emplace_back(Vector2Int(wall->gridRect().minX(), wall->gridRect().minY()),
                           Vector2Int(wall->gridRect().maxX(), wall->gridRect().maxY()));
        // Each wall needs an id of its own, different from the room's, and has no parent, so it
        // stands as an independent unit.
        EXPECT_NE(wall->uid(), 0);
        EXPECT_NE(wall->uid(), room->uid());
        EXPECT_EQ(wall->unitData.parentUid, 0);
        EXPECT_EQ(wall->unitData.intDict->at("visual"), 1);
    }
    // Each wall is 13 cells thick: 3 inside the room and 10 beyond it. For the right wall that is
    // x 27 to 29 inside and 30 to 39 outside. The side walls take the full height from -10 to 26,
    // and the top and bottom ones fill only x 3 to 26 between them, so no two walls overlap.
    const std::vector<std::pair<Vector2Int, Vector2Int>> expected{
        {{-10, -10}, {2, 26}}, {{27, -10}, {39, 26}}, {{3, 14}, {26, 26}}, {{3, -10}, {26, 2}}};
    for (const auto& wall : expected)
        EXPECT_EQ(std::count(rects.begin(), rects.end(), wall), 1) << wall.first.x << "," << wall.first.y;
    EXPECT_NE(walls[0]->uid(), walls[1]->uid());
    // Four walls, but one entry in the history, so the user takes them back with a single undo.
    EXPECT_EQ(tool()->commander->undoCount(), 1);

    EXPECT_TRUE(tool()->commander->Undo());
    StepFrames(1);
    EXPECT_TRUE(layers->GetUnits(UnitType::Wall).empty());
    // Nothing is left to undo, which also shows that placing the room through the fixture made no
    // history step.
    EXPECT_FALSE(tool()->commander->Undo());
}

// A template whose build function adds nothing: the planting test only counts objects and reads
// their positions and scales.
std::shared_ptr<Template> Tuft(const char* name) {
    return std::make_shared<Template>(Template{name, [](GameObject&) {}});
}

TEST_F(EditorPlayBridgeTest, GrassGrowsOnlyOnFreeCellsAboveWallsFromOneDrawEach) {
    auto* decorator = GameObject::Create("Decorator")->AddComponent<ZuriLdDecorator>();
    decorator->tool = tool();
    // The wall's top row is y 1 over x 0 to 199, which leaves 200 cells at y 2 where grass may
    // grow.
    PlaceWall(GridRect({0, 0}, {199, 1}));
    // A covered wall draws nothing at all.
    PlaceWall(GridRect({0, 10}, {9, 10}));
    Place(UnitType::Glass, GridRect({0, 11}, {9, 11}));
    // Without templates nothing is planted and nothing is drawn.
    const std::mt19937 before = Random::Engine();
    decorator->PlantGrass(false);
    // Two generators compare equal only if their state is the same, so a single random draw would
    // fail this check.
    EXPECT_EQ(Random::Engine(), before);
    EXPECT_EQ(decorator->transform()->childCount(), 0);

    decorator->grassPrefabs = {Tuft("Grass A"), Tuft("Grass B")};
    // A fixed seed makes the number and the places of the tufts the same in each run.
    Random::InitState(7);
    decorator->PlantGrass(false);
    const int planted = decorator->transform()->childCount();
    // 200 free cells at 0.14 (the covered wall's top row is taken by the wall above it).
    EXPECT_GT(planted, 10);
    // At 0.14 for each of 200 cells about 28 tufts are expected. The bounds of 10 and 50 leave
    // room for a different sequence of draws.
    EXPECT_LT(planted, 50);
    int mirrored = 0;
    for (int i = 0; i < planted; ++i) {
        Transform* tuft = decorator->transform()->GetChild(i);
        const Vector3 at = tuft->position();
        // All tufts stand at y 2, the row above the long wall. One at y 11 or 12 would mean that
        // the covered wall or the glass had been planted.
        EXPECT_FLOAT_EQ(at.y, 2.0f);
        EXPECT_FLOAT_EQ(at.z, -0.5f);
        EXPECT_FLOAT_EQ(at.x, std::floor(at.x));
        // Adds 1 for a negative x scale, which mirrors the tuft. Some but not all of them must be
        // mirrored, so both directions have to turn up.
        mirrored += tuft->localScale().x < 0;
    }
    EXPECT_GT(mirrored, 0);
    EXPECT_LT(mirrored, planted);
    decorator->RemoveGrass();
    StepFrames(1);
    EXPECT_EQ(decorator->transform()->childCount(), 0);

    // The preview marks cells for 2 s and leaves no object.
    auto* drawer = GameObject::Create("Shapes")->AddComponent<ShapeRect>();
    auto* quick =
        GameObject::Create("Quick Actions", tool()->transform())->AddComponent<LdEditQuickActionControl>();
    tool()->decorator = decorator;
    quick->Awake();
    GameUtil::Dispatch(nullptr, LDEvent::FireLdQuickAction, std::string("plant grass preview"));
    // Marks are collected by the ShapeRect made above. The bound is loose because the random
    // sequence has moved on since the seed was set.
    EXPECT_GT(drawer->gridDict.size(), 5u);
    EXPECT_EQ(decorator->transform()->childCount(), 0);
    for (const auto& [id, mark] : drawer->gridDict) {
        EXPECT_FLOAT_EQ(mark.persistenTime, 2.0f);
        EXPECT_TRUE(mark.shouldFade);
    }
}

TEST_F(EditorPlayBridgeTest, QuickActionsAnswerTheirExactKeysAndAFailedSyncSaysSo) {
    auto* quick =
        GameObject::Create("Quick Actions", tool()->transform())->AddComponent<LdEditQuickActionControl>();
    // The test never assigns the tool: the component finds it by itself, having been created under
    // the tool's transform.
    EXPECT_EQ(quick->tool.Get(), tool());
    // This flag and the hidden area flag below are static, so both are remembered and put back
    // after their toggles are checked.
    const bool extra = LdDataManager::IsExtraCamBoundsOn;
    // The quick action reaches the engine's one overlay, the one `perf_overlay` toggles.
    GameUtil::Dispatch(nullptr, LDEvent::FireLdQuickAction, std::string("performance overlay"));
    engine::ui::PerformanceOverlay* overlay = engine::ui::PerformanceOverlay::Find();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->gameObject()->activeSelf());
    GameUtil::Dispatch(nullptr, LDEvent::FireLdQuickAction, std::string("performance overlay"));
    EXPECT_FALSE(overlay->gameObject()->activeSelf());
    // Differs from the real key by its capital letter alone. If the match ignored case, the
    // overlay would be active again afterwards.
    GameUtil::Dispatch(nullptr, LDEvent::FireLdQuickAction, std::string("Performance overlay"));
    GameUtil::Dispatch(nullptr, LDEvent::FireLdQuickAction, std::string("no such action"));
    EXPECT_FALSE(overlay->gameObject()->activeSelf());
    GameUtil::Dispatch(nullptr, LDEvent::FireLdQuickAction, std::string("extra cam bounds"));
    EXPECT_NE(LdDataManager::IsExtraCamBoundsOn, extra);
    LdDataManager::IsExtraCamBoundsOn = extra;
    const bool hidden = HiddenSectorUnit::EditorEnable;
    GameUtil::Dispatch(nullptr, LDEvent::FireLdQuickAction, std::string("toggle hidden area"));
    EXPECT_NE(HiddenSectorUnit::EditorEnable, hidden);
    HiddenSectorUnit::EditorEnable = hidden;

    // The sync does not succeed in a test run, so the action has to log its failure instead of
    // passing in silence.
    GameUtil::Dispatch(nullptr, LDEvent::FireLdQuickAction, std::string("sync localization"));
    EXPECT_TRUE(HasLog("Localization sync failed"));
}

TEST_F(EditorPlayBridgeTest, QuickActionsReachTheAnalyserTheConsoleAndTheControlMapper) {
    GameObject::Create("Notices")->AddComponent<TextNotification>();
    GameObject::Create("Quick Actions", tool()->transform())->AddComponent<LdEditQuickActionControl>();
    // Without an analyser, a console or a mapper each action does nothing.
    for (const char* key : {"ratio check", "unit analyzer", "console", "control mapper"})
        GameUtil::Dispatch(nullptr, LDEvent::FireLdQuickAction, std::string(key));
    EXPECT_FALSE(LogConsole::IsWindowShown());
    EXPECT_TRUE(TextNotification::instance->textList->empty());

    // The canvas starts hidden, so the first action has to show it and the second to hide it
    // again.
    GameObject* canvas = GameObject::Create("Analyzer Canvas");
    canvas->SetActive(false);
    auto* gui = GameObject::Create("Panel", canvas->transform())->AddComponent<LdLevelAnalyzerGui>();
    gui->panel = gui->gameObject()->AddComponent<ui::RectTransform>();
    auto* analyzer = GameObject::Create("Analyzer")->AddComponent<LdLevelAnalyzer>();
    analyzer->tool = tool();
    analyzer->gui = gui;
    analyzer->extraCanvas = canvas;
    // The quick actions reach the analyser through the tool, so until this link is set the two
    // analyser keys do nothing.
    tool()->levelAnalyzer = analyzer;
    Place(UnitType::Crate, GridRect(4, 4));
    GameUtil::Dispatch(nullptr, LDEvent::FireLdQuickAction, std::string("unit analyzer"));
    EXPECT_TRUE(canvas->activeSelf());
    // One entry under the panel for the one crate placed so far.
    EXPECT_EQ(gui->transform()->childCount(), 1);
    GameUtil::Dispatch(nullptr, LDEvent::FireLdQuickAction, std::string("unit analyzer"));
    EXPECT_FALSE(canvas->activeSelf());
    // A room whose framings end on no wall.
    Place(UnitType::CameraBounds, GridRect({0, 0}, {29, 16}));
    GameUtil::Dispatch(nullptr, LDEvent::FireLdQuickAction, std::string("ratio check"));
    ASSERT_FALSE(TextNotification::instance->textList->empty());
    // The newest notice is the last in the list, and its text must be the analyser's own constant
    // for a failed check.
    EXPECT_EQ(TextNotification::instance->textList->back()->mainLabel->text, LdLevelAnalyzer::kSomeInvalid);

    // The console's window shows and hides, and its listeners hear it.
    LogConsole::SetExists(true);
    int shown = 0;
    int hidden = 0;
    // The listeners hold references to the local counters, so both must be removed before the test
    // ends.
    const int shownId = LogConsole::AddWindowShown([&shown] { ++shown; });
    const int hiddenId = LogConsole::AddWindowHidden([&hidden] { ++hidden; });
    GameUtil::Dispatch(nullptr, LDEvent::FireLdQuickAction, std::string("console"));
    EXPECT_TRUE(LogConsole::IsWindowShown());
    GameUtil::Dispatch(nullptr, LDEvent::FireLdQuickAction, std::string("console"));
    EXPECT_FALSE(LogConsole::IsWindowShown());
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 1);
    LogConsole::RemoveWindowShown(shownId);
    LogConsole::RemoveWindowHidden(hiddenId);
    // The console's state is static, so it goes back to having no window for the tests that
    // follow.
    LogConsole::SetExists(false);

    // The mapper opens its screen once and holds the running tool loop still while it is open.
    auto* loop = GameObject::Create("Tool Loop")->AddComponent<LdToolUpdateLoop>();
    // The loop has to be running first, or its pause when the mapper opens could not be seen.
    loop->Resume();
    auto* mapper = GameObject::Create("Mapper")->AddComponent<VeInputMapper>();
    mapper->updateLoop = loop;
    GameUtil::Dispatch(nullptr, LDEvent::FireLdQuickAction, std::string("control mapper"));
    ASSERT_TRUE(mapper->isOpen());
    EXPECT_FALSE(loop->isToolUpdating);
    // Kept for comparison: the second action must leave the open screen in place and not build
    // another.
    ui::ControlMapper* screen = mapper->controllerMapper.Get();
    GameUtil::Dispatch(nullptr, LDEvent::FireLdQuickAction, std::string("control mapper"));
    EXPECT_EQ(mapper->controllerMapper.Get(), screen);
    // Closing is what lets the tool loop run again, so the handler is called directly here.
    mapper->OnControlMapperClosed();
    EXPECT_TRUE(loop->isToolUpdating);
}

// Counts calls and not changes of state, so a target switched twice by one click is caught
// although its state ends where it began.
class CountingTarget : public TriggerTarget {
public:
    int toggles = 0;
    void SetState(bool value) override {
        ++toggles;
        // The base class still stores the state, which the click test reads through State().
        TriggerTarget::SetState(value);
    }
};

// A collider at a point that carries a counting target, or a source with the given targets.
CountingTarget* TargetAt(Vector2 at) {
    auto* box = engine::testing::MakeBlock("Target", at, {0.5f, 0.5f});
    return box->gameObject()->AddComponent<CountingTarget>();
}

// The source has a collider of its own, so a click can hit it while its targets are elsewhere.
TriggerSource* SourceAt(Vector2 at, const std::vector<CountingTarget*>& targets) {
    auto* box = engine::testing::MakeBlock("Source", at, {0.5f, 0.5f});
    auto* source = box->gameObject()->AddComponent<TriggerSource>();
    for (CountingTarget* target : targets)
        source->AddTarget(target);
    return source;
}

TEST_F(EditorPlayBridgeTest, AClickTogglesEachTargetOnceAndASourcesTargetsAllTogether) {
    auto* helper = GameObject::Create("Play Helper")->AddComponent<LdPlayLevelHelper>();
    // A button over its own target: the target toggles once.
    CountingTarget* gate = TargetAt({0.5f, 0});
    SourceAt({0, 0}, {gate});
    StepFrames(1);
    // However the click reaches the target, by its own collider or through the source, it may be
    // switched only once. A second switch would put it back, and State() would be false.
    EXPECT_EQ(helper->Click({0, 0, 0}), 1);
    EXPECT_EQ(gate->toggles, 1);
    EXPECT_TRUE(gate->State());

    // A source with three targets far away toggles all three.
    std::vector<CountingTarget*> three{TargetAt({50, 0}), TargetAt({52, 0}), TargetAt({54, 0})};
    SourceAt({20, 0}, three);
    StepFrames(1);
    // The targets are 30 or more units from the click, so they can only be reached through the
    // source. The result is the number of targets toggled, not of sources hit.
    EXPECT_EQ(helper->Click({20, 0, 0}), 3);
    for (CountingTarget* target : three)
        EXPECT_EQ(target->toggles, 1);
    // A spot between the source and its targets with nothing under it: no toggles, and no drag
    // begins.
    EXPECT_EQ(helper->Click({35, 0, 0}), 0);
    EXPECT_FALSE(helper->isDragging);
}

TEST_F(EditorPlayBridgeTest, ADraggedToastFollowsTheMouseAndDropsIntoJellyOrIsLetGo) {
    auto* helper = GameObject::Create("Play Helper")->AddComponent<LdPlayLevelHelper>();
    // The block lies on the jelly layer around (20, 0); the other drop point, (10, 5), is well
    // clear of it.
    engine::testing::MakeBlock("Jelly", {20, 0}, {4, 4}, phys2d::PhysicsLayers::JellyBlock);
    struct Case {
        Vector2 dropAt;
        bool inJelly;
    };
    for (const Case& c : {Case{{20, 0}, true}, Case{{10, 5}, false}}) {
        PlayerToast* toast = MakeToast({0, 0});
        auto* body = GameObject::Create("Toast Body")->AddComponent<ToastBodyUnit>();
        body->playerToast = toast;
        // The toast hangs under its body unit, so destroying the body at the end of a pass removes
        // both.
        toast->transform()->SetParent(body->transform());
        StepFrames(1);
        // Grabbed a quarter unit off its centre, so that the offset between mouse and toast is not
        // zero.
        helper->Click({0.25f, 0, 0});
        ASSERT_TRUE(helper->isDragging);
        EXPECT_EQ(helper->draggingToast.Get(), toast);
        EXPECT_FLOAT_EQ(helper->dragOffset.x, 0.25f);
        // The mouse goes to the drop point plus the offset of 0.25. With the mouse at 20.25 the
        // toast has to be at 20, and ignoring the offset would leave it a quarter unit away, far
        // beyond the tolerance of 0.01.
        helper->Drag({c.dropAt.x + 0.25f, c.dropAt.y, 0});
        EXPECT_NEAR(toast->transform()->position().x, c.dropAt.x, 0.01f);
        helper->Release();
        EXPECT_FALSE(helper->isDragging);
        // Only a toast released inside the jelly switches to swimming; the other is let go without
        // that state.
        EXPECT_EQ(toast->MovementState.CurrentState == platformer::MovementStates::SwimmingIdle, c.inJelly);
        // Clears the toast before the next pass puts another at the origin, so the next click
        // cannot pick up the old one.
        DestroyImmediate(body->gameObject());
    }

    // A toast destroyed under the drag ends it.
    PlayerToast* toast = MakeToast({0, 0});
    auto* body = GameObject::Create("Toast Body")->AddComponent<ToastBodyUnit>();
    body->playerToast = toast;
    toast->transform()->SetParent(body->transform());
    StepFrames(1);
    helper->Click({0, 0, 0});
    ASSERT_TRUE(helper->isDragging);
    DestroyImmediate(toast->gameObject());
    // The drag is neither moved nor released by the test: the helper notices the loss in its own
    // update within one frame.
    StepFrames(1);
    EXPECT_FALSE(helper->isDragging);
}

} // namespace
