// The editor's session in the real "Level Design" scene: the order of opening, creating and the
// post-load steps, framing, the thumbnail and snapshot pictures with the camera put back, the
// play-test and its end, leaving with and without unsaved edits, the pause rules, and the sound
// behaviour where a step fails: a save that did not write the level keeps the edits unsaved, a failed
// transition leaves the editor usable, and a second transition never starts while one runs.

#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Drumel.Common/CameraManager.h"
#include "Drumel.Common/GameLauncher.h"
#include "DrumelRunTime/GitUtil.h"
#include "Vesk.LD.Runtime/editor/LdCameraManager.h"
#include "Vesk.LD.Runtime/editor/LdCurtain.h"
#include "Vesk.LD.Runtime/editor/LdToolUpdateLoop.h"
#include "Vesk.LD.Runtime/editor/history/LdEditCommandManager.h"
#include "Vesk.LD.Runtime/editor/ui/LdDialogManager.h"
#include "Vesk.LD.Runtime/editor/ui/LdTextInputDialog.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/LdCursor.h"
#include "Vesk.LD.Runtime/model/LdDataManager.h"
#include "Vesk.LD.Runtime/model/LdDecorator.h"
#include "Vesk.LD.Runtime/model/LdEditFlowControl.h"
#include "Vesk.LD.Runtime/model/LevelData.h"
#include "Vesk.LD.Runtime/model/PixelCamera.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "Vesk.LD.Runtime/model/WorldGrid.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/events/EventListener.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/SaveWriteError.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "support/EditorScene.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

using namespace engine;

