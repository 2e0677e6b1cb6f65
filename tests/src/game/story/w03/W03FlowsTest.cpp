// World three's story flows with stand-in paths: the kidnap's path order
// (room 2 before and after path 2 ends, room 3 before and after path 5, flags that only grow, paths
// and names it does not know), its dialogs, the boss face's looks and the boss sequence times; the reborn
// machine's single run and the closing dialog on the first assembly after it.

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/spline/SplineFollower.h"
#include "game/bosses/stove/BossStoveEye.h"
#include "game/gadgets/PositionGate.h"
#include "game/gadgets/gates/FollowPath.h"
#include "game/gadgets/toasters/ToastFloatingSoul.h"
#include "game/story/w03/PfW03BeginGameFlow.h"
#include "game/story/w03/PfW03RebornGameFlow.h"
#include "src/game/gadgets/GadgetTestSupport.h"
#include "support/LevelPlay.h"

#include <string>
#include <vector>

using namespace engine;
using namespace gadget_testing;

namespace {

// The fixtures below read dialogs through this base. It filters the events recorded so far, so one
// comparison covers both the keys and their order.
class W03FlowsTest : public engine::testing::LevelPlayTest {
protected:
    // The keys of the dialogs asked for, in order.
    std::vector<std::string> Dialogs() const {
        std::vector<std::string> keys;
        // The recorded arguments keep the quotes round a string, which is why the tests below
        // expect "\"W03_S02\"" and not the bare key.
        for (const EventRecord& record : events())
            if (record.name == "GameEvent.TriggerDialogByKey")
                keys.push_back(record.args);
        return keys;
    }
};

class KidnapTest : public W03FlowsTest {
protected:
    void SetUp() override {
        W03FlowsTest::SetUp();
        flow = GameObject::Create("W03 Begin")->AddComponent<PfW03BeginGameFlow>();
        for (int i = 0; i < PfW03BeginGameFlow::kPathCount; ++i) {
            GameObject* object = GameObject::Create("Path " + std::to_string(i));
            auto* follower =
                GameObject::Create("Follower", object->transform())->AddComponent<SplineFollower>();
            // The followers start at rest and have no spline here; the tests report the end of a
            // path themselves through End().
            follower->follow = false;
            auto* path = object->AddComponent<FollowPath>();
            path->follower = follower;
            flow->followerPathes[static_cast<size_t>(i)] = path;
        }
        flow->kidnapPlatfromTF = GameObject::Create("Kidnap Platform")->transform();
        flow->kidnapAnchor = GameObject::Create("Anchor", flow->kidnapPlatfromTF.Get())->transform();
        flow->bossTF = GameObject::Create("Boss")->transform();
        flow->bossLowerTF = GameObject::Create("Boss Lower", flow->bossTF.Get())->transform();
        flow->bossLowerTF->SetLocalPosition({0, 3, 0});
        flow->firstGate = GameObject::Create("First Gate")->AddComponent<PositionGate>();
        flow->secondGate = GameObject::Create("Second Gate")->AddComponent<PositionGate>();
        GameObject* faceObject = GameObject::Create("Face", flow->bossTF.Get());
        face = faceObject->AddComponent<BossStoveEye>();
        face->rotationRoot = faceObject->transform();
        face->faceMat = std::make_shared<Material>();
        // Two different numbers let Face() tell the looks apart: 2 while the boss is stunned, 1
        // once it is awake.
        face->activeFace = 1;
        face->stuntFace = 2;
        // A change of face in 0.1 s is over well before the 0.2 s after which the first test reads
        // it.
        face->faceTweenTime = 0.1f;
        flow->bossStoveEye = face;
        toast = MakeToast({0, 0});
        flow->playerToast = toast;
        StepFrames(1);
    }
    bool On(int i) const { return flow->followerPathes[static_cast<size_t>(i)]->State(); }
    // The event carries only the follower, so the flow has to find the path's index by comparing
    // it with its own followers. That is why path i's own follower is sent.
    void End(int i) {
        GameUtil::Dispatch(nullptr, GameEvent::FollowPathEndReached,
                           flow->followerPathes[static_cast<size_t>(i)]->follower.Get());
    }
    // The target is passed as null, so the flow has nothing but the name to go by.
    void Scene(const std::string& name) {
        GameUtil::Dispatch(nullptr, GameEvent::TriggerTargetEvent, name,
                           static_cast<TriggerTarget*>(nullptr));
    }
    // Up to the end of path 2 with the kidnap's own steps.
    void ThroughPath1() {
        // The 1.5 s is the wait before path 0, which the first test places between 1.4 s and 1.6
        // s. The dialog event then starts path 1, and ending that one leaves index 2 as the
        // running path.
        Scene("kidnap begin");
        StepSeconds(1.5);
        End(0);
        GameUtil::Dispatch(nullptr, GameEvent::DialogTriggerEvent, std::string("W03 S02"));
        End(1);
    }

