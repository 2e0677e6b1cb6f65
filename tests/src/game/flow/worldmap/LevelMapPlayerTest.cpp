/*
 * Checks how the world map's marker picks, walks to and enters nodes. Tests build a small map with
 * Around, which installs a world, sets the unlock states and opens the scene, then drive the
 * marker by direct calls, scripted keys or a dispatched click. Results are read from the marker
 * and from the recorded map events, where the first ReachLevelMapNode comes from the opening
 * itself. The table tests call Close between cases, since the fixture finds the manager and the
 * marker by type and a map left over could be found instead.
 */
#include "MapFixture.h"

#include "DrumelRunTime/Vibrator.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/services/LevelMapData.h"

#include <cmath>

using namespace engine;
using namespace maptest;

namespace {

constexpr float kPi = 3.14159265f;

// Degrees run counterclockwise from {1, 0}, the direction asked for in the tables below:
// AtAngle(60) is about (15, 26) and AtAngle(-30) about (26, -15).
Vector2 AtAngle(float degrees, float distance = 30) {
    return {distance * std::cos(degrees * kPi / 180), distance * std::sin(degrees * kPi / 180)};
}

class LevelMapPlayerTest : public MapTest {
public:
    // The marker on L01 at the origin; the others unlocked unless named locked.
    void Around(std::vector<LevelMapLayoutNode> others, std::vector<std::string> locked = {}) {
        // L01 gets a link to each of the others, so a test that needs unlinked nodes has to clear
        // its connectedNodes once the map is open.
        std::vector<std::string> links;
        for (const LevelMapLayoutNode& node : others)
            links.push_back(node.id);
        std::vector<LevelMapLayoutNode> nodes{Level("L01", {0, 0}, links)};
        std::vector<LevelMapNodeSetting> settings{progresstest::Node("L01", true, "")};
        for (LevelMapLayoutNode& node : others) {
            // Waypoints carry no level name, so they get no setting. The name has to be read
            // before the node is moved from below.
            if (!node.isEmpty)
                settings.push_back(progresstest::Node(node.levelName, true, ""));
            nodes.push_back(std::move(node));
        }
        // This world replaces the one from SetUp and must be in place before the record is
        // changed: nodes such as A exist only in the new one.
        InstallWorld(progresstest::World("W01", "", settings));
        GameProgress::SetCurrentWorld("W01");
        // L01 is among the settings too, so a test can lock the marker's own node. A name in
        // locked without a setting, such as a waypoint's, has no effect.
        for (const LevelMapNodeSetting& setting : settings)
            GameProgress::LoadedMapData()->GetNodeData(setting.name)->isUnlock =
                std::find(locked.begin(), locked.end(), setting.name) == locked.end();
        GameProgress::LoadedMapData()->Save();
        Open(Layout(nodes, "L01", 90));
    }
    // A waypoint's object has an empty name, so "" means that a waypoint was picked and "none"
    // that nothing was.
    std::string Picked(LevelMapNode* node) const { return node ? node->gameObject()->name : "none"; }
};

TEST_F(LevelMapPlayerTest, TheAngleTableOfLinkedNodes) {
    struct Case {
        const char* what;
        std::vector<LevelMapLayoutNode> nodes;
        std::vector<std::string> locked;
        Vector2 direction;
        const char* expected;
    };
    // The cut-off lies between 70 degrees (cosine 0.342) and 73 (cosine 0.292). The nodes at 40
    // and 10 degrees are equally far away, so the angle alone decides for B; 30 and -30 degrees
    // have the same cosine, so the order of the list decides for A.
    const Case cases[] = {
        {"70 degrees is taken", {Level("A", AtAngle(70), {})}, {}, {1, 0}, "A"},
        {"73 degrees is not", {Level("A", AtAngle(73), {})}, {}, {1, 0}, "none"},
        {"90 degrees never", {Level("A", AtAngle(90), {})}, {}, {1, 0}, "none"},
        {"the better of two", {Level("A", AtAngle(40), {}), Level("B", AtAngle(10), {})}, {}, {1, 0}, "B"},
        {"equal scores: the first listed",
         {Level("A", AtAngle(30), {}), Level("B", AtAngle(-30), {})},
         {},
         {1, 0},
         "A"},
        {"a locked node is skipped",
         {Level("A", AtAngle(0), {}), Level("B", AtAngle(60), {})},
         {"A"},
         {1, 0},
         "B"},
        {"a locked node alone gives none", {Level("A", AtAngle(0), {})}, {"A"}, {1, 0}, "none"},
        {"an empty node is a candidate", {Waypoint("e", AtAngle(0), {"L01"})}, {"L01"}, {1, 0}, ""},
        {"a node on the marker scores zero", {Level("A", {0, 0}, {})}, {}, {1, 0}, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Around(c.nodes, c.locked);
        EXPECT_EQ(Picked(marker->GetNodeByInput(c.direction)), c.expected);
        Close();
    }
}

TEST_F(LevelMapPlayerTest, TheOverlapSearchTakesTheNearestUnlinkedNodeUpToAbout78Degrees) {
    struct Case {
        const char* what;
        std::vector<LevelMapLayoutNode> nodes;
        std::vector<std::string> locked;
        const char* expected;
    };
    // None of them is linked: the marker's node links nothing.
    auto unlinked = [](std::vector<LevelMapLayoutNode> nodes) { return nodes; };
    // The cut-off is wider than for linked nodes: 78 degrees (cosine 0.208) passes, 79 (cosine
    // 0.191) does not. Among those that pass, distance decides and not the angle: B at 40 units
    // and 20 degrees beats A at 60 units and 10 degrees.
    const Case cases[] = {
        {"78 degrees", unlinked({Level("A", AtAngle(78), {})}), {}, "A"},
        {"79 degrees", unlinked({Level("A", AtAngle(79), {})}), {}, "none"},
        {"the nearest",
         unlinked({Level("A", AtAngle(10, 60), {}), Level("B", AtAngle(20, 40), {})}),
         {},
         "B"},
        {"a locked one is skipped",
         unlinked({Level("A", AtAngle(0, 20), {}), Level("B", AtAngle(0, 50), {})}),
         {"A"},
         "B"},
        {"outside the box", unlinked({Level("A", AtAngle(0, 200), {})}), {}, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Around(c.nodes, c.locked);
        // Around has linked these nodes to L01. With the links cut, the linked search must find
        // nothing, and only the overlap search can reach them.
        Named("L01")->connectedNodes.clear();
        EXPECT_EQ(Picked(marker->GetNodeByInput({1, 0})), "none");
        EXPECT_EQ(Picked(marker->GetOverlapNodeByInput({1, 0})), c.expected);
        Close();
    }
}

TEST_F(LevelMapPlayerTest, TheNearestIsFoundAmongMoreCollidersThanTheFirstBuffer) {
    // 150 locked nodes nearer than the one unlocked, with lower ids; the unlocked one is found.
    std::vector<LevelMapLayoutNode> nodes;
    std::vector<std::string> locked;
    // The grid runs from (10, 0) to (19, 14), whose distance of about 23.6 is still well below
    // Far's 60. A search that kept only part of its hits could end up with locked nodes alone.
    for (int i = 0; i < 150; ++i) {
        const std::string name = "N" + std::to_string(i);
        nodes.push_back(Level(name, {10.0f + static_cast<float>(i % 10), static_cast<float>(i / 10)}, {}));
        locked.push_back(name);
    }
    nodes.push_back(Level("Far", {60, 0}, {}));
    nodes.push_back(Level("Farther", {80, 0}, {}));
    locked.push_back("Farther");
    Around(nodes, locked);
    // Locked nodes have no clickable collider: unlock them, then lock them again for the marker.
    for (int i = 0; i < 150; ++i) {
        LevelMapNode* node = Named("N" + std::to_string(i));
        node->clickCollider->SetActive(true);
        // With the collider on and this flag off, the search can hit the node but must refuse it
        // for its state.
        node->isActived = false;
    }
    // Farther becomes a second valid answer, so finding just some unlocked node is not enough: at
    // 80 units it must lose to Far at 60.
    Named("Farther")->isActived = true;
    Named("Farther")->clickCollider->SetActive(true);
    Named("L01")->connectedNodes.clear();
    EXPECT_EQ(Picked(marker->GetOverlapNodeByInput({1, 0})), "Far");
}

TEST_F(LevelMapPlayerTest, AStepTakesOnePressAndArrivesInOneMove) {
    Around({Level("A", {30, 0}, {"L01"}), Level("B", {60, 0}, {"A"})});
    // This gives A a way further right, so a held key that repeated would show as a third event,
    // for B.
    Named("A")->connectedNodes.emplace_back(Named("B"));
    const int64_t start = Time::frameCount();
    // Held from the press: one step only.
    script->Key(start + 2, "Right", true);
    script->Key(start + 40, "Right", false);
    StepFrames(45);
    auto reached = EventsNamed("ReachLevelMapNode");
    ASSERT_EQ(reached.size(), 2u);
    EXPECT_EQ(reached[1].argument, "\"A\"");
    // 0.13 s at 1/64 s: nine tween passes, the press frame's first.
    EXPECT_EQ(reached[1].frame, start + 2 + 8);
    EXPECT_NEAR(marker->transform()->position().x, 30, 1e-4);
}

TEST_F(LevelMapPlayerTest, CorridorsTheMarkerWalks) {
    struct Case {
        const char* what;
        std::vector<LevelMapLayoutNode> nodes;
        std::vector<std::string> locked;
        // Where it ends, and the level label's visibility.
        const char* ends;
    };
    // A waypoint with two links passes the marker on to the other end. With one link there is
    // nowhere to go on, and with three there is more than one way, so the marker stops there.
    const Case cases[] = {
        {"through two waypoints in one move",
         {Waypoint("e1", {30, 0}, {"L01", "e2"}), Waypoint("e2", {60, 0}, {"e1", "L02"}),
          Level("L02", {90, 0}, {"e2"})},
         {},
         "L02"},
        {"onto a waypoint of one link", {Waypoint("e1", {30, 0}, {"L01"})}, {}, "e1"},
        {"onto a waypoint of three links",
         {Waypoint("e1", {30, 0}, {"L01", "L02", "L03"}), Level("L02", {60, 10}, {"e1"}),
          Level("L03", {60, -10}, {"e1"})},
         {},
         "e1"},
        {"a locked level beyond the waypoint stops the marker on it",
         {Waypoint("e1", {30, 0}, {"L01", "L02"}), Level("L02", {60, 0}, {"e1"})},
         {"L02"},
         "e1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The count below includes the opening event, so older events must be gone before Around
        // opens the map.
        events.clear();
        Around(c.nodes, c.locked);
        const int64_t start = Time::frameCount();
        Tap(start + 1, "Right");
        StepFrames(30);
        auto reached = EventsNamed("ReachLevelMapNode");
        ASSERT_EQ(reached.size(), 2u);
        // rfind from position 0 tests only the start of the string, so names beginning with e are
        // taken as waypoints, whose event carries an empty quoted name. L02 is expected as its own
        // name in quotes.
        const std::string expected =
            std::string(c.ends).rfind('e', 0) == 0 ? "\"\"" : "\"" + std::string(c.ends) + "\"";
        EXPECT_EQ(reached[1].argument, expected);
        // Eight passes of 1/64 s make 0.125 s, short of 0.13 s, so the ninth ends the move, eight
        // frames after the press. The 90 units to L02 take as long as the 30 to e1.
        EXPECT_EQ(reached[1].frame, start + 1 + 8) << "one move of 0.13 s";
        EXPECT_TRUE(marker->canInput);
        if (marker->currentNode->isEmpty) {
            // Submit on a waypoint does nothing.
            Tap(Time::frameCount() + 1, "Return");
            StepFrames(5);
            EXPECT_TRUE(EventsNamed("EnterLevelMapNode").empty());
        }
        Close();
    }
}

TEST_F(LevelMapPlayerTest, StepsIntoARingOfWaypointsStopOnItAndTheMapNamesTheRingOnce) {
    // Entered from L01, r1's links lead round r3, r2, r1, ... for ever.
    ExpectError("form a ring");
    Around({Waypoint("r1", {30, 0}, {"r3", "r2"}), Waypoint("r2", {60, 10}, {"r1", "r3"}),
            Waypoint("r3", {60, -10}, {"r2", "r1"})});
    // Each press must end with input free again. Repeating it also shows that the error is not
    // logged anew for each step.
    for (int step = 0; step < 3; ++step) {
        Tap(Time::frameCount() + 1, "Right");
        StepFrames(30);
        EXPECT_TRUE(marker->canInput) << step;
    }
    EXPECT_TRUE(marker->currentNode->isEmpty);
    EXPECT_EQ(CountLogs("form a ring", LogLevel::Error), 1);
    EXPECT_TRUE(HasLog("from \"r1\" form a ring", LogLevel::Error));
}

TEST_F(LevelMapPlayerTest, ADirectionWithNoNodeShakesAndSubmitActsAlone) {
    Around({Level("A", {30, 0}, {"L01"})});
    const int64_t start = Time::frameCount();
    // A lies at 90 degrees from this direction, beyond both cut-offs, so neither search offers a
    // node.
    Tap(start + 1, "Up");
    StepFrames(4);
    EXPECT_EQ(EventsNamed("ReachLevelMapNode").size(), 1u);
    EXPECT_TRUE(marker->vibrator->shakeTweenX.isTweening() || marker->vibrator->callbackTween.isTweening());
    EXPECT_EQ(marker->currentNode.Get(), Named("L01"));

    // Submit with a direction in the same frame: only the submit.
    script->Key(start + 10, "Return", true);
    script->Key(start + 10, "Right", true);
    script->Key(start + 11, "Return", false);
    script->Key(start + 11, "Right", false);
    // Frame start + 4 has been reached, so this runs to start + 24, past the submit at start + 10
    // and the settling eight frames later.
    StepFrames(20);
    auto entered = EventsNamed("EnterLevelMapNode");
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0].argument, "\"L01\"");
    EXPECT_EQ(marker->currentNode.Get(), Named("L01"));
    EXPECT_EQ(loads(), std::vector<std::string>{"Scene L01|whole"});
    // The marker settles on its node again 0.13 s later.
    auto reached = EventsNamed("ReachLevelMapNode");
    ASSERT_EQ(reached.size(), 2u);
    EXPECT_EQ(reached[1].frame, entered[0].frame + 8);
}

TEST_F(LevelMapPlayerTest, ALockedOrEmptyNodeOrALoadIsNeverEntered) {
    Around({Level("A", {30, 0}, {"L01"})}, {"A"});
    marker->SetToNode(Named("A"));
    marker->EnterNode();
    EXPECT_TRUE(EventsNamed("EnterLevelMapNode").empty());
    // L01 is unlocked, so only the loading flag can hold the entry back. The flag is static and
    // has to be reset for whatever runs next.
    marker->SetToNode(Named("L01"));
    GameLauncher::InLoadingState = true;
    marker->EnterNode();
    GameLauncher::InLoadingState = false;
    EXPECT_TRUE(EventsNamed("EnterLevelMapNode").empty());
    // Without a current node, EnterNode must send nothing.
    marker->SetToNode(nullptr);
    marker->EnterNode();
    EXPECT_TRUE(EventsNamed("EnterLevelMapNode").empty());
}

TEST_F(LevelMapPlayerTest, ClicksTable) {
    struct Case {
        const char* what;
        const char* node;
        // Runs on the open map just before the click; nullptr leaves the map as it was opened.
        std::function<void(LevelMapPlayerTest&)> before;
        bool moves;
    };
    const Case cases[] = {
        {"a far unlinked unlocked node", "Far", nullptr, true},
        {"a locked node", "Locked", nullptr, false},
        {"the current node", "L01", nullptr, false},
        {"after a drag", "Far", [](LevelMapPlayerTest& t) { t.manager->isScrolling = true; }, false},
        {"during a move", "Far", [](LevelMapPlayerTest& t) { t.marker->GotoNode(t.Named("Near")); }, false},
        {"while loading", "Far", [](LevelMapPlayerTest&) { GameLauncher::InLoadingState = true; }, false},
        {"while the log window shows", "Far", [](LevelMapPlayerTest& t) { t.marker->logWindowBlock = true; },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        Around(
            {Level("Near", {20, 0}, {"L01"}), Level("Far", {80, -60}, {}), Level("Locked", {-40, -40}, {})},
            {"Locked"});
        if (c.before)
            c.before(*this);
        LevelMapNode* target = Named(c.node);
        engine::Dispatch(nullptr, GameEvent::ClickLevelMapNode, target);
        // Close does not reset this static flag, unlike the state kept on the map's own objects.
        // It is cleared before any frame runs, so the click has to be refused during the dispatch.
        GameLauncher::InLoadingState = false;
        // Twelve frames cover the nine passes of a move, even over the 100 units from L01 to Far.
        StepFrames(12);
        // The marker already stands on L01 when that node is clicked, so matching the target would
        // not prove a move there.
        const bool moved = marker->currentNode.Get() == target && target != Named("L01");
        EXPECT_EQ(moved, c.moves);
        if (c.moves) {
            EXPECT_NEAR(marker->transform()->position().x, 80, 1e-4);
        }
        Close();
    }
}

} // namespace