namespace {

// Records the edit flow's hooks in call order.
class RecordingFlow : public LdEditFlowControl {
public:
    // Hook names in the order they arrive. The tests compare the whole list, so an extra, repeated
    // or misplaced hook fails as surely as a lacking one.
    std::vector<std::string> calls;
    // The overrides note their name and do not call the base class, so a scene with this flow gets
    // none of the base hooks' work.
    void OnPlayLevel() override { calls.push_back("OnPlayLevel"); }
    void OnPlayLevelPreProcess() override { calls.push_back("OnPlayLevelPreProcess"); }
    void PlayerEnterPlayMode() override { calls.push_back("PlayerEnterPlayMode"); }
    void PlayerExitPlayMode() override { calls.push_back("PlayerExitPlayMode"); }
    void PostLoadLevelProcess() override { calls.push_back("PostLoadLevelProcess"); }
};

// Stands in for the level's decoration: it counts both calls and, with fail set, breaks the start
// of a play-test from inside Process.
class CountingDecorator : public LdDecorator {
public:
    // Raised before the throw, so a call that fails is counted too.
    int processed = 0;
    int removed = 0;
    bool fail = false;
    void Process() override {
        ++processed;
        if (fail)
            throw std::runtime_error("the decoration broke");
    }
    void Remove() override { ++removed; }
};

// Throws from the snapshot announcement, after the grid and cursor were hidden.
class FailingSnapshotListener : public EventListener {
public:
    void OnPre() { throw std::runtime_error("the safe frames broke"); }

protected:
    // The table is a function-local static, built on the first call and shared by the instances;
    // it ties OnPre to the one event this listener hears.
    const ListenerTable& Listeners() const override {
        static const ListenerTable table{
            On<&FailingSnapshotListener::OnPre>("OnPre", {LDEvent::PreProcessOnSnapshot})};
        return table;
    }
};

// Counts the play-state switches of one unit.
class ProbeUnit : public Unit {
public:
    int entered = 0;
    int reset = 0;
    void EnterPlayState() override { ++entered; }
    void ResetState() override { ++reset; }
};

// Opens the editor scene for each test and puts back the two process-wide settings handled here,
// the outline switch and the save hook, so that one test cannot change the next.
class LdToolControlTest : public engine::testing::EditorSceneTest {
protected:
    void SetUp() override {
        EditorSceneTest::SetUp();
        savedOutline_ = LdToolControl::OutlineEnable;
    }
    // Runs even when an ASSERT has left the test early, so a rename hook that was still set is
    // cleared here before the base class takes the scene down.
    void TearDown() override {
        save::SetBeforeRenameHookForTesting(nullptr);
        LdToolControl::OutlineEnable = savedOutline_;
        EditorSceneTest::TearDown();
    }
    // A level of one wall over the cells.
    void WriteWallLevel(const std::string& name, GridRect rect) {
        // The level's own name and the name it is written under are the same, so EditLevel(name)
        // finds it.
        LevelData level(name);
        UnitData wall;
        wall.uid = 1000;
        wall.type = UnitType::Wall;
        wall.gridRect = rect;
        level.AddUnit(wall);
        WriteLevel(level, name);
    }
    // Gives the frame of the first notice with exactly this text, or -1. The quotes on both sides
    // are part of the search, so "Load: Room" does not match a longer title that starts the same
    // way. std::stoi reads the frame number at the head of the line and stops at the first
    // character that is not a digit.
    int FrameOfNotice(const std::string& text) const {
        for (const std::string& line : PlayTrace::Lines())
            if (line.find(" notice \"" + text + "\"") != std::string::npos)
                return std::stoi(line);
        return -1;
    }
    // Only the first event of that name counts, and -1 means it was not raised. In a test that
    // raises an event several times, the later frames are not seen here.
    int FrameOfEvent(const std::string& name) const {
        for (const auto& record : events())
            if (record.name == name)
                return int(record.frame);
        return -1;
    }
    // Reads the object's own switch and not its parents', and a null component counts as inactive.
    // The play-test checks use activeInHierarchy instead, where a hidden parent matters too.
    bool Active(Component* component) const { return component && component->gameObject()->activeSelf(); }

private:
    bool savedOutline_ = true;
};

TEST_F(LdToolControlTest, OpenNoticesAndWaitsComeInOrderAndTheTitleFallsBackToTheName) {
    CopyShippedLevel("W01/L01", "Room");
    OpenEditor();
    ASSERT_TRUE(EditLevel("Room"));
    const int loading = FrameOfNotice("Loading data");
    // The totals 21 and 3 belong to the copied level. If that level's content changes, these two
    // texts change with it, and the lookups then give -1.
    const int units = FrameOfNotice("Load 0/21 units...");
    const int tiles = FrameOfNotice("Load 0/3 tiles...");
    const int safe = FrameOfEvent("LDEvent.UpdateSafeRectVisible");
    const int title = FrameOfNotice("Load: Room");
    ASSERT_GE(loading, 0);
    EXPECT_GE(units, loading);
    EXPECT_GT(tiles, units);
    // The tiles go four a frame, then 0.1 s passes before the post-load steps; the title comes in
    // their frame.
    EXPECT_GE(safe - tiles, 6);
    // The title notice and the safe-frame event share a frame, which shows that no wait lies
    // between the post-load steps and the title.
    EXPECT_EQ(title, safe);
    EXPECT_EQ(session()->ShowTitleName, "Room");
    EXPECT_EQ(GameLauncher::GameMode, GameMode::LdEditLevel);
    EXPECT_FALSE(session()->IsLevelDirty);
    const auto curtain = TraceOf("curtain");
    // The whole list is compared, so the curtain must have come and gone once, with no second
    // cover during the load.
    EXPECT_EQ(curtain, (std::vector<std::string>{"curtain show", "curtain hide"}));
    ASSERT_FALSE(TraceOf("editor open").empty());
    // rfind with position 0 can only match at the start, so this is a "starts with" test; what
    // follows the name in the line is left open.
    EXPECT_EQ(TraceOf("editor open").back().rfind("editor open \"Room\" ", 0), 0u);

    // A given title wins; an empty one is the level's name.
    for (const auto& [given, shown] : std::vector<std::pair<std::optional<std::string>, std::string>>{
             {std::string("Bridge of Toast"), "Bridge of Toast"},
             {std::string(""), "Room"},
             {std::nullopt, "Room"}}) {
        // The level is loaded again over the open one, straight through LoadLevelAsync, because
        // that is where the optional title is passed in.
        std::shared_ptr<LevelData> level = LdDataManager::GetLevelData("Room");
        session()->LoadLevelAsync(level, given).Forget();
        // Forget drops the task, so the test has nothing to wait on and steps a full second for
        // the load to finish.
        StepSeconds(1);
        EXPECT_EQ(session()->ShowTitleName, shown);
        EXPECT_GE(FrameOfNotice("Load: " + shown), 0) << shown;
    }
}

TEST_F(LdToolControlTest, PostLoadRunsItsHooksOnceAndCreateHasNoWaitBeforeThem) {
    OpenEditor();
    // The flow must be in place before the level is created, since creating it is what calls
    // PostLoadLevelProcess.
    auto* flow = GameObject::Create("Recording Flow")->AddComponent<RecordingFlow>();
    session()->editFlowControl = flow;
    ASSERT_TRUE(CreateLevel());
    EXPECT_EQ(flow->calls, (std::vector<std::string>{"PostLoadLevelProcess"}));
    const std::string name = session()->LoadedLevelData->name;
    // An equal frame is the proof that nothing was waited for: opening a level spends at least six
    // frames between its tiles and this event.
    EXPECT_EQ(FrameOfNotice("Create: " + name), FrameOfEvent("LDEvent.UpdateSafeRectVisible"));
    EXPECT_EQ(session()->ShowTitleName, name);
    EXPECT_TRUE(session()->updateLoop->isToolUpdating);
    EXPECT_TRUE(Active(session()->worldGrid.Get()));
    EXPECT_TRUE(Active(session()->cursor.Get()));
    // The default unit type is selected when the loop starts.
    EXPECT_GE(FrameOfEvent("LDEvent.SelectUnitType"), 0);
}

TEST_F(LdToolControlTest, FramingFitsSixteenByNineWithTheMarginAndAnEmptyLevelIsFinite) {
    struct Case {
        float width, height, size;
    };
    // The expected sizes follow one pattern. A box at least as wide as 16:9 is ruled by its width:
    // (40 + 10) * 9 / 32 = 14.0625, and (16 + 10) * 9 / 32 = 7.3125. A narrower one is ruled by
    // its height: (40 + 10) / 2 = 25. The 0 x 0 box goes by width, 10 * 9 / 32 = 2.8125, and not
    // by height, which would give 5.
    for (const Case& c : {Case{40, 10, 14.0625f}, Case{10, 40, 25}, Case{0, 0, 2.8125f}, Case{8, 0, 5.0625f},
                          Case{16, 9, 7.3125f}}) {
        EXPECT_NEAR(LdToolControl::FrameSizeFor(c.width, c.height), c.size, 1e-3f)
            << c.width << " x " << c.height;
    }

    WriteWallLevel("Wide", GridRect({0, 0}, {40, 10}));
    OpenEditor();
    ASSERT_TRUE(EditLevel("Wide"));
    // The box must measure 40 by 10 for the first case of the table above to apply; only then is
    // 14.0625 the right camera size below.
    const Bounds bounds = session()->layerManager->GetAllUnitsBound();
    EXPECT_EQ(bounds.size().x, 40);
    EXPECT_EQ(bounds.size().y, 10);
    session()->MoveCameraForScreenshot();
    EXPECT_NEAR(session()->ldCameraManager->GetLdCamOrthSize(), 14.0625f, 1e-3f);
    // The centre is compared exactly in x and y, with no tolerance, so the camera has to be placed
    // there and not eased towards it.
    EXPECT_EQ(CameraManager::CamAgentPos().x, bounds.center.x);
    EXPECT_EQ(CameraManager::CamAgentPos().y, bounds.center.y);

    // A level of nothing but its level-data unit frames the origin at the size of a 0 x 0 box.
    Dispatch(nullptr, LDEvent::ExitEditLevel, false);
    StepFrames(1);
    ASSERT_TRUE(Settle());
    // The recording flow replaces the usual post-load hook, so no players are added and the box of
    // the level stays 0 x 0.
    session()->editFlowControl = GameObject::Create("Recording Flow")->AddComponent<RecordingFlow>();
    ASSERT_TRUE(CreateLevel());
    session()->MoveCameraForScreenshot();
    // A ratio taken from a 0 x 0 box would be 0 / 0, which is NaN in floating point; this names
    // that failure apart from a merely wrong size.
    EXPECT_TRUE(std::isfinite(session()->ldCameraManager->GetLdCamOrthSize()));
    EXPECT_NEAR(session()->ldCameraManager->GetLdCamOrthSize(), 2.8125f, 1e-3f);
    EXPECT_EQ(CameraManager::CamAgentPos().x, 0.0f);
    EXPECT_EQ(CameraManager::CamAgentPos().y, 0.0f);
}

TEST_F(LdToolControlTest, SaveWritesTheLevelTheThumbnailAndTheHeadWithoutTheGridAndPutsTheCameraBack) {
    OpenEditor();
    // A level without its players, so that the picture of its framing holds nothing at all.
    session()->editFlowControl = GameObject::Create("Recording Flow")->AddComponent<RecordingFlow>();
    ASSERT_TRUE(CreateLevel());
    // Players that are in the scene all the same are moved 500 units away on both axes, far
    // outside a picture that frames the origin.
    for (PlayerZuri* cat : GameObject::FindObjectsOfType<PlayerZuri>())
        cat->transform()->SetPosition({500, 500, 0});
    for (PlayerToast* toast : GameObject::FindObjectsOfType<PlayerToast>())
        toast->transform()->SetPosition({-500, 500, 0});
    LdToolControl* tool = session();
    const std::string name = tool->LoadedLevelData->name;
    LdCameraManager* view = tool->ldCameraManager.Get();
    // A zoom and a position unlike those of the framing, so that a camera which was not put back
    // shows up in the comparisons after the save.
    view->SetZoomByLerp(0.3f);
    CameraManager::HardLookAt({7, 3, 0});
    StepFrames(2);
    // The camera's state is kept in three parts: the parameters written through the pointer, the
    // agent's position and the zoom value. Each is compared separately after the save.
    LdCameraParameter before;
    view->SaveLastCamParmas(&before);
    const Vector3 agentBefore = CameraManager::CamAgentPos();
    const float zoomBefore = view->zoomLerp;
    // Stands for an edit of the user; the next line makes sure the history counts it, or the clean
    // state after the save would prove nothing.
    history()->OnThemeChanged();
    ASSERT_TRUE(history()->isEdited());

    Dispatch(nullptr, LDEvent::SaveLevel);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(tool->lastSaveSucceeded());
    // In spite of its name this flag does not mean unsaved edits. It turns true here through a
    // save that worked, and stays false after a failed save and after a snapshot. Whether edits
    // are unsaved is told by the history's isEdited.
    EXPECT_TRUE(tool->IsLevelDirty);
    EXPECT_FALSE(history()->isEdited());
    EXPECT_TRUE(std::filesystem::exists(LevelFile(name)));
    EXPECT_TRUE(std::filesystem::exists(MainFolder() / "Folder Head.zfd"));
    auto thumbnail = Texture2D::LoadPNG(MainFolder() / name / "thumbnail.png");
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->width(), 576);
    EXPECT_EQ(thumbnail->height(), 324);
    // An empty level: nothing but the clear colour, so no grid line, cursor or frame was drawn.
    const Color32 clear = thumbnail->GetPixel(0, 0);
    // Counts the pixels whose colour differs from that of the corner pixel, which serves as the
    // clear colour.
    int others = 0;
    for (int y = 0; y < 324; ++y)
        for (int x = 0; x < 576; ++x) {
            const Color32 pixel = thumbnail->GetPixel(x, y);
            // Alpha is checked by itself, so the colour comparison can leave it out and a
            // transparent picture still fails.
            EXPECT_EQ(pixel.a, 255);
            // Assignment binds last, so the whole condition is one bool and a pixel adds 1 at
            // most, however many of its channels differ.
            others += pixel.r != clear.r || pixel.g != clear.g || pixel.b != clear.b;
        }
    EXPECT_EQ(others, 0);
    // The same picture with the grid left on shows its lines: the check above could see them.
    {
        // Called directly, without the steps of a save that hide the grid and cursor first, so the
        // grid is still in this picture.
        const std::shared_ptr<Texture2D> withGrid = tool->SaveTexture2D(576, 324);
        int lines = 0;
        for (int y = 0; y < 324; ++y)
            for (int x = 0; x < 576; ++x) {
                const Color32 pixel = withGrid->GetPixel(x, y);
                lines += pixel.r != clear.r || pixel.g != clear.g || pixel.b != clear.b;
            }
        // 576 is one full row of the picture, so more than a single horizontal line one pixel
        // thick has to be visible.
        EXPECT_GT(lines, 576);
    }
    LdCameraParameter after;
    view->SaveLastCamParmas(&after);
    // Exact equality on purpose: the camera must be given back its stored values, as a recomputed
    // framing could be off by a rounding error.
    EXPECT_EQ(after, before);
    EXPECT_EQ(CameraManager::CamAgentPos(), agentBefore);
    EXPECT_EQ(view->zoomLerp, zoomBefore);
    EXPECT_TRUE(Active(tool->worldGrid.Get()));
    EXPECT_TRUE(Active(tool->cursor.Get()));
    EXPECT_GE(FrameOfNotice("Save Level: " + name), 0);
    // Strictly less, so at least one frame passes between the two announcements.
    EXPECT_LT(FrameOfEvent("LDEvent.PreProcessOnSnapshot"), FrameOfEvent("LDEvent.PostProcessOnSnapshot"));
}

