/*
 * Opens small maps on prepared progress, feeds them scripted input and checks how the manager, the
 * camera, the marker and the label respond. Opening a map applies the slot's records to the nodes
 * and puts the marker on the current level or, failing that, on the first node. From then on drags
 * and the scroll axis move the camera agent within a range that depends on the map's height, while
 * entering a node or cancelling requests a scene. Tests that depend on saved progress or expect an
 * error while opening set these up before Open, because the outcome is decided there.
 */
#include "MapFixture.h"

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/text/Localization.h"
#include "engine/ui/Text.h"
#include "game/characters/ZuriInputManager.h"
#include "game/flow/worldmap/LevelMapCamera.h"
#include "game/flow/worldmap/LevelMapGuiLevelLabel.h"
#include "game/flow/worldmap/LevelMapInput.h"
#include "game/flow/worldmap/LevelMapText.h"
#include "game/services/LevelMapData.h"

#include <cmath>
#include <functional>

using namespace engine;
using namespace maptest;

namespace {

// L01 - L02 - waypoint - L03 and the branch L02 - B01 - L03, as the shipped maps.
LevelMapLayout WorldShape(float height = 180) {
    // The order of the nodes matters to the tests: they reach the waypoint as index 2 and L03 as
    // index 4.
    LevelMapLayout layout =
        Layout({Level("L01", {0, -25}, {"L02"}), Level("L02", {0, -65}, {"L01", "w", "B01"}),
                Waypoint("w", {-20, -105}, {"L02", "L03"}), Level("B01", {30, -105}, {"L02", "L03"}, false),
                Level("L03", {0, -145}, {"w", "B01"})},
               "L01", height);
    layout.nodes[1].hasHidden = true;
    return layout;
}

// Runs before the map's components in each frame.
class AxisProbe : public Behaviour {
public:
    // Lower orders run first, so the probe sees the frame's axis before the manager moves the view
    // by it.
    static constexpr int ExecutionOrder = -100;
    std::function<void()> read;
    void Update() override { read(); }
};

class LevelMapManagerTest : public MapTest {
public:
    float AgentY() const { return manager->camAgent->position().y; }
};

TEST_F(LevelMapManagerTest, TheCameraRangeKeepsTheAgentOnTheMap) {
    struct Case {
        float height;
        float lowest, highest;
    };
    // The highest centre is -45 and the lowest is 45 - height, so half a view of 45 units stays
    // inside the map at both ends: 45 - 200 = -155. At height 90 the two meet. At height 50 the
    // lowest, -5, lies above the highest, and the view stays at -45.
    for (const Case c : {Case{90, -45, -45}, Case{200, -155, -45}, Case{50, -5, -45}}) {
        SCOPED_TRACE(c.height);
        Open(WorldShape(c.height));
        EXPECT_EQ(manager->camPosYRange, Vector2(c.lowest, c.highest));
        for (float y : {100.0f, 0.0f, -50.0f, -100.0f, -1000.0f}) {
            // The z of 3 must not reach the agent, which stays on the plane z = 0.
            manager->LookAt({7, y, 3});
            // The short map is written out because its range is upside down, and std::clamp would
            // be undefined for such bounds. For height 200, y = -50 is kept, 100 becomes -45 and
            // -1000 becomes -155.
            const float expected = c.height < 90 ? -45 : std::min(std::max(y, c.lowest), c.highest);
            EXPECT_EQ(AgentY(), expected) << "y " << y;
            EXPECT_EQ(manager->camAgent->position().z, 0);
        }
        Close();
    }
}

TEST_F(LevelMapManagerTest, TheCameraRatio) {
    // A view wider than 16:9 gets a smaller size, so that it shows no more width than 16:9 does:
    // 45 * 2 * 16 / 9 = 160 units, and 160 / 2 * 1097 / 2560 is about 34.28. The narrower 4:3 view
    // keeps 45, as does a screen with a zero side, which has no usable ratio.
    EXPECT_NEAR(LevelMapCamera::SizeFor(45, 2560, 1097), 34.29f, 0.01f);
    EXPECT_EQ(LevelMapCamera::SizeFor(45, 1024, 768), 45);
    EXPECT_EQ(LevelMapCamera::SizeFor(45, 1920, 1080), 45);
    EXPECT_EQ(LevelMapCamera::SizeFor(45, 0, 0), 45);
    EXPECT_EQ(LevelMapCamera::SizeFor(45, 1280, 0), 45);
}

TEST_F(LevelMapManagerTest, DirectionsFromPresses) {
    struct Case {
        bool up, down, left, right;
        Vector2 expected;
    };
    // Diagonals have length one, so each part is the root of a half, about 0.707.
    const float h = std::sqrt(0.5f);
    // When opposite keys are held together they do not cancel out: up wins over down and left wins
    // over right.
    const Case cases[] = {
        {true, true, false, false, {0, 1}},  {false, true, false, false, {0, -1}},
        {true, false, true, false, {-h, h}}, {false, false, true, true, {-1, 0}},
        {false, true, false, true, {h, -h}}, {false, false, false, false, {0, 0}},
    };
    for (const Case& c : cases) {
        const Vector2 d = LevelMapInput::DirectionOf(c.up, c.down, c.left, c.right);
        EXPECT_NEAR(d.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(d.y, c.expected.y, 1e-5f);
    }
}

TEST_F(LevelMapManagerTest, ADragScrollsPastItsThresholdAndItsReleaseIsNoClick) {
    Open(WorldShape(400));
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    // An orthographic size is half the view's height, so twice the size over the pixel height
    // gives world units per pixel. The drags below are chosen in units and turned into pixels with
    // it.
    const float unitsPerPixel = camera->orthographicSize * 2 / static_cast<float>(camera->pixelHeight());
    // A drag of 0.3 units (0.09 squared) stays a press; the release after it clicks.
    const float start = AgentY();
    SetMouse({640, 360});
    SetMouseButton(0, true);
    StepFrames(1);
    EXPECT_TRUE(manager->scrollCam->activeSelf());
    SetMouse({640, 360 + 0.3f / unitsPerPixel});
    StepFrames(2);
    EXPECT_FALSE(manager->isScrolling);
    EXPECT_EQ(AgentY(), start);
    SetMouseButton(0, false);
    StepFrames(1);
    EXPECT_FALSE(manager->scrollCam->activeSelf());
    // The short drag never became a scroll, so the state is clear again before the second drag
    // starts.
    EXPECT_FALSE(manager->IsScrolling());

    // A drag of 20 units up the screen moves the view down the map by as much, and the state stays
    // after the release.
    SetMouse({640, 360});
    // A new press at the old pointer position gives the second drag its own starting point; the
    // distance of the first one must not count towards it.
    SetMouseButton(0, true);
    StepFrames(1);
    SetMouse({640, 360 + 20 / unitsPerPixel});
    StepFrames(1);
    EXPECT_TRUE(manager->isScrolling);
    EXPECT_NEAR(AgentY(), start - 20, 1e-3);
    // The pointer rests while the button is held. The view has moved, so the same pixel now covers
    // another point of the map, and a drag measured without regard to that would keep moving the
    // view.
    StepFrames(3);
    EXPECT_NEAR(AgentY(), start - 20, 1e-3) << "the map stays under the pointer";
    SetMouseButton(0, false);
    StepFrames(1);
    EXPECT_TRUE(manager->IsScrolling());
    LevelMapNode* l02 = Named("L02");
    // The record and the active flag make L02 a node that could be entered, so the scroll state is
    // what keeps the marker on L01 when the click arrives.
    Record("L02", true);
    l02->isActived = true;
    engine::Dispatch(nullptr, GameEvent::ClickLevelMapNode, l02);
    StepFrames(10);
    EXPECT_EQ(marker->currentNode.Get(), Named("L01"));
    // The next press clears it.
    SetMouseButton(0, true);
    StepFrames(1);
    EXPECT_FALSE(manager->IsScrolling());
}

TEST_F(LevelMapManagerTest, ThePlanePointOfAScreenPoint) {
    Open(WorldShape());
    Camera* camera = Camera::main();
    // The middle of the screen looks straight at the agent, so its point on the plane z = 0 has
    // the agent's y.
    const Vector3 centre = manager->ScreenPointToWorldPos(
        {static_cast<float>(camera->pixelWidth()) / 2, static_cast<float>(camera->pixelHeight()) / 2, 0});
    EXPECT_NEAR(centre.x, 0, 1e-3);
    EXPECT_NEAR(centre.y, AgentY(), 1e-3);
    EXPECT_EQ(centre.z, 0);
    // Seen edge on, the ray never meets the plane; from behind it, the cut lies behind the camera.
    camera->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    // Zero stands for "no point". The view centre is at y = -45 here, so a zero cannot come from
    // an ordinary hit at the centre, though a caller cannot tell it from a real hit at the origin.
    EXPECT_EQ(manager->ScreenPointToWorldPos({640, 360, 0}), Vector3::zero());
    camera->transform()->SetRotation(Quaternion::Euler(0, 180, 0));
    EXPECT_EQ(manager->ScreenPointToWorldPos({640, 360, 0}), Vector3::zero());
}

TEST_F(LevelMapManagerTest, TheScrollAxisStepsTenUnitsPerFrame) {
    // A map 1000 high lets the view go down to -955, so the end of the range does not cut the
    // movement short.
    Open(WorldShape(1000));
    const float start = AgentY();
    const int64_t frame = Time::frameCount();
    // The axis read in each frame, before the manager reads it.
    float sum = 0;
    auto* probe = GameObject::Create("Probe")->AddComponent<AxisProbe>();
    probe->read = [&] { sum += ZuriInputManager::GetInstance()->ZoomAxis(); };
    // "=" turns the axis up: the view goes down the map by axis x 10 each frame, whatever the
    // frame's length.
    script->Key(frame + 1, "=", true);
    script->Key(frame + 20, "=", false);
    // Two frames more than the last key event, so the axis values after the release are part of
    // both the sum and the movement.
    StepFrames(22);
    // Without this an axis that never moved would satisfy the next check with zero on both sides.
    EXPECT_GT(sum, 1);
    EXPECT_NEAR(AgentY(), start - 10 * sum, 1e-3);
}

TEST_F(LevelMapManagerTest, BranchRevealShowsTheLockedChainOfAnEnteredBranchOnly) {
    // B01 -> B02 -> B03 -> L03: B01 unlocked reveals B02 and B03 up to the unlocked L03; the main
    // node L01 (unlocked) reveals nothing of its branch follower C01.
    InstallWorld(progresstest::World(
        "W01", "",
        {progresstest::Node("L01", true, "L03", {"L03", "C01"}), progresstest::Node("C01", false, "", {}),
         progresstest::Node("B01", false, "", {"B02"}), progresstest::Node("B02", false, "", {"B03"}),
         progresstest::Node("B03", false, "", {"L03", "B01"}), progresstest::Node("L03", true, "")}));
    Record("L01", true);
    Record("B01", true);
    Record("L03", true);
    // The layout has no links at all, so the reveal must follow the followers in the setting.
    // Those lead from B03 back to B01, and the walk has to end in spite of that loop.
    Open(Layout({Level("L01", {0, 0}, {}), Level("C01", {10, 0}, {}, false), Level("B01", {20, 0}, {}, false),
                 Level("B02", {30, 0}, {}, false), Level("B03", {40, 0}, {}, false),
                 Level("L03", {50, 0}, {})}));
    for (const auto& [name, shown] : std::vector<std::pair<std::string, bool>>{
             {"L01", true}, {"C01", false}, {"B01", true}, {"B02", true}, {"B03", true}, {"L03", true}}) {
        EXPECT_EQ(Named(name)->visual->activeSelf(), shown) << name;
        // ForceShow is set on the locked nodes of the chain alone; the unlocked ones are shown by
        // their own records.
        EXPECT_EQ(GameProgress::LoadedMapData()->GetNodeData(name)->ForceShow(),
                  name == "B02" || name == "B03")
            << name;
    }
    // Being revealed does not unlock a node: it can be seen but is not active.
    EXPECT_FALSE(Named("B02")->isActived);
}

TEST_F(LevelMapManagerTest, AFreshSlotShowsL01UnlockedAndTheMarkerOnIt) {
    Open(WorldShape());
    EXPECT_EQ(GameLauncher::GameMode, GameMode::LevelMap);
    auto reached = EventsNamed("ReachLevelMapNode");
    ASSERT_EQ(reached.size(), 1u);
    // The event's argument is recorded with its quotation marks, so they belong to the expected
    // text.
    EXPECT_EQ(reached[0].argument, "\"L01\"");
    EXPECT_TRUE(Named("L01")->isActived);
    EXPECT_FALSE(Named("L02")->isActived);
    EXPECT_FALSE(Named("L02")->mainLabel->gameObject()->activeSelf());
    EXPECT_FALSE(Named("B01")->visual->activeSelf());
    // L01 stands at y = -25, above the highest centre the view may take, which leaves the camera
    // at -45.
    EXPECT_EQ(AgentY(), -45);
    // The forced unlocks and marks went into the slot's cached file, not to disk.
    EXPECT_TRUE(LevelMapData::Load("W01").has_value());
    EXPECT_FALSE(std::filesystem::exists(dataDir() / GameProgress::GetDataPath(1)));
}

TEST_F(LevelMapManagerTest, ForceUnlockTakesOnlyWhereARecordExists) {
    LevelMapLayout layout = WorldShape();
    // Index 4 is L03, which has a record to unlock. Index 2 is the waypoint, which has none, so
    // its flag has no effect.
    layout.nodes[4].forceUnlock = true;
    layout.nodes[2].forceUnlock = true;
    Open(layout);
    EXPECT_TRUE(Named("L03")->isActived);
    EXPECT_TRUE(LevelMapData::Load("W01")->GetNodeData("L03")->isUnlock);
    EXPECT_FALSE(At(2)->isActived);
}

TEST_F(LevelMapManagerTest, TheMarkerStandsOnTheCurrentLevel) {
    Record("L02", true);
    Current("L02");
    Open(WorldShape());
    EXPECT_EQ(marker->currentNode.Get(), Named("L02"));
    EXPECT_EQ(EventsNamed("ReachLevelMapNode").at(0).argument, "\"L02\"");
}

TEST_F(LevelMapManagerTest, WithoutARecordTheNodesKeepTheirLooks) {
    // A world key the progress has no setting for leaves no record of it.
    LevelMapLayout layout = WorldShape();
    world = progresstest::World("W09", "", world->nodeSettings.value());
    ExpectError("no saved record");
    Open(layout);
    // One error covers the whole map; the nodes do not repeat it one by one.
    EXPECT_EQ(CountLogs("no saved record", LogLevel::Error), 1);
    // On a fresh slot the locked branch B01 is hidden. Here no record is applied, so it keeps the
    // visual it was built with, and the marker falls back to the first node.
    EXPECT_TRUE(Named("B01")->visual->activeSelf());
    EXPECT_FALSE(Named("L01")->isActived);
    EXPECT_EQ(marker->currentNode.Get(), Named("L01"));
}

TEST_F(LevelMapManagerTest, WithoutAFirstNodeTheMarkerStaysAtTheOrigin) {
    LevelMapLayout layout = WorldShape();
    layout.firstNode.clear();
    // The current level is a node of the world that this map lacks.
    std::vector<LevelMapNodeSetting> nodes = world->nodeSettings.value();
    nodes.push_back(progresstest::Node("X01", true, ""));
    InstallWorld(progresstest::World("W01", "", nodes));
    Current("X01");
    ExpectError("neither the current level nor a first node");
    Open(layout);
    // With both choices gone nothing is reached: no event goes out and the marker has no node,
    // rather than standing on an arbitrary one.
    EXPECT_TRUE(EventsNamed("ReachLevelMapNode").empty());
    EXPECT_EQ(marker->transform()->position(), Vector3::zero());
    EXPECT_EQ(marker->currentNode.Get(), nullptr);
}

TEST_F(LevelMapManagerTest, EnteringPlaysTheLevelOrTheNodesOwnScene) {
    Open(WorldShape());
    // The scene of a normal level comes from its setting. A node with useDirectScene names the
    // scene itself, but still becomes the current level.
    manager->OnEnterLevelMapNode(Named("L01"));
    EXPECT_EQ(loads(), std::vector<std::string>{"Scene L01|whole"});

    LevelMapNode* l02 = Named("L02");
    l02->useDirectScene = true;
    l02->scene = "Direct Scene";
    manager->OnEnterLevelMapNode(l02);
    EXPECT_EQ(loads().back(), "Direct Scene|whole");
    EXPECT_EQ(GameProgress::CurrentLevel(), "L02");

    l02->scene = "";
    ExpectError("plays its own scene but names none");
    manager->OnEnterLevelMapNode(l02);
    // The count stays at two, so a direct node without a scene logs its error and loads nothing.
    EXPECT_EQ(loads().size(), 2u);
}

TEST_F(LevelMapManagerTest, TheLabelNamesTheLevelAndHidesOnAWaypoint) {
    Open(WorldShape());
    auto* label = GameObject::FindObjectOfType<LevelMapGuiLevelLabel>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->mainLabel->text, "Enter L01");
    EXPECT_TRUE(label->rootGo->activeSelf());
    label->OnReachLevelMapNode(At(2));
    EXPECT_FALSE(label->rootGo->activeSelf());
    Localization::SetLanguage("French");
    // Two reaches without a French text give a single warning, and the label falls back to the
    // bare level name instead of "Enter L03".
    label->OnReachLevelMapNode(Named("L02"));
    label->OnReachLevelMapNode(Named("L03"));
    EXPECT_EQ(label->mainLabel->text, "L03");
    EXPECT_EQ(CountLogs("no translation of \"main menu/level map enter level\"", LogLevel::Warning), 1);
}

TEST_F(LevelMapManagerTest, CancelLeadsToTheHubUnlessLoading) {
    Open(WorldShape());
    const int64_t frame = Time::frameCount();
    GameLauncher::InLoadingState = true;
    // This press falls into the loading state and is dropped, not kept for later: the list at the
    // end holds just the load from the second press.
    Tap(frame + 1, "Backspace");
    StepFrames(3);
    EXPECT_TRUE(loads().empty());
    GameLauncher::InLoadingState = false;
    // Three frames have passed, so frame + 5 is still ahead, and the four steps below run to frame
    // + 7.
    Tap(frame + 5, "Backspace");
    StepFrames(4);
    EXPECT_EQ(loads(), std::vector<std::string>{"World Base|whole"});
}

} // namespace