    PfW03BeginGameFlow* flow = nullptr;
    PlayerToast* toast = nullptr;
    BossStoveEye* face = nullptr;
    // Reads the value that has reached the material, so a change still under way shows as a number
    // between the two faces.
    float Face() const { return face->faceMat->GetFloat(face->faceProperty); }
};

TEST_F(KidnapTest, TheKidnapCarriesTheToastAlongTheFirstPathsWithItsDialogs) {
    StepSeconds(0.2);
    EXPECT_NEAR(Face(), 2.0f, 0.05f);
    Scene("kidnap begin");
    // The toast changes parent inside the dispatch itself; no frame has passed since the scene
    // event.
    EXPECT_EQ(toast->transform()->parent(), flow->kidnapAnchor.Get());
    EXPECT_FALSE(On(0));
    // After 1.4 s path 0 is still off and after 1.6 s it is on, which pins the wait from both
    // sides.
    StepSeconds(1.4);
    EXPECT_FALSE(On(0));
    StepSeconds(0.2);
    EXPECT_TRUE(On(0));
    // The chain is now follower, platform, anchor, toast, so whatever moves the follower carries
    // the toast along.
    EXPECT_EQ(flow->kidnapPlatfromTF->parent(), flow->followerPathes[0]->follower->transform());
    EXPECT_EQ(Posts("Play_sfx_boss_move"), 1);
    EXPECT_EQ(Posts("Play_sfx_boss_move_1"), 1);

    End(0);
    // A dialog event of another name, or without its blank, starts nothing.
    GameUtil::Dispatch(nullptr, GameEvent::DialogTriggerEvent, std::string("W03S02"));
    EXPECT_FALSE(On(1));
    GameUtil::Dispatch(nullptr, GameEvent::DialogTriggerEvent, std::string("W03 S02"));
    EXPECT_TRUE(On(1));
    // Running path 1 leaves the first gate alone. Its end sets the gate and starts path 2 in the
    // same dispatch, with no frame between.
    EXPECT_FALSE(flow->firstGate->State());
    End(1);
    EXPECT_TRUE(flow->firstGate->State());
    EXPECT_TRUE(On(2));
    // Comparing the whole list also proves that the misnamed dialog event asked for no dialog of
    // its own.
    EXPECT_EQ(Dialogs(), (std::vector<std::string>{"\"W03_S02_P1\"", "\"W03_S02\""}));
}

// Path 3 needs both path 2's end and the entry to room 2. If the room comes first, the entry is
// remembered for the path's end; if the path comes first, endedPathIndex is 2 when the entry looks
// at it.
TEST_F(KidnapTest, Room2StartsPath3AtPath2sEndOrAtTheEntryWhicheverComesLast) {
    struct Case {
        bool roomBeforeEnd;
    };
    // Both orders run on the same flow object, so each pass has to leave it as it was found.
    for (const Case& c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.roomBeforeEnd ? "room first" : "path first");
        ThroughPath1();
        if (c.roomBeforeEnd) {
            Scene("room 2 enter");
            EXPECT_FALSE(On(3));
            End(2);
        } else {
            End(2);
            // Path 2's flag is not set: its end only records the index.
            EXPECT_FALSE(On(3));
            EXPECT_EQ(flow->endedPathIndex, 2);
            Scene("room 2 enter");
        }
        EXPECT_TRUE(On(3));
        // The flags only grow and the ended index stays, so without this reset the second pass
        // would start with room 2 already entered and path 3 already on.
        for (int i = 0; i < PfW03BeginGameFlow::kPathCount; ++i)
            flow->followerPathes[static_cast<size_t>(i)]->SetState(false);
        flow->allowSwitchPath = {};
        flow->endedPathIndex = -1;
    }
}