TEST_F(LdToolControlTest, SnapshotWritesOnlyItsPictureAndLeavesTheHistoryAlone) {
    OpenEditor();
    ASSERT_TRUE(CreateLevel());
    LdToolControl* tool = session();
    const std::string name = tool->LoadedLevelData->name;
    // The edit comes first, so that a snapshot which wrongly marked the history as saved would be
    // noticed below.
    history()->OnThemeChanged();
    tool->TakeSnapshot("Overview").Forget();
    ASSERT_TRUE(Settle());
    auto picture = Texture2D::LoadPNG(MainFolder() / "Snapshot" / "Overview.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 1920);
    EXPECT_EQ(picture->height(), 1080);
    // A created level has no file until it is saved, so a file here would mean that the snapshot
    // ran the save as well.
    EXPECT_FALSE(std::filesystem::exists(LevelFile(name)));
    EXPECT_TRUE(history()->isEdited());
    EXPECT_FALSE(tool->IsLevelDirty);
    EXPECT_EQ(FrameOfNotice("Save Level: " + name), -1);
}

TEST_F(LdToolControlTest, PlayAndLeavePlaySwitchTheListsMirrorOnlyModeOneAndComeBackUnmirrored) {
    OpenEditor();
    ASSERT_TRUE(CreateLevel());
    LdToolControl* tool = session();
    auto* flow = GameObject::Create("Recording Flow")->AddComponent<RecordingFlow>();
    // Set only after the level was created, so PostLoadLevelProcess is not in the recorded list.
    tool->editFlowControl = flow;
    auto* decorator = GameObject::Create("Counting Decorator")->AddComponent<CountingDecorator>();
    tool->decorator = decorator;
    // One object for each list. The first is switched off by the play start and stays off, the
    // second is off only during play, and the third starts inactive and is on only during play.
    GameObject* once = GameObject::Create("Once");
    GameObject* during = GameObject::Create("Hidden While Playing");
    GameObject* shown = GameObject::Create("Shown While Playing");
    shown->SetActive(false);
    tool->disableOnPlayOnce.push_back(once);
    tool->disableOnPlay.push_back(during);
    tool->enableOnPlay.push_back(shown);

    // Leaving play while editing changes nothing.
    Dispatch(nullptr, LDEvent::ExitPlayLevel);
    // The event is ignored outside play: the mode stays and the decoration is not removed, which
    // also keeps the totals at the end of the test at three.
    EXPECT_EQ(GameLauncher::GameMode, GameMode::LdEditLevel);
    EXPECT_EQ(decorator->removed, 0);

    struct Case {
        int mode;
        bool mirrored;
    };
    // The mirrored mode goes first, so a mirror left on by it would show in the two rounds that
    // follow.
    for (const Case& c : {Case{1, true}, Case{0, false}, Case{2, false}}) {
        // The list grows across rounds, and the comparison below is with the hooks of this round
        // alone.
        flow->calls.clear();
        Dispatch(nullptr, LDEvent::PlayLevel, c.mode);
        ASSERT_TRUE(Settle()) << c.mode;
        EXPECT_EQ(GameLauncher::GameMode, GameMode::LdPlayLevel);
        EXPECT_EQ(PixelCamera::isMirror, c.mirrored) << c.mode;
        EXPECT_FALSE(once->activeSelf());
        EXPECT_FALSE(during->activeSelf());
        EXPECT_TRUE(shown->activeSelf());
        EXPECT_FALSE(tool->updateLoop->isToolUpdating);
        EXPECT_EQ(flow->calls,
                  (std::vector<std::string>{"OnPlayLevelPreProcess", "PlayerEnterPlayMode", "OnPlayLevel"}));
        Dispatch(nullptr, LDEvent::ExitPlayLevel);
        // Checked straight after the event with no frame stepped, so leaving play has to be
        // complete when the dispatch returns.
        EXPECT_EQ(GameLauncher::GameMode, GameMode::LdEditLevel);
        EXPECT_FALSE(PixelCamera::isMirror);
        // Still off after play: objects of disableOnPlayOnce are not switched back on, unlike
        // those of disableOnPlay in the next line.
        EXPECT_FALSE(once->activeSelf());
        EXPECT_TRUE(during->activeSelf());
        EXPECT_FALSE(shown->activeSelf());
        EXPECT_TRUE(tool->updateLoop->isToolUpdating);
        EXPECT_EQ(flow->calls.back(), "PlayerExitPlayMode");
    }
    // Three rounds, one decoration and one removal in each. Unequal counts would mean decorations
    // left in the level or removed twice.
    EXPECT_EQ(decorator->processed, 3);
    EXPECT_EQ(decorator->removed, 3);
}

// A new level has no floor and no room: its play-test shows no cells or cursor, the camera follows the
// falling cat, and the fall ends below the level in a death and a respawn at the start, over and over,
// instead of going on for ever; leaving the play-test gives the editor its grid and its still camera.
TEST_F(LdToolControlTest, ANewLevelsPlayTestFollowsTheCatAndItsFallEndsInARespawn) {
    OpenEditor();
    ASSERT_TRUE(CreateLevel());
    LdToolControl* tool = session();
    PlayerZuri* cat = GameObject::FindObjectOfType<PlayerZuri>();
    ASSERT_NE(cat, nullptr);
    // The heights below are measured from here, so the test does not depend on where a new level
    // puts its cat.
    const Vector3 start = cat->transform()->position();
    Dispatch(nullptr, LDEvent::PlayLevel);
    ASSERT_TRUE(Settle());
    ASSERT_EQ(GameLauncher::GameMode, GameMode::LdPlayLevel);
    // Looks through the parents too, since the grid and cursor may be hidden by their own switch
    // or by that of an object above them.
    EXPECT_FALSE(tool->worldGrid->gameObject()->activeInHierarchy());
    EXPECT_FALSE(tool->cursor->gameObject()->activeInHierarchy());

    float lowest = start.y;
    bool backAfterFall = false;
    float worstLag = 0.0f;
    // At most 480 frames, eight seconds at sixty frames a second; the loop ends at the first
    // respawn, and a fall without end fails after it.
    for (int frame = 0; frame < 60 * 8 && !backAfterFall; ++frame) {
        StepFrames(1);
        const Vector3 at = cat->transform()->position();
        lowest = std::min(lowest, at.y);
        // Needs both halves. With a start at y = 0 the cat must have been below -10 at some time
        // and now be above -1. Standing at the start is not enough, because lowest has not sunk
        // that far yet.
        backAfterFall = lowest < start.y - 10.0f && at.y > start.y - 1.0f;
        // The frame of the respawn is left out: the cat jumps back up in it, and that distance
        // says nothing about how well the camera follows a fall.
        if (!backAfterFall)
            worstLag = std::max(worstLag, std::abs(CameraManager::CamAgentPos().y - at.y));
    }
    EXPECT_TRUE(backAfterFall) << "lowest " << lowest;
    // Never as far down as a room's length below the players' cells.
    EXPECT_GT(lowest, start.y - 40.0f);
    // The way back must come from a death, not from something that merely moved the cat up.
    EXPECT_GE(EventCount("GameEvent.KillPlayer"), 1);
    EXPECT_LT(worstLag, 1.0f);

    Dispatch(nullptr, LDEvent::ExitPlayLevel);
    StepFrames(1);
    EXPECT_EQ(GameLauncher::GameMode, GameMode::LdEditLevel);
    EXPECT_TRUE(tool->worldGrid->gameObject()->activeInHierarchy());
    EXPECT_TRUE(tool->cursor->gameObject()->activeInHierarchy());
    const Vector3 still = CameraManager::CamAgentPos();
    // Thirty frames with an exact comparison also catch a camera that still drifts slowly after
    // the cat.
    StepFrames(30);
    EXPECT_TRUE(Vector3::ExactlyEquals(CameraManager::CamAgentPos(), still));
}

// A property typed into the unit's dialog on a unit that stands in the level's grid: undo finds the
// unit by its record and gives it back its old value, and the level is clean exactly when the history
// stands where it was saved.
TEST_F(LdToolControlTest, UndoingAPropertyChangeOfAUnitInTheGridGivesBackItsValueAndTheSavedState) {
    LevelData level("Cameras");
    UnitData record;
    record.uid = 1000;
    record.type = UnitType::FollowCamera;
    record.gridRect = GridRect({40, 40}, {41, 41});
    // The dictionary is held by a shared pointer and has to be created before a value can be put
    // in it.
    record.stringDict = std::make_shared<UnitStringDict>();
    record.stringDict->insert_or_assign(std::string("camera name"), std::string("Cam A"));
    level.AddUnit(record);
    WriteLevel(level, "Cameras");
    OpenEditor();
    ASSERT_TRUE(EditLevel("Cameras"));
    const std::vector<Unit*> cameras = session()->layerManager->GetUnits(UnitType::FollowCamera);
    // An ASSERT, because the next line takes the first element, which an empty list does not have.
    ASSERT_EQ(cameras.size(), 1u);
    Unit* unit = cameras.front();
    const std::string key = "camera name";
    ASSERT_EQ(unit->GetProperty(key), "Cam A");

    // The dialog opened on the property, its field typed over and Return pressed: the editor waits
    // while it is open and takes undo again once it has closed.
    Dispatch(nullptr, LDEvent::ManualShowUnitPropertyInputDialog, unit, 0);
    StepFrames(1);
    LdDialogManager* dialogs = engine::GameObject::FindObjectOfType<LdDialogManager>();
    ASSERT_NE(dialogs, nullptr);
    LdTextInputDialog* dialog = dialogs->textInputDialog.Get();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->gameObject()->activeInHierarchy());
    // Only fills the field; the new value reaches the unit through OnSubmit.
    dialog->inputField.Get()->SetTextWithoutNotify("Cam B");
    dialog->OnSubmit();
    StepFrames(1);
    ASSERT_EQ(unit->GetProperty(key), "Cam B");
    EXPECT_TRUE(history()->isEdited());

    struct Step {
        const char* what;
        LDEvent event;
        const char* value;
        bool edited;
    };
    // Nothing has been saved since the level was opened, so "Cam A", the value in the file, is the
    // clean state and "Cam B" the edited one.
    const Step opened[] = {
        {"undo to the opened state", LDEvent::UndoCommand, "Cam A", false},
        {"redo", LDEvent::RedoCommand, "Cam B", true},
    };
    for (const Step& step : opened) {
        Dispatch(nullptr, step.event);
        StepFrames(1);
        // Read through the pointer taken before the first edit, so undo and redo have to change
        // this very unit.
        EXPECT_EQ(unit->GetProperty(key), step.value) << step.what;
        EXPECT_EQ(history()->isEdited(), step.edited) << step.what;
    }
    // Saved with the new value: now that is the clean state.
    Dispatch(nullptr, LDEvent::SaveLevel);
    StepFrames(1);
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(session()->lastSaveSucceeded());
    // The same two moves and values as before, with the edited flags swapped: the save moved the
    // clean point to "Cam B", so undoing now leads away from it.
    const Step saved[] = {
        {"undo past the save", LDEvent::UndoCommand, "Cam A", true},
        {"redo to the save", LDEvent::RedoCommand, "Cam B", false},
    };
    for (const Step& step : saved) {
        Dispatch(nullptr, step.event);
        StepFrames(1);
        EXPECT_EQ(unit->GetProperty(key), step.value) << step.what;
        EXPECT_EQ(history()->isEdited(), step.edited) << step.what;
    }
}

