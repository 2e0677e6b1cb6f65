// The toast's death in a room with a toast-clone check point: the soul passes to the first live
// container in the room, the trail runs from the dead toast to the new one, and the dead toast is
// relaunched from the point as a container, all without a level reset. A reset in mid-sequence ends
// the sequence. The container register and its events' bad arguments.

#include "game/characters/ToastSoul.h"
#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "ToastTestSupport.h"
#include "Vesk.LD.Runtime/model/CameraBounds.h"
#include "Vesk.LD.Runtime/model/ToastPlayerCheckPoint.h"
#include "engine/audio/SoundEngine.h"
#include "engine/core/Time.h"
#include "engine/events/BusObserver.h"
#include "engine/events/EventArgs.h"
#include "game/characters/PlayerToastState.h"
#include "game/characters/ToastSoulRenderer.h"
#include "game/gadgets/CameraBoundsManager.h"
#include "support/EngineTest.h"

#include <string>
#include <vector>

using namespace engine;
using namespace engine::platformer;
using engine::testing::MakeBlock;
using toast_testing::ToastTemplate;

namespace {

// Runs the toast's death and revival in a small hand-built room and checks the outcome through
// three channels: the toasts' own state, the game events seen by an observer, and the sound
// engine's log. SetUp builds the room, the clone point and the soul with its trail; each test then
// adds toasts through the helper, kills one and steps frames until the sequence has played out.
// Frame counts are turned into seconds at 64 frames a second.
class ToastSoulTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Only the type of the key is compared, so every event of KillPlayer's type is recorded,
        // not KillPlayer alone. Each is kept in arrival order as its key, a space and its
        // formatted arguments.
        observer_ = BusObserver::Add([this](EventKey key, const EventArgs& args) {
            if (key.type == EventKey(GameEvent::KillPlayer).type)
                events_.push_back(key.ToString() + " " + BusObserver::FormatArgs(args));
        });
        MakeBlock("Floor", Vector2(0, -0.5f), Vector2(60, 1));
        GameObject* roomObject = GameObject::Create("Room");
        room = roomObject->AddComponent<CameraBounds>();
        auto* box = roomObject->AddComponent<phys2d::BoxCollider2D>();
        // Centred at (0, 8), the box spans x from -20 to 20 and y from -2 to 18. The clone point
        // at x = -10 lies inside; a toast placed at x = 50 lies outside.
        box->SetSize(Vector2(40, 20));
        box->SetIsTrigger(true);
        roomObject->transform()->SetPosition(Vector3(0, 8, 0));
        room->boxCollider2D = box;
        GameObject* pointObject = GameObject::Create("Clone Point");
        pointObject->transform()->SetPosition(Vector3(-10, 2, 0));
        point = pointObject->AddComponent<ToastPlayerCheckPoint>();
        point->PlayerType = PlayerCheckPoint::Type::ToastClone;
        point->visual = GameObject::Create("Visual", pointObject->transform())->transform();
        point->showUpPos = GameObject::Create("Show", pointObject->transform())->transform();
        point->hidePos = GameObject::Create("Hide", pointObject->transform())->transform();
        point->hidePos->SetLocalPosition(Vector3(0, -2, 0));
        room->checkPoints.emplace_back(point);
        rooms = GameObject::Create("Rooms")->AddComponent<CameraBoundsManager>();
        rooms->currentBounds = room;
        GameObject* soulObject = GameObject::Create("Soul");
        GameObject* trailObject = GameObject::Create("Trail", soulObject->transform());
        trail = trailObject->AddComponent<ToastSoulRenderer>();
        soul = soulObject->AddComponent<ToastSoul>();
        soul->soulRenderer = trail;
        soul->cameraBoundsManager = rooms;
    }
    void TearDown() override {
        // The observer's lambda captures this fixture, so it has to be removed before the fixture
        // goes away.
        BusObserver::Remove(observer_);
        EngineTest::TearDown();
    }
    // Creates a toast, runs one frame, and only then sets control and sends the register event.
    // Toasts therefore enter the register in the order a test calls this, which matters where the
    // first match is wanted.
    PlayerToast* Toast(Vector3 at, bool control) {
        auto* toast = Instantiate(ToastTemplate(), at, Quaternion::identity())->GetComponent<PlayerToast>();
        StepFrames(1);
        toast->SetInControl(control);
        GameUtil::Dispatch(toast, GameEvent::ToastContainerRegister, toast);
        return toast;
    }
    std::vector<std::string> Events(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& line : events_)
            if (line.rfind(prefix, 0) == 0)
                out.push_back(line);
        return out;
    }
    // Counts the posts of one sound still in the log, so a test clears the log first to count from
    // a known moment.
    static int Posts(const std::string& name) {
        int count = 0;
        for (const audio::SoundEventRecord& record : audio::SoundEngine::Get().log())
            count += record.operation == "post" && record.name == name;
        return count;
    }

    CameraBounds* room = nullptr;
    ToastPlayerCheckPoint* point = nullptr;
    CameraBoundsManager* rooms = nullptr;
    ToastSoulRenderer* trail = nullptr;
    ToastSoul* soul = nullptr;
    std::vector<std::string> events_;
    int observer_ = -1;
};