TEST_F(KidnapTest, TheBossSequenceWakesTheBossAndSendsItAlongPaths4To6) {
    ThroughPath1();
    Scene("room 2 enter");
    End(2);
    End(3);
    // The sequence is timed in frames from path 3's end, at 64 frames to the second. The tolerance
    // of 0.05 s below is therefore about 3 frames.
    const int64_t start = Time::frameCount();
    // At 0.95 s the toast still hangs on the platform's anchor and at 1.05 s it hangs under the
    // boss, so the hand-over falls at the end of the 1 s drop.
    StepSeconds(0.95);
    EXPECT_EQ(toast->transform()->parent(), flow->kidnapAnchor.Get());
    StepSeconds(0.1);
    EXPECT_EQ(toast->transform()->parent(), flow->bossTF.Get());
    // The hand-over alone does not wake the boss. By 2.05 s its eyes follow the player and the
    // face has gone from 2 to 1, yet path 4 still waits.
    EXPECT_FALSE(face->shouldFollowPlayer);
    StepSeconds(1.0);
    EXPECT_TRUE(face->shouldFollowPlayer);
    EXPECT_NEAR(Face(), 1.0f, 0.05f);
    EXPECT_FALSE(On(4));
    EXPECT_TRUE(StepUntil([&] { return On(4); }, 200));
    // 1 s of the drop, 1 s back, 0.6 s, 1 s.
    EXPECT_NEAR(static_cast<double>(Time::frameCount() - start) / 64.0, 3.6, 0.05);
    EXPECT_EQ(Dialogs().back(), "\"W03_S03\"");

    // Room 3 before path 5 ended: the dialog only.
    Scene("room 3 enter");
    EXPECT_FALSE(On(6));
    EXPECT_FALSE(flow->secondGate->State());
    // Path 4's end sets the second gate and starts path 5 in one dispatch, just as path 1's end
    // does with the first gate and path 2.
    End(4);
    EXPECT_TRUE(flow->secondGate->State());
    EXPECT_TRUE(On(5));
    End(5);
    // Unlike room 2, an early entry to room 3 is not remembered: path 5's end starts nothing, and
    // only a new entry after it turns path 6 on.
    EXPECT_FALSE(On(6));
    Scene("room 3 enter");
    EXPECT_TRUE(On(6));
    // On the last path the boss itself rides on the follower.
    EXPECT_EQ(flow->bossTF->parent(), flow->followerPathes[6]->follower->transform());
    const std::vector<std::string> dialogs = Dialogs();
    // The dialog belongs to the entry and not to the path, so two entries ask for it twice.
    EXPECT_EQ(std::count(dialogs.begin(), dialogs.end(), "\"W03_S04\""), 2);

    // Names and followers it does not know change nothing.
    Scene("room 4 enter");
    GameObject* stranger = GameObject::Create("Stranger");
    GameUtil::Dispatch(nullptr, GameEvent::FollowPathEndReached, stranger->AddComponent<SplineFollower>());
    // The index is still 5, so the unknown follower was not recorded as the end of a path.
    EXPECT_EQ(flow->endedPathIndex, 5);
    Scene("end W03_L01");
    EXPECT_EQ(EventCount("GameEvent.PlayerEnterExitArea"), 1);
    DestroyImmediate(flow->gameObject());
    EXPECT_GE(Posts("Stop_sfx_boss_move"), 2);
}

// Two toasts play different parts here: body is the clone that the machine waits for, and player
// is the one that comes out at the end.
class RebornTest : public W03FlowsTest {
protected:
    void SetUp() override {
        W03FlowsTest::SetUp();
        flow = GameObject::Create("W03 Reborn")->AddComponent<PfW03RebornGameFlow>();
        GameObject* machine = GameObject::Create("Machine");
        // The box is 2 wide and centred on x = 10, so it spans 9 to 11. The toasts start at 0 and
        // -20, both outside, and nothing begins until a test moves one in.
        machine->transform()->SetPosition({10, 0, 0});
        flow->machineRenderer = machine->AddComponent<SkinnedMeshRenderer>();
        auto* box = machine->AddComponent<phys2d::BoxCollider2D>();
        box->SetSize({2, 2});
        box->SetIsTrigger(true);
        flow->checkToastCollider = box;
        flow->toastAnchor = GameObject::Create("Toast Anchor", machine->transform())->transform();
        flow->soulAnchor = GameObject::Create("Soul Anchor", machine->transform())->transform();
        GameObject* soulObject = GameObject::Create("Soul");
        auto* soul = soulObject->AddComponent<ToastFloatingSoul>();
        soul->visualTF = GameObject::Create("Soul Visual", soulObject->transform())->transform();
        flow->floatingSoul = soul;
        body = MakeToast({0, 0});
        flow->cloneToast = body;
        player = MakeToast({-20, 0});
        flow->playerToast = player;
        StepFrames(1);
    }
    PfW03RebornGameFlow* flow = nullptr;
    PlayerToast* body = nullptr;
    PlayerToast* player = nullptr;
};