TEST_F(LdToolControlTest, PlayerUnitsAreLeftToTheFlowHooksAndInstantiateKeepsTheTemplateName) {
    Template::Register("Test/Probe Wall", "Probe Wall",
                       [](GameObject& object) { object.AddComponent<ProbeUnit>()->type = UnitType::Wall; });
    OpenEditor();
    ASSERT_TRUE(CreateLevel());
    LdToolControl* tool = session();
    auto* wall = GameObject::Create("Wall")->AddComponent<ProbeUnit>();
    wall->type = UnitType::Wall;
    wall->SetAndUpdate_GridRect(GridRect(3, 3));
    tool->layerManager->SetUnit(wall);
    auto* player = GameObject::Create("Player")->AddComponent<ProbeUnit>();
    // The type under test is given by its number. SetAllUnitsPlayMode has to pass over this unit,
    // which the two zero counts below show.
    player->type = static_cast<UnitType>(512);
    player->SetAndUpdate_GridRect(GridRect(5, 3));
    tool->layerManager->SetUnit(player);
    // One switch in and one out, so the wall must show exactly one call of each kind.
    tool->SetAllUnitsPlayMode(true);
    tool->SetAllUnitsPlayMode(false);
    EXPECT_EQ(wall->entered, 1);
    EXPECT_EQ(wall->reset, 1);
    EXPECT_EQ(player->entered, 0);
    EXPECT_EQ(player->reset, 0);

    Unit* made = tool->Instantiate(UnitType::Wall);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->name, UnitSettings::GetPrefab(UnitType::Wall)->name);
    // The name is that of the template itself, without the "(Clone)" suffix that Unity gives to
    // instantiated objects.
    EXPECT_EQ(made->gameObject()->name.find("(Clone)"), std::string::npos);
    EXPECT_TRUE(made->gameObject()->activeSelf());
    GameLauncher::GameMode = GameMode::UeLoadLevel;
    EXPECT_EQ(tool->Instantiate(UnitType::Wall), nullptr);
    // The mode is a static, so it is put back by hand before the scene is taken down.
    GameLauncher::GameMode = GameMode::LdEditLevel;
}