TEST_F(ToastSoulTest, TheOnlyToastIsRelaunchedFromTheClonePointStillInControl) {
    PlayerToast* toast = Toast(Vector3(5, 0.5f, 0), true);
    audio::SoundEngine::Get().ClearLog();
    const int64_t death = Time::frameCount();
    toast->Kill();
    EXPECT_EQ(toast->ConditionState.CurrentState, CharacterConditions::Dead);
    EXPECT_TRUE(toast->CouldRevive);
    // The limit of 400 frames is 6.25 s, well beyond the expected 2 s, so a sequence that never
    // relaunches fails here instead of hanging.
    ASSERT_TRUE(StepUntil([&] { return toast->MovementState.CurrentState == MovementStates::Dashing; }, 400));
    // 2 s is 128 frames, and the tolerance of 0.05 s allows about 3 frames either way.
    EXPECT_NEAR(double(Time::frameCount() - death) / 64.0, 2.0, 0.05) << "the death sequence takes about 2 s";
    EXPECT_NEAR(toast->transform()->position().x, -10, 1e-3f);
    // The point is not rotated, so its up is (0, 1) and the launch speed of 100 is all vertical.
    EXPECT_EQ(toast->controller()->Speed(), Vector2(0, 100)) << "along the point's up";
    EXPECT_EQ(Posts("Play_sfx_toast_speed_launch"), 1);
    EXPECT_TRUE(toast->inControl);
    EXPECT_TRUE(Events("GameEvent.KillPlayer").empty());
    EXPECT_TRUE(Events("GameEvent.ToastSoulTransfer").empty());
}

TEST_F(ToastSoulTest, TheSoulPassesToTheFirstLiveContainerInTheRoomAndTheDeadToastComesBackAsOne) {
    // The first two toasts are decoys registered ahead of the live ones: one stands outside the
    // room's box, the other is inside but flagged as a dead body. The search must pass over both.
    PlayerToast* outside = Toast(Vector3(50, 0.5f, 0), false);
    PlayerToast* deadBody = Toast(Vector3(2, 0.5f, 0), false);
    deadBody->isDeadBody = true;
    PlayerToast* first = Toast(Vector3(8, 0.5f, 0), false);
    PlayerToast* second = Toast(Vector3(12, 0.5f, 0), false);
    PlayerToast* dying = Toast(Vector3(5, 0.5f, 0), true);
    EXPECT_EQ(soul->FindNewContainer(dying), first);
    (void)outside;
    (void)second;

    // Creating the toasts has already recorded register events; clearing leaves only what the kill
    // sends.
    events_.clear();
    dying->Kill();
    const std::vector<std::string> transfer = Events("GameEvent.Zuri");
    ASSERT_EQ(transfer.size(), 1u);
    const std::vector<std::string> souls = Events("GameEvent.ToastSoulTransfer");
    ASSERT_EQ(souls.size(), 1u);
    // Both lists were asserted to hold one line, so indexing is valid, and comparing positions in
    // events_ gives the order of sending.
    EXPECT_LT(std::find(events_.begin(), events_.end(), transfer[0]),
              std::find(events_.begin(), events_.end(), souls[0]))
        << "10 before 11";
    EXPECT_TRUE(first->inControl) << "in the same frame";
    EXPECT_FALSE(first->IsImmutable);
    EXPECT_TRUE(first->FlipJumpAbility()->AbilityPermitted);
    EXPECT_TRUE(first->FlipJumpAbilityPreview()->lineVisible());
    EXPECT_TRUE(trail->rendererEnabled());
    // Point 0 is the new container and point 2 the dead toast. This is checked before any frame is
    // stepped, while the dead toast is still where it died.
    EXPECT_EQ(trail->splinePoints()[0], first->transform()->position());
    EXPECT_EQ(trail->splinePoints()[2], dying->transform()->position());
    int frames = 0;
    while (trail->rendererEnabled() && frames < 100) {
        StepFrames(1);
        ++frames;
    }
    // 0.4 s is 25.6 frames, so 24 to 27 pass. The cap of 100 in the loop ends it if the trail
    // never switches off.
    EXPECT_NEAR(frames, 0.4 * 64, 2) << "held 0.2 s, then a 0.2 s shrink";
    EXPECT_NEAR(trail->widthScale(), 0.3f, 1e-4f);

    ASSERT_TRUE(StepUntil([&] { return dying->MovementState.CurrentState == MovementStates::Dashing; }, 400));
    // Unlike a lone toast, which keeps control through its relaunch, this one returns as a
    // container: control and the flip jump stay with the toast that received the soul.
    EXPECT_FALSE(dying->inControl);
    EXPECT_TRUE(dying->IsImmutable);
    EXPECT_FALSE(dying->FlipJumpAbility()->AbilityPermitted);
    EXPECT_TRUE(Events("GameEvent.KillPlayer").empty());
}

