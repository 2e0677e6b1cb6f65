/*
 * Checks how a single map node turns its saved record into what is shown, and how it finds its
 * neighbours across waypoints. UpdateByData sets the node's visual, label, collider, sign and
 * incoming line from one record. The walks pass through empty nodes as a corridor until they meet
 * a level, and must end at forks, dead ends and rings. The last test covers the operations that
 * rename a node, turn it into a waypoint or stretch its line. The tests take their nodes from an
 * opened map, by level name or, for waypoints, by layout index.
 */
#include "MapFixture.h"

#include "engine/render/SpriteRenderer.h"
#include "game/flow/worldmap/LevelMapLine.h"
#include "game/flow/worldmap/LevelMapText.h"
#include "game/services/LevelMapData.h"

using namespace engine;
using namespace maptest;

namespace {

class LevelMapNodeTest : public MapTest {
protected:
    // L01 and L02 on the main path, B01 a branch off L02; each with the line it comes by.
    void OpenSmallMap() {
        // L01 is given no line, so it serves as the node without a connectedLine in the table
        // below.
        LevelMapLayout layout =
            Layout({Level("L01", {0, -20}, {"L02"}), Level("L02", {0, -60}, {"L01", "B01"}),
                    Level("B01", {30, -60}, {"L02"}, false)});
        layout.nodes[1].line = "L01";
        layout.nodes[1].hasHidden = true;
        layout.nodes[2].line = "L02";
        Open(layout);
    }
    // Taken for game objects, while the template below serves components through the object they
    // sit on. Both read the object's own flag and not whether a parent is hidden.
    static bool Shown(const Ref<GameObject>& object) { return object->activeSelf(); }
    template <class T>
    static bool Shown(const Ref<T>& component) {
        return component->gameObject()->activeSelf();
    }
};

TEST_F(LevelMapNodeTest, UpdateByDataTable) {
    OpenSmallMap();
    struct Case {
        const char* node;
        bool unlock, played, finished, forceShow;
        int hidden;
        // Expected: visual shown, base look, label and collider shown, label played colour,
        // sign shown and its look.
        bool visual;
        const char* look;
        bool labelled, playedColour, sign;
        const char* signLook;
    };
    // The look goes by unlocked first and finished second; played alone changes nothing. The sign
    // needs hasHidden and an unlocked node: hidden 2 shows as active, 1 as unactive, and the
    // locked L02 row with 2 shows no sign. A locked branch node is hidden altogether unless it is
    // forced to show.
    const Case cases[] = {
        {"L01", false, false, false, false, 0, true, "main lock", false, false, false, nullptr},
        {"L01", true, false, false, false, 0, true, "main unlock", true, false, false, nullptr},
        {"L01", true, true, false, false, 0, true, "main unlock", true, false, false, nullptr},
        {"L01", true, true, true, false, 0, true, "main played", true, true, false, nullptr},
        // Finished without unlocked is not shown finished.
        {"L01", false, true, true, false, 0, true, "main lock", false, false, false, nullptr},
        {"L02", true, false, false, false, 1, true, "main unlock", true, false, true, "hidden unactive"},
        {"L02", true, true, true, false, 2, true, "main played", true, true, true, "hidden active"},
        {"L02", false, false, false, false, 2, true, "main lock", false, false, false, nullptr},
        // A number no version writes reads as not found.
        {"L02", true, false, false, false, 7, true, "main unlock", true, false, true, "hidden unactive"},
        {"B01", false, false, false, false, 0, false, nullptr, false, false, false, nullptr},
        {"B01", false, false, false, true, 0, true, "branch lock", false, false, false, nullptr},
        {"B01", true, false, false, false, 0, true, "branch unlock", true, false, false, nullptr},
        {"B01", true, true, true, false, 0, true, "branch played", true, true, false, nullptr},
    };
    // The same nodes serve one row after another, so an update must also undo what the last one
    // set. L01 goes from "main played" straight back to "main lock", and its label and collider
    // have to vanish again.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.node << " unlock " << c.unlock << " played " << c.played << " finished "
                     << c.finished << " force " << c.forceShow << " hidden " << c.hidden);
        LevelMapNode* node = Named(c.node);
        node->hasHidden = std::string(c.node) == "L02";
        // A fresh record for each row keeps a forced show from leaking into the next one.
        LevelMapNodeData record;
        record.name = c.node;
        record.isUnlock = c.unlock;
        record.isPlayed = c.played;
        record.isFinished = c.finished;
        record.hiddenState = c.hidden;
        if (c.forceShow)
            record.ForceShowNode();
        node->UpdateByData(&record);
        EXPECT_EQ(Shown(node->visual), c.visual);
        EXPECT_EQ(Shown(node->mainLabel), c.labelled);
        // A line is shown together with its node, so the hidden B01 hides its line too. The
        // std::string makes this a comparison of text; two plain char pointers would compare
        // addresses.
        EXPECT_EQ(node->connectedLine.Get() != nullptr && Shown(node->connectedLine),
                  c.node != std::string("L01") && c.visual);
        // The rows for a hidden node name no look, so there is nothing to compare below.
        if (!c.visual)
            continue;
        EXPECT_EQ(node->bottomSpriteRenderer->color, LevelMapLook::Named(c.look).color);
        // The collider follows the unlock and not the visual: a locked node on show, forced or
        // not, cannot be clicked.
        EXPECT_EQ(Shown(node->clickCollider), c.unlock);
        EXPECT_EQ(node->isActived, c.unlock);
        EXPECT_EQ(node->mainLabel->color,
                  c.playedColour ? node->mainLabelPlayColor : node->mainLabelUnplayColor);
        EXPECT_EQ(node->hiddenSpriteRenderer->gameObject()->activeSelf(), c.sign);
        if (c.sign) {
            EXPECT_EQ(node->hiddenSpriteRenderer->color, LevelMapLook::Named(c.signLook).color);
        }
        // L01 has no line and skips this. The line has two looks per kind of path and does not
        // change when the level is finished.
        if (LevelMapLine* line = node->connectedLine.Get()) {
            const char* lineLook = node->isMain ? (c.unlock ? "line main unlock" : "line main lock")
                                                : (c.unlock ? "line branch unlock" : "line branch lock");
            EXPECT_EQ(line->mainSpriteRenderer->color, LevelMapLook::Named(lineLook).color);
        }
    }
}