TEST_F(LdToolControlTest, LeavingAsksOnlyWithUnsavedEditsAndItsAnswersLeaveOrStay) {
    OpenEditor();
    ASSERT_TRUE(CreateLevel());
    // Counts over the events recorded since the test began, so the expected numbers add up across
    // the three parts of the test.
    auto count = [this](const std::string& name) {
        return std::count_if(events().begin(), events().end(), [&](const auto& e) { return e.name == name; });
    };
    session()->TryExitEditLevel();
    EXPECT_EQ(count("LDEvent.ShowGeneralDialog"), 0);
    // An ASSERT, because the next line reads the last event and takes it to be this one.
    ASSERT_EQ(count("LDEvent.ExitEditLevel"), 1);
    // The argument false means leaving without a save. With no edits there is nothing to ask or
    // write.
    EXPECT_NE(events().back().args.find("false"), std::string::npos);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(GameLauncher::GameMode, GameMode::LdBrowse);
    EXPECT_EQ(session()->LoadedLevelData, nullptr);
    EXPECT_EQ(TraceOf("editor close").size(), 1u);

    // With edits: the prompt; a close keeps the session, an unknown key is ignored, a submit saves and
    // leaves.
    ASSERT_TRUE(CreateLevel());
    // Kept now, since LoadedLevelData is null once the editor has been left.
    const std::string name = session()->LoadedLevelData->name;
    history()->OnThemeChanged();
    session()->TryExitEditLevel();
    EXPECT_EQ(count("LDEvent.ShowGeneralDialog"), 1);
    Dispatch(nullptr, LDEvent::ConfirmDialogClose, std::string(LdToolControl::SAVE_CONFIRM_DIALOG));
    // The dialog events carry the key of the dialog they answer. This one belongs to another
    // dialog, so it must not save or leave although it is a submit.
    Dispatch(nullptr, LDEvent::ConfirmDialogSubmit, std::string("Ld Level Rename"));
    // Gives a leave that was started by mistake time to show before the mode is checked.
    StepFrames(2);
    EXPECT_EQ(GameLauncher::GameMode, GameMode::LdEditLevel);
    Dispatch(nullptr, LDEvent::ConfirmDialogSubmit, std::string(LdToolControl::SAVE_CONFIRM_DIALOG));
    StepFrames(1);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(GameLauncher::GameMode, GameMode::LdBrowse);
    EXPECT_TRUE(std::filesystem::exists(LevelFile(name)));

    // A deny leaves without writing.
    ASSERT_TRUE(CreateLevel());
    const std::string denied = session()->LoadedLevelData->name;
    history()->OnThemeChanged();
    session()->TryExitEditLevel();
    Dispatch(nullptr, LDEvent::ConfirmDialogDeny, std::string(LdToolControl::SAVE_CONFIRM_DIALOG));
    StepFrames(1);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(GameLauncher::GameMode, GameMode::LdBrowse);
    // No file by this name may exist: the level was new, and the deny threw its edits away.
    EXPECT_FALSE(std::filesystem::exists(LevelFile(denied)));
}