TEST_F(RebornTest, TheMachineRunsOnceForTheBodyAndTheFirstAssemblyAfterItSendsTheClosingDialog) {
    // The player's own toast in the box does not start it.
    MoveTo(player, {10, 0});
    StepFrames(2);
    EXPECT_TRUE(flow->machineChecking);
    // The player's toast leaves the box again, so that only the body can be what starts the
    // machine later.
    MoveTo(player, {-20, 0});
    // An assembly before the machine has run must not bring the closing dialog; the single key
    // expected at the end of the test proves it.
    GameUtil::Dispatch(nullptr, GameEvent::PlayerAssemble);
    StepFrames(1);

    MoveTo(body, {10, 0.5f});
    StepFrames(2);
    EXPECT_FALSE(flow->machineChecking);
    // Starting the machine ends the check and takes the body under the toast anchor, so both show
    // that the run has begun.
    EXPECT_EQ(body->transform()->parent(), flow->toastAnchor.Get());
    EXPECT_EQ(EventCount("GameEvent.DisableAllCameraBoundsReset"), 1);
    StepSeconds(1.55);
    EXPECT_NEAR(flow->machineRenderer->GetBlendShapeWeight(0), 100.0f, 0.01f);
    // This assembly comes during the run. The flow waits for one only once listenToPlayerAssemble
    // is set, which the next line steps up to.
    GameUtil::Dispatch(nullptr, GameEvent::PlayerAssemble);
    EXPECT_TRUE(StepUntil([&] { return flow->listenToPlayerAssemble; }, 400));
    // At the end of the run the soul and the body are put away, and the player's toast stands free
    // of any parent at the machine's x of 10.
    EXPECT_FALSE(flow->floatingSoul->gameObject()->activeSelf());
    EXPECT_FALSE(body->gameObject()->activeSelf());
    EXPECT_EQ(player->transform()->parent(), nullptr);
    EXPECT_NEAR(player->transform()->position().x, 10.0f, 0.01f);
    // The pulse was paused where it stood.
    const float held = flow->machineRenderer->GetBlendShapeWeight(1);
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(flow->machineRenderer->GetBlendShapeWeight(1), held);

    // The body back in the box: the machine does not run again.
    body->gameObject()->SetActive(true);
    // The run left the body under the toast anchor. It has to be freed first, or the null parent
    // expected below could not show that the machine let it be.
    body->transform()->SetParent(nullptr, true);
    MoveTo(body, {10, 0.5f});
    StepFrames(2);
    EXPECT_EQ(body->transform()->parent(), nullptr);

    // The first assembly uses up the wait and sends the dialog; the second finds nothing waiting,
    // so the list holds one key.
    GameUtil::Dispatch(nullptr, GameEvent::PlayerAssemble);
    GameUtil::Dispatch(nullptr, GameEvent::PlayerAssemble);
    EXPECT_EQ(Dialogs(), std::vector<std::string>{"\"W03_M05\""});
}

TEST_F(RebornTest, OnlyTheBodysPlayerTaggedColliderStartsTheMachineAndOnlyASpeedLauncherIsLaunched) {
    // The body's collider with another tag is not the body the machine waits for.
    body->gameObject()->tag = "Untagged";
    MoveTo(body, {10, 0.5f});
    StepFrames(2);
    EXPECT_TRUE(flow->machineChecking);
    // Only the tag changes while the body already stands in the box, so the machine must start
    // without a fresh entry.
    body->gameObject()->tag = "Player";
    StepFrames(2);
    ASSERT_FALSE(flow->machineChecking);
    ASSERT_TRUE(StepUntil([&] { return flow->listenToPlayerAssemble; }, 400));
    // A toast without the speed-launch ability is only put out at the anchor.
    EXPECT_EQ(EventCount("CharacterEventTypes.Dash"), 0);

    // The shipped toast has the ability: it leaves the machine dashing downwards.
    GameObject::DestroyImmediate(flow->gameObject());
    // The fixture's pointer would otherwise still lead to the destroyed flow.
    flow = nullptr;
    // This flow gets no renderer, soul or soul anchor, and its run must still reach the end
    // without them.
    auto* again = GameObject::Create("W03 Reborn 2")->AddComponent<PfW03RebornGameFlow>();
    GameObject* machine = GameObject::Create("Machine 2");
    // The machine stands at height 2 and serves as its own anchor, so a toast sent downwards from
    // it soon shows a y below 2.
    machine->transform()->SetPosition({30, 2, 0});
    auto* box = machine->AddComponent<phys2d::BoxCollider2D>();
    box->SetSize({2, 2});
    box->SetIsTrigger(true);
    again->checkToastCollider = box;
    again->toastAnchor = machine->transform();
    PlayerToast* launched = SpawnToast({-30, 0.3f, 0});
    again->playerToast = launched;
    PlayerToast* second = MakeToast({0, 0});
    again->cloneToast = second;
    StepFrames(1);
    MoveTo(second, {30, 2});
    ASSERT_TRUE(StepUntil([&] { return again->listenToPlayerAssemble; }, 400));
    // The count covers the whole test. The first run added no dash, so this one comes from the
    // second machine.
    EXPECT_EQ(EventCount("CharacterEventTypes.Dash"), 1);
    StepFrames(2);
    EXPECT_LT(launched->transform()->position().y, 2.0f);
}

} // namespace