TEST_F(LevelMapNodeTest, WithoutARecordTheNodeKeepsItsLook) {
    OpenSmallMap();
    LevelMapNode* node = Named("L01");
    node->UpdateByData(nullptr);
    const Color before = node->bottomSpriteRenderer->color;
    const bool visual = node->visual->activeSelf();
    node->UpdateByData(nullptr);
    EXPECT_EQ(node->bottomSpriteRenderer->color, before);
    EXPECT_EQ(node->visual->activeSelf(), visual);
}

// Walks over waypoints: e = empty. Each case builds its own chain from A, asks A's neighbour.
TEST_F(LevelMapNodeTest, CorridorsOfOneTwoAndThreeLinks) {
    // A - e1 - e2 - B : two-link corridor; C - e3 (one link); D - e4 - {E, F} (three links).
    LevelMapLayout layout = Layout({
        Level("L01", {0, 0}, {"e1"}),
        Waypoint("e1", {0, -10}, {"L01", "e2"}),
        Waypoint("e2", {0, -20}, {"e1", "L02"}),
        Level("L02", {0, -30}, {"e2"}),
        Level("C", {20, 0}, {"e3"}),
        Waypoint("e3", {20, -10}, {"C"}),
        Level("D", {40, 0}, {"e4"}),
        Waypoint("e4", {40, -10}, {"D", "E", "F"}),
        Level("E", {40, -20}, {"e4"}),
        Level("F", {50, -20}, {"e4"}),
        // Two links, but the first one is the node it came from: the other is taken.
        Waypoint("e5", {60, 0}, {"L02", "L01"}),
    });
    Open(layout);
    LevelMapNode* l01 = Named("L01");
    LevelMapNode* e1 = At(1);
    // Coming from L01, e1 goes on to e2, and e2, coming from e1, goes on to L02. The walk returns
    // the level at the far end and not the next waypoint.
    EXPECT_EQ(e1->GetNextNodeExcept(l01), Named("L02"));
    EXPECT_EQ(At(2)->GetNextNodeExcept(Named("L02")), l01);
    // With no node to leave out, both links of e1 are open and there is no single way on.
    EXPECT_EQ(e1->GetNextNodeExcept(nullptr), nullptr);
    // Leaving out C takes the one link of e3, a dead end. At e4, leaving out D still leaves E and
    // F, a fork. Both give null.
    EXPECT_EQ(At(5)->GetNextNodeExcept(Named("C")), nullptr);
    EXPECT_EQ(At(7)->GetNextNodeExcept(Named("D")), nullptr);
    // The pair shows that the place in the link list does not matter: the node it came from is
    // left out whether it is listed first or second.
    EXPECT_EQ(At(10)->GetNextNodeExcept(Named("L02")), l01);
    EXPECT_EQ(At(10)->GetNextNodeExcept(l01), Named("L02"));

    auto names = [](const std::vector<LevelMapNode*>& nodes) {
        std::vector<std::string> out;
        for (LevelMapNode* node : nodes)
            out.push_back(node->isEmpty ? "e" : node->levelName);
        return out;
    };
    const std::vector<LevelMapNode*> corridor = e1->CollectAllEmptyNodes();
    // The corridor includes the node asked, followed by the other waypoints in the order of the
    // walk.
    EXPECT_EQ(corridor, (std::vector<LevelMapNode*>{e1, At(2)}));
    EXPECT_EQ(names(LevelMapNode::CollectEmptyNodesConnected(corridor)),
              (std::vector<std::string>{"L01", "L02"}));
    // Seen through the corridor, the node itself is one step away unless it counts as processed.
    auto levels = l01->GetConnectedLevelSet({});
    // The result is optional, so it has to be checked before it is read.
    ASSERT_TRUE(levels.has_value());
    EXPECT_EQ(names(*levels), (std::vector<std::string>{"L01", "L02"}));
    EXPECT_EQ(names(*l01->GetConnectedLevelSet({l01})), (std::vector<std::string>{"L02"}));
    EXPECT_FALSE(Named("F")->connectedNodes.empty());
    // The waypoint e4 touches D, E and F. E counts as processed and drops out, while D stays
    // because it was not passed in itself.
    EXPECT_EQ(names(*Named("D")->GetConnectedLevelSet({Named("E")})), (std::vector<std::string>{"D", "F"}));
}