TEST_F(LdToolControlTest, ThePauseRulesActOnlyWhileEditing) {
    OpenEditor();
    ASSERT_TRUE(CreateLevel());
    LdToolControl* tool = session();
    LdToolUpdateLoop* loop = tool->updateLoop.Get();
    tool->OnTextInputDialogEnable(true);
    EXPECT_FALSE(loop->isToolUpdating);
    // The number of events so far is also the index of the next one, so events()[before] is the
    // first event raised by closing the dialog.
    const size_t before = events().size();
    tool->OnTextInputDialogEnable(false);
    EXPECT_TRUE(loop->isToolUpdating);
    ASSERT_GT(events().size(), before);
    EXPECT_EQ(events()[before].name, "LDEvent.SetLdToolVisible");
    // Made equal first, so the inequality below can only come from folding the tool view in again.
    WorldGrid::LastCursorPos = WorldGrid::CurrentPos;
    tool->OnToolViewExpand(true);
    EXPECT_FALSE(loop->isToolUpdating);
    tool->OnToolViewExpand(false);
    EXPECT_TRUE(loop->isToolUpdating);
    EXPECT_NE(WorldGrid::LastCursorPos, WorldGrid::CurrentPos);

    // The loop is running when this starts, and in both modes the two calls that pause it while
    // editing must leave it running.
    for (GameMode mode : {GameMode::LdBrowse, GameMode::LdPlayLevel}) {
        GameLauncher::GameMode = mode;
        tool->OnTextInputDialogEnable(true);
        tool->OnToolViewExpand(true);
        EXPECT_TRUE(loop->isToolUpdating);
    }
    GameLauncher::GameMode = GameMode::LdEditLevel;
}