TEST_F(ToastSoulTest, AResetInMidSequenceLeavesTheToastWhereTheResetPutIt) {
    PlayerToast* toast = Toast(Vector3(5, 0.5f, 0), true);
    toast->Kill();
    // 40 frames is about 0.6 s, inside the 2 s sequence. The 200 frames stepped after the respawn
    // run past the moment the relaunch would have come, so a leftover step would show as a dash or
    // a jump to x = -10.
    StepFrames(40);
    toast->Reset();
    toast->Disable();
    toast->Respawn();
    const Vector3 placed = toast->transform()->position();
    StepFrames(200);
    EXPECT_NE(toast->MovementState.CurrentState, MovementStates::Dashing);
    EXPECT_NEAR(toast->transform()->position().x, placed.x, 1e-3f);
    EXPECT_TRUE(toast->inControl);
}

TEST_F(ToastSoulTest, WithoutAClonePointItIsTheOrdinaryDeath) {
    room->checkPoints.clear();
    PlayerToast* toast = Toast(Vector3(5, 0.5f, 0), true);
    toast->Kill();
    // The second kill hits a toast that is already dead and must not send KillPlayer again.
    toast->Kill();
    EXPECT_EQ(Events("GameEvent.KillPlayer").size(), 1u);
    EXPECT_FALSE(toast->CouldRevive);
}

TEST_F(ToastSoulTest, TheRegisterKeepsOneEntryAndRefusesEventsWithoutToasts) {
    PlayerToast* toast = Toast(Vector3(5, 0.5f, 0), false);
    // The helper has already registered this toast, so this is a duplicate and the count must stay
    // at 1.
    GameUtil::Dispatch(toast, GameEvent::ToastContainerRegister, toast);
    EXPECT_EQ(soul->toastContainers.size(), 1u);
    GameUtil::Dispatch(toast, GameEvent::ToastContainerRegister);
    GameUtil::Dispatch(toast, GameEvent::ToastContainerUnregister);
    EXPECT_EQ(soul->toastContainers.size(), 1u);
    // Drops anything logged by the register events above, so the count covers the transfer without
    // arguments alone.
    ClearLogs();
    GameUtil::Dispatch(toast, GameEvent::ToastSoulTransfer);
    EXPECT_EQ(CountLogs("soul transfer", LogLevel::Warning), 1);
    EXPECT_FALSE(trail->rendererEnabled());
    PlayerToast* other = Toast(Vector3(9, 0.5f, 0), false);
    GameUtil::Dispatch(toast, GameEvent::ToastSoulTransfer, toast, other,
                       static_cast<Object*>(other->gameObject()));
    EXPECT_TRUE(trail->rendererEnabled()) << "a third argument is handled alike";
    GameUtil::Dispatch(toast, GameEvent::ToastContainerUnregister, toast);
    // Unregistering removes only the toast named in the event; the other one moves up to index 0.
    EXPECT_EQ(soul->toastContainers.size(), 1u);
    EXPECT_EQ(soul->toastContainers[0].Get(), other);
}

} // namespace