TEST_F(LevelMapNodeTest, ARingOfWaypointsEndsTheWalkWithOneError) {
    // e1 - e2 - e3 - e1, entered from L01 through e1's links.
    LevelMapLayout layout =
        Layout({Level("L01", {0, 0}, {"e1"}), Waypoint("e1", {0, -10}, {"e3", "e2"}),
                Waypoint("e2", {10, -20}, {"e1", "e3"}), Waypoint("e3", {-10, -20}, {"e2", "e1"})});
    ExpectError("form a ring");
    Open(layout);
    // The map names the ring by its first node's id once, before any walk.
    const std::vector<std::string> errors = Messages(LogLevel::Error);
    // Exactly one error for the opened map, although three waypoints belong to the ring.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Level map \"Map "), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("from \"e1\" form a ring"), std::string::npos) << errors[0];
    // Entered from e3, e1 walks e2, e3, e1, ... round the ring; each walk stops without a word.
    EXPECT_EQ(At(1)->GetNextNodeExcept(At(3)), nullptr);
    // From e2 without e1 the walk goes to e3, then e1, then e2 again and meets no level, so null
    // is the only answer it can give.
    EXPECT_EQ(At(2)->GetNextNodeExcept(At(1)), nullptr);
    EXPECT_EQ(CountLogs("form a ring", LogLevel::Error), 1);
}

TEST_F(LevelMapNodeTest, AuthoringOperationsNameTheNodeAndPlaceItsLine) {
    OpenSmallMap();
    LevelMapNode* node = Named("L02");
    EXPECT_EQ(node->mainLabel->text, "L02");
    node->levelName = "L09";
    // Carries the new level name over to both the object's name and the label's text.
    node->OnMainLabelChanged();
    EXPECT_EQ(node->gameObject()->name, "L09");
    EXPECT_EQ(node->mainLabel->text, "L09");
    node->SetEmptyNode();
    EXPECT_TRUE(node->isEmpty);
    EXPECT_EQ(node->gameObject()->name, "");
    EXPECT_FALSE(node->visual->activeSelf());
    EXPECT_TRUE(node->emptyNode->activeSelf());

    LevelMapLine* line = Named("B01")->connectedLine.Get();
    // Kept to show that placing a line stretches its length, size.x, and leaves its thickness
    // alone.
    const float height = line->mainSpriteRenderer->size.y;
    // The sprite is centred between the two ends, at y = -5, and is 10 long. Straight down is -90
    // degrees, which the Euler angles give as 270.
    line->SetPosition({0, 0, 0}, {0, -10, 0});
    Transform* place = line->mainSpriteRenderer->transform();
    EXPECT_NEAR(place->position().y, -5, 1e-4);
    EXPECT_NEAR(place->rotation().eulerAngles().z, 270, 1e-3);
    EXPECT_NEAR(line->mainSpriteRenderer->size.x, 10, 1e-4);
    EXPECT_EQ(line->mainSpriteRenderer->size.y, height);
    // Up and to the left by equal parts is 135 degrees, so the signs of both parts count; a plain
    // ratio of y to x would give -45.
    line->SetPosition({0, 0, 0}, {-3, 3, 0});
    EXPECT_NEAR(place->rotation().eulerAngles().z, 135, 1e-3);
}

} // namespace