TEST_F(LdToolControlTest, ASaveThatDoesNotWriteTheLevelKeepsTheOldFileAndTheEditsAndAsksAgain) {
    WriteWallLevel("Kept", GridRect({0, 0}, {3, 0}));
    OpenEditor();
    ASSERT_TRUE(EditLevel("Kept"));
    // The bytes on disk before the save, to show later that the failed write did not touch the
    // file.
    const std::string old = ReadBytes(LevelFile("Kept"));
    history()->OnThemeChanged();
    // The level file's write stops after its temporary was written.
    save::SetBeforeRenameHookForTesting([](const std::filesystem::path& temporary) {
        // Only the level's own file is stopped; a thumbnail or folder head passes the hook and is
        // written as usual.
        if (temporary.string().find("main.zlv") != std::string::npos)
            throw save::SaveWriteError(temporary.string(), "the disk is full");
    });
    ExpectError("Kept");
    Dispatch(nullptr, LDEvent::SaveLevel);
    ASSERT_TRUE(Settle());
    save::SetBeforeRenameHookForTesting(nullptr);
    EXPECT_FALSE(session()->lastSaveSucceeded());
    // This flag is set by a save that worked, so it stays false here while isEdited above keeps
    // reporting the unsaved edits.
    EXPECT_FALSE(session()->IsLevelDirty);
    EXPECT_TRUE(history()->isEdited());
    EXPECT_EQ(ReadBytes(LevelFile("Kept")), old);
    EXPECT_GE(FrameOfNotice("Save failed: Kept"), 0);
    // The success notice must be absent, so the user is told one outcome and not both.
    EXPECT_EQ(FrameOfNotice("Save Level: Kept"), -1);
    EXPECT_TRUE(Active(session()->worldGrid.Get()));

    // Leaving with a save that fails again stays in the editor; the prompt comes back.
    save::SetBeforeRenameHookForTesting([](const std::filesystem::path& temporary) {
        if (temporary.string().find("main.zlv") != std::string::npos)
            throw save::SaveWriteError(temporary.string(), "the disk is full");
    });
    ExpectError("Kept");
    // The argument true asks for a save before leaving, so the leave depends on a write that the
    // hook stops.
    Dispatch(nullptr, LDEvent::ExitEditLevel, true);
    StepFrames(1);
    ASSERT_TRUE(Settle());
    save::SetBeforeRenameHookForTesting(nullptr);
    EXPECT_EQ(GameLauncher::GameMode, GameMode::LdEditLevel);
    EXPECT_NE(session()->LoadedLevelData, nullptr);
    EXPECT_TRUE(session()->updateLoop->isToolUpdating);
    EXPECT_EQ(ReadBytes(LevelFile("Kept")), old);
    // Counted before the call, as a difference, so prompts shown earlier do not matter.
    const size_t prompts = TraceOf("event LDEvent.ShowGeneralDialog").size();
    session()->TryExitEditLevel();
    EXPECT_EQ(TraceOf("event LDEvent.ShowGeneralDialog").size(), prompts + 1);
}

TEST_F(LdToolControlTest, AShippedLevelIsNotWrittenAndStaysUnsaved) {
    OpenEditor();
    LdDataManager::ReadFolder(LdDataManager::ShortToFullPath("Res/W01"));
    ASSERT_TRUE(EditLevel("L01"));
    history()->OnThemeChanged();
    const std::filesystem::path shipped = Resources::ContentPath("levels") / "W01" / "L01" / "main.zlv";
    const std::string old = ReadBytes(shipped);
    // The thumbnail, the folder head and the level are each refused with an error of their own, so
    // a refusal of one does not stop the attempt at the next.
    ExpectError("Saving a thumbnail refused");
    ExpectError("Saving a folder head refused");
    ExpectError("Saving a level refused");
    Dispatch(nullptr, LDEvent::SaveLevel);
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(session()->lastSaveSucceeded());
    EXPECT_TRUE(history()->isEdited());
    // The test works on the shipped file itself and not on a copy, so this also guards the content
    // that other tests read.
    EXPECT_EQ(ReadBytes(shipped), old);
}

TEST_F(LdToolControlTest, AFailedStepLeavesTheEditorUsableAndLogsOnce) {
    OpenEditor();
    ASSERT_TRUE(CreateLevel());
    LdToolControl* tool = session();
    LdCameraParameter before;
    tool->ldCameraManager->SaveLastCamParmas(&before);
    const Vector3 agent = CameraManager::CamAgentPos();
    // Breaks the save at its first announcement, when the camera and the visible objects have
    // already been changed for the picture.
    auto* failing = GameObject::Create("Failing Frames")->AddComponent<FailingSnapshotListener>();
    ExpectError("the safe frames broke");
    Dispatch(nullptr, LDEvent::SaveLevel);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Active(tool->worldGrid.Get()));
    EXPECT_TRUE(Active(tool->cursor.Get()));
    LdCameraParameter after;
    tool->ldCameraManager->SaveLastCamParmas(&after);
    EXPECT_EQ(after, before);
    EXPECT_EQ(CameraManager::CamAgentPos(), agent);
    // A transition left marked as running would make the editor refuse the later ones, the play
    // start below among them.
    EXPECT_FALSE(tool->inTransition());
    // Exactly one entry: the failure must be reported, but not again by each caller it passes
    // through.
    EXPECT_EQ(CountLogs("the safe frames broke", LogLevel::Error), 1);
    Destroy(failing->gameObject());
    StepFrames(1);

    // A play start whose decoration breaks goes back to editing, uncovered.
    auto* decorator = GameObject::Create("Broken Decorator")->AddComponent<CountingDecorator>();
    decorator->fail = true;
    tool->decorator = decorator;
    ExpectError("the decoration broke");
    Dispatch(nullptr, LDEvent::PlayLevel);
    ASSERT_TRUE(Settle());
    // The curtain goes away over several frames; without this time the last check could still find
    // it in the scene.
    StepSeconds(0.5);
    EXPECT_EQ(GameLauncher::GameMode, GameMode::LdEditLevel);
    // The loading state has to be cleared on the failing path as well, not only when the start
    // succeeds.
    EXPECT_FALSE(GameLauncher::InLoadingState);
    EXPECT_TRUE(tool->updateLoop->isToolUpdating);
    EXPECT_EQ(CountLogs("the decoration broke", LogLevel::Error), 1);
    LdCurtain* curtain = LdCurtain::instance.Get();
    ASSERT_NE(curtain, nullptr);
    EXPECT_FALSE(curtain->curtainTF->gameObject()->activeSelf());
}

TEST_F(LdToolControlTest, OneTransitionAtATime) {
    OpenEditor();
    ASSERT_TRUE(CreateLevel());
    LdToolControl* tool = session();
    auto* decorator = GameObject::Create("Counting Decorator")->AddComponent<CountingDecorator>();
    tool->decorator = decorator;
    // The Play button pressed again while the curtain comes, and a save asked meanwhile.
    Dispatch(nullptr, LDEvent::PlayLevel);
    Dispatch(nullptr, LDEvent::PlayLevel);
    // A few frames in, the start is still under way, so the requests below meet a running
    // transition and not merely one asked for in the same frame.
    StepFrames(3);
    // Mode 1 would mirror the picture, so isMirror being false below shows that this request was
    // dropped and not kept for later.
    Dispatch(nullptr, LDEvent::PlayLevel, 1);
    Dispatch(nullptr, LDEvent::SaveLevel);
    tool->TakeSnapshot("During").Forget();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(decorator->processed, 1);
    EXPECT_FALSE(PixelCamera::isMirror);
    // The save is dropped too, not put off: even after everything has settled there is no file.
    EXPECT_FALSE(std::filesystem::exists(LevelFile(tool->LoadedLevelData->name)));
    EXPECT_FALSE(std::filesystem::exists(MainFolder() / "Snapshot" / "During.png"));
    // Playing is not editing: no second start.
    Dispatch(nullptr, LDEvent::PlayLevel);
    // A second is long enough for a wrongly accepted start to reach the decorator and raise its
    // count.
    StepSeconds(1);
    EXPECT_EQ(decorator->processed, 1);
}

} // namespace

namespace {

TEST_F(LdToolControlTest, TheQuickCommitRunsOnlyOnTheBrowseScreenAndShowsItsMessageWhateverGitSays) {
    OpenEditor();
    // A path with no program behind it, so git cannot run and no repository is touched, while the
    // notice has to appear all the same.
    GitUtil::SetGitPath(std::string("/nonexistent/git"));
    bool pressed = false;
    // std::exchange hands out the press and clears it in one step, so one press is seen by one
    // reading and not again in the next frame.
    session()->quickCommitDown = [&pressed] { return std::exchange(pressed, false); };
    const std::string message = LdToolControl::CommitMessage("Main", "01-01 12:00");
    // Only the start is compared; the text after "build " depends on the running program.
    EXPECT_EQ(message.rfind("Save Main, 01-01 12:00, build ", 0), 0u) << message;
    // A press in each mode, the browse screen last. Of the three only that one may give a notice,
    // so one commit is expected below.
    for (GameMode mode : {GameMode::LdEditLevel, GameMode::LdPlayLevel, GameMode::LdBrowse}) {
        GameLauncher::GameMode = mode;
        pressed = true;
        StepFrames(1);
    }
    // The path is a static setting, so the override is taken away before an ASSERT below can leave
    // the test.
    GitUtil::SetGitPath(std::nullopt);
    std::vector<std::string> commits;
    for (const std::string& line : TraceOf("notice"))
        if (line.find("Save Main") != std::string::npos)
            commits.push_back(line);
    ASSERT_EQ(commits.size(), 1u);
    // The trace writes notices in quoted form, so the expected text goes through the same Quote
    // before the exact comparison.
    EXPECT_EQ(commits[0], "notice " + PlayTrace::Quote(message));
}

} // namespace
