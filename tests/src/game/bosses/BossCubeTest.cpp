// The cube fight in-process, on the fixed 1/64 s clock: the cube from its template under a spawn node
// at (0, 8), held still (hover speed 0) unless a case moves it, with bare Player-tagged bodies or
// code-built toasts in its boxes (body at (0, 8): down box y −0.5..6.5, left box x −6.5..−1.5).

#include "game/bosses/BossCube.h"
#include "game/bosses/BossCubeTemplate.h"
#include "game/bosses/BossCubeToaster.h"
#include "game/gadgets/GadgetTemplates.h"
#include "game/gadgets/MovingMotion.h"
#include "game/gadgets/ToastSlotButton.h"
#include "game/gadgets/toasters/ToastSlotButtonUnit.h"
#include "game/services/SlowMotion.h"

#include "../gadgets/GadgetTestSupport.h"
#include "Drumel.Common/GameEvent.h"
#include "Drumel.Common/GameLauncher.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "support/LevelPlay.h"
#include "support/PlatformerLevel.h"

#include <string>
#include <vector>

using namespace engine;
using namespace gadget_testing;

namespace {

// Drives the boss cube through its fight frame by frame and reads its public fields, the
// dispatched events and the play trace to see what it did. The fixture gives each test one cube
// under a spawn node, and MakeCube adds another where a test needs a fresh phase or position.
// PlayerBody supplies a collider that the cube can detect without any character logic, while Push
// steers a real toast. The tests go through attack counting, phases, damage, the toaster, target
// choice, carrying speed and the reload after a death.
GameObject* PlayerBody(const char* name, Vector2 at) {
    GameObject* body = GameObject::Create(name);
    body->tag = "Player";
    body->SetLayer(PhysicsLayers::Player);
    body->AddComponent<phys2d::BoxCollider2D>()->SetSize({0.6f, 0.6f});
    body->transform()->SetPosition({at.x, at.y, 0});
    return body;
}

// The template must be registered before this runs, since the copy is made from what
// Template::Load finds under its path. Zeroing normalMoveSpeed keeps the cube from drifting after
// a target, so a test can aim at its boxes with fixed coordinates; the motion test sets a speed
// again.
BossCube* MakeCube(Transform* parent) {
    GameObject* copy = Instantiate(*Template::Load(BossCubeTemplate::kPath), parent);
    BossCube* cube = copy->GetComponentInChildren<BossCube>();
    cube->normalMoveSpeed = 0;
    return cube;
}

// Sets the toast's speed after the characters' pass and before the cube looks at it, every frame.
class Push : public Behaviour {
public:
    static constexpr int ExecutionOrder = -10;
    Vector2 force;
    void Update() override {
        // Without a ToastController on the same object this does nothing, so the component only
        // makes sense on a toast.
        if (auto* controller = GetComponent<ToastController>())
            controller->SetForce(force);
    }
};

class BossCubeTest : public engine::testing::LevelPlayTest {
protected:
    // The order matters: the template is registered before MakeCube loads it, and the trace is
    // opened before the cube exists so that its opening "boss cube phase 0" line is recorded. The
    // last step lets the cube run one frame before a test touches it.
    void SetUp() override {
        LevelPlayTest::SetUp();
        BossCubeTemplate::Register();
        PlayTrace::OpenMemory();
        spawn = GameObject::Create("Spawn")->transform();
        spawn->SetPosition({0, 8, 0});
        cube = MakeCube(spawn);
        StepFrames(1);
    }
    void TearDown() override {
        PlayTrace::Close();
        LevelPlayTest::TearDown();
    }
    // Picks the boss lines out of the whole trace and cuts off whatever stands before the word
    // "boss", so tests can compare exact text without the prefix. Lines from every cube alive in
    // the test end up in the same list.
    std::vector<std::string> BossLines() const {
        std::vector<std::string> lines;
        for (const std::string& line : PlayTrace::Lines())
            if (auto at = line.find(" boss "); at != std::string::npos)
                lines.push_back(line.substr(at + 1));
        return lines;
    }

    Transform* spawn = nullptr;
    Ref<BossCube> cube;
};

TEST_F(BossCubeTest, TheDownCountRestartsOnAnAbsenceTheSideCountDoesNot) {
    GameObject* body = PlayerBody("Under", {0, 3});
    // Stops one short of the 40 frames that start the down charge, so the next frame decides
    // between a restart and a charge.
    ASSERT_TRUE(StepUntil([&] { return cube->attackAccumulateFrame == 39; }, 60));
    body->transform()->SetPosition({20, 3, 0});
    StepFrames(1);
    EXPECT_EQ(cube->attackAccumulateFrame, 0) << "one frame away restarts the down count";
    body->transform()->SetPosition({0, 3, 0});
    ASSERT_TRUE(StepUntil([&] { return cube->attackAccumulateFrame == 39; }, 60));
    // At 39 again the cube is still only counting; this shows that the earlier 39 frames were not
    // added to the new ones, which would have made 78.
    EXPECT_TRUE(cube->checkingAttack);
    StepFrames(1);
    EXPECT_FALSE(cube->checkingAttack) << "the 40th frame starts the down charge";

    // Beside the cube in phase 1: one frame seen, three away (kept), one more: the side charge.
    Ref<BossCube> second(MakeCube(GameObject::Create("Spawn 2")->transform()));
    second->transform()->parent()->SetPosition({0, 40, 0});
    StepFrames(1);
    // Set by hand to reach the side attack without a hit, and so without the invincible time that
    // follows one.
    second->attackPhase = 1;
    GameObject* beside = PlayerBody("Beside", {-4, 40});
    ASSERT_TRUE(StepUntil([&] { return second->attackAccumulateFrame == 1; }, 5));
    beside->transform()->SetPosition({-20, 40, 0});
    // Three frames away is more than the side count needs to fire, yet the count must stay at 1:
    // neither reset by the absence nor advanced by it.
    StepFrames(3);
    EXPECT_EQ(second->attackAccumulateFrame, 1);
    EXPECT_TRUE(second->checkingAttack);
    beside->transform()->SetPosition({-4, 40, 0});
    StepFrames(1);
    EXPECT_FALSE(second->checkingAttack) << "the side charge starts at 2 frames";
}

TEST_F(BossCubeTest, ThePhasesGoDownLeftRightAndARightHitInPhaseOneChangesNothing) {
    GameUtil::Run(cube->DamageAsync(Direction::DOWN));
    EXPECT_EQ(cube->attackPhase, 1);
    // Longer than the invincible time after a hit, which must be over before the next hit is
    // tried.
    StepSeconds(2.1);
    EXPECT_FALSE(cube->isInvincible);
    // This hit is accepted and logged but leaves the phase at 1, which is why the expected trace
    // has "hit RIGHT" followed directly by "hit LEFT" with no phase line between them.
    GameUtil::Run(cube->DamageAsync(Direction::RIGHT));
    EXPECT_EQ(cube->attackPhase, 1) << "phase 2 is never entered";
    StepSeconds(2.1);
    GameUtil::Run(cube->DamageAsync(Direction::LEFT));
    EXPECT_EQ(cube->attackPhase, 3);
    StepSeconds(2.1);
    GameUtil::Run(cube->DamageAsync(Direction::RIGHT));
    EXPECT_EQ(cube->attackPhase, 4);
    // Longer than the 2.1 s that ended invincibility after the first hit, so a cube still
    // invincible here is staying that way.
    StepSeconds(3);
    EXPECT_TRUE(cube->isInvincible) << "beaten: still and invincible";
    EXPECT_FALSE(cube->isFollowingPlayer);
    EXPECT_EQ(BossLines(),
              (std::vector<std::string>{"boss cube phase 0", "boss cube hit DOWN", "boss cube phase 1",
                                        "boss cube hit RIGHT", "boss cube hit LEFT", "boss cube phase 3",
                                        "boss cube hit RIGHT", "boss cube phase 4"}));
}

TEST_F(BossCubeTest, OnlyAToastMovingStraightAtTheOpenFaceHurtsIt) {
    engine::testing::MakeBlock("Floor", {0, 5.5f}, {10, 1});
    struct Case {
        const char* name;
        Vector2 force;
        bool shieldOn;
        bool hurts;
    };
    const Case cases[] = {
        {"pressing straight up from below", {0, -1}, false, true},
        {"drifting sideways", {3, -1}, false, false},
        {"the shield up", {0, -1}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<BossCube> boss(MakeCube(GameObject::Create("Spawn")->transform()));
        boss->transform()->parent()->SetPosition({0, 8, 0});
        StepFrames(1);
        // Following and attack checks are switched off so that the cube neither moves nor charges
        // during the four frames, and the toast's contact is all that can change the phase.
        boss->isFollowingPlayer = false;
        boss->checkingAttack = false;
        // Set in both directions, so a case without the shield does not depend on how the template
        // leaves it.
        boss->shieldVisuals[3]->SetActive(c.shieldOn);
        // Counted after the new cube's first frame, so its own "phase 0" line is already included
        // and only a later line makes the list grow. The fixture's cube writes to the same trace,
        // so a harmless case needs silence from both.
        const int64_t before = static_cast<int64_t>(BossLines().size());
        Ref<PlayerToast> toast(MakeToast({0, 6.4f}));
        toast->gameObject()->AddComponent<Push>()->force = c.force;
        StepFrames(4);
        EXPECT_EQ(boss->attackPhase == 1, c.hurts);
        EXPECT_EQ(static_cast<int64_t>(BossLines().size()) > before, c.hurts);
        // Both objects go, and a frame passes, before the next case builds its own toast and boss
        // at the same places.
        Destroy(toast->gameObject());
        Destroy(boss->transform()->parent()->gameObject());
        StepFrames(1);
    }
}

// The toaster as the arena builds it: a Player-tagged block carrying two toast slots side by side.
TEST_F(BossCubeTest, AChargeSmashesTheToasterWhichComesBackFacingTheOtherSideUnlessTheToastWasIn) {
    GadgetTemplates::RegisterAll();
    auto* toaster = GameObject::Create("Toaster Manager")->AddComponent<BossCubeToaster>();
    GameObject* block = PlayerBody("Toaster", {0, 4});
    std::vector<ToastSlotButton*> slots;
    for (int x : {-1, 1}) {
        auto* unit = static_cast<ToastSlotButtonUnit*>(Place(UnitType::ToastSlotButton, GridRect(x, 3)));
        unit->transform()->SetParent(block->transform(), true);
        slots.push_back(unit->slot.Get());
    }
    // Hidden first, so that the active block seen after Spawn is the work of Spawn.
    block->SetActive(false);
    toaster->toasterTF = block->transform();
    cube->toasterManager = toaster;
    toaster->Spawn();
    EXPECT_TRUE(block->activeSelf());
    // A turn of 90 degrees takes the up vector (0, 1) to (-1, 0), which is the x of -1 expected
    // from the slot below.
    EXPECT_NEAR(block->transform()->localEulerAngles().z, 90, 1e-3);
    EXPECT_NEAR(slots[1]->transform()->up().x, -1, 1e-4f) << "facing left, its slots launch left";
    // Fakes one frame of a down charge. With lastAttackPos at y 8 and the cube moved to y 1, the
    // frame sees a path that crosses the block at y 4, although the cube jumps there in one step.
    // Following and attack checks are off so the cube does not act by itself, and the direction
    // goes back to None so later frames are not taken for a charge.
    auto sweep = [&] {
        cube->isFollowingPlayer = false;
        cube->checkingAttack = false;
        cube->transform()->SetPosition({0, 8, 0});
        cube->lastAttackPos = {0, 8, 0};
        cube->attackDirection = Direction::DOWN;
        cube->transform()->SetPosition({0, 1, 0});
        StepFrames(1);
        cube->attackDirection = Direction::None;
    };
    sweep();
    EXPECT_FALSE(block->activeSelf());
    EXPECT_EQ(toaster->spawnDirection, Direction::RIGHT);
    // 0.95 s and then 1.05 s in total bracket the 1 s wait from both sides.
    StepSeconds(0.95);
    EXPECT_FALSE(block->activeSelf());
    StepSeconds(0.1);
    EXPECT_TRUE(block->activeSelf()) << "back after 1 s";
    EXPECT_NEAR(block->transform()->localEulerAngles().z, 270, 1e-3) << "facing the other side";
    // Smashing an empty toaster must not count as a death.
    EXPECT_EQ(EventCount("GameEvent.KillPlayer"), 0);

    // The toast goes into the second slot; the cube learns of it from the slot's event.
    Ref<PlayerToast> toast(MakeToast({8, 0}));
    StepFrames(1);
    // Called directly instead of flying the toast in; the slot then takes the toast as its child
    // and raises the event from which the cube sets toastSlotTF.
    slots[1]->OnToastEnter(toast.Get());
    StepFrames(2);
    ASSERT_TRUE(toast->transform()->IsChildOf(slots[1]->transform()));
    EXPECT_EQ(cube->toastSlotTF.Get(), slots[1]->transform());
    sweep();
    EXPECT_FALSE(block->activeSelf());
    EXPECT_EQ(toast->ConditionState.CurrentState, platformer::CharacterConditions::Dead)
        << "killed in the toaster";
    // The block is deactivated when smashed, and a child would be hidden along with it, so the
    // dead toast has to be detached first to stay visible.
    EXPECT_FALSE(toast->transform()->IsChildOf(block->transform())) << "let out, not hidden with it";
    EXPECT_TRUE(toast->gameObject()->activeInHierarchy());
    EXPECT_EQ(EventCount("GameEvent.KillPlayer"), 1);
    // Twice the 1 s after which an empty toaster returned, yet short of the 2.5 s that a reload
    // after a death takes.
    StepSeconds(2);
    EXPECT_FALSE(block->activeSelf()) << "with the toast in it the toaster does not come back";
}

TEST_F(BossCubeTest, TheChaseTargetIsTheSlotThenTheCarryingCatThenTheToast) {
    PlayerZuri* cat = MakeCat({-3, 0});
    PlayerToast* toast = MakeToast({3, 0});
    cube->zuriTF = cat->transform();
    cube->toastTF = toast->transform();
    EXPECT_EQ(cube->ChaseTarget(), toast->transform());
    // Both characters are present from the start; only this flag moves the choice from the toast
    // to the cat.
    cat->IsAssembled = true;
    EXPECT_EQ(cube->ChaseTarget(), cat->transform());
    Transform* slot = GameObject::Create("Slot")->transform();
    GameUtil::Dispatch(nullptr, GameEvent::ToastEnterSlot, slot->gameObject());
    EXPECT_EQ(cube->ChaseTarget(), slot);
    // Leaving the slot clears it as a target, and the choice falls back to the cat because
    // IsAssembled is still set.
    GameUtil::Dispatch(nullptr, GameEvent::ToastExitSlot);
    EXPECT_EQ(cube->ChaseTarget(), cat->transform());
}

// Characters standing on the cube are carried by the speed its motion reports: measured from each
// frame's new position against the last, and zero once the cube has arrived.
TEST_F(BossCubeTest, ItsMotionReportsTheSpeedOfEachFrameAndZeroWhenStill) {
    MovingMotion* motion = cube->movingMotion.Get();
    ASSERT_TRUE(motion);
    EXPECT_TRUE(motion->placedByOwner);
    StepFrames(1);
    EXPECT_EQ(motion->CurrentSpeed, Vector3()) << "a still cube, not a jump from the origin";
    cube->normalMoveSpeed = 4;
    // The slot lies at the cube's own height, so the motion is purely sideways. One frame at speed
    // 4 covers 4/64 = 0.0625, and dividing that by the frame time gives back the 4 expected in x.
    cube->toastSlotTF = GameObject::Create("Slot")->transform();
    cube->toastSlotTF->SetPosition({6, 8, 0});
    StepFrames(1);
    EXPECT_NEAR(motion->CurrentSpeed.x, 4, 1e-3f);
    EXPECT_NEAR(motion->CurrentSpeed.y, 0, 1e-3f);
    EXPECT_EQ(motion->lastPos, cube->transform()->position());
    // The 6 units take 1.5 s at speed 4, so after 2 s the cube has arrived and stood still for a
    // while.
    StepSeconds(2);
    EXPECT_NEAR(cube->transform()->position().x, 6, 1e-4f);
    EXPECT_EQ(motion->CurrentSpeed, Vector3());
    EXPECT_EQ(motion->lastPos, cube->transform()->position());
}

TEST_F(BossCubeTest, TwoDeathsInOneFrameReloadTheArenaOnceAtFullSpeed) {
    // The scene is registered with a builder, so the reload can run it again and create a new cube
    // and a new SlowMotion.
    RegisterScene("Cube Arena Test", [](Scene&) {
        GameObject::Create("Slow Motion")->AddComponent<SlowMotion>();
        GameObject* node = GameObject::Create("Spawn");
        node->transform()->SetPosition({0, 8, 0});
        MakeCube(node->transform());
    });
    LoadSceneNow("Cube Arena Test", LoadSceneMode::Single);
    StepFrames(1);
    auto loads = [] {
        int count = 0;
        for (const std::string& line : PlayTrace::Lines())
            count += line.find("scene loaded \"Cube Arena Test\"") != std::string::npos;
        return count;
    };
    // The first load has already written a line, so reloads are counted as the difference from
    // here.
    const int before = loads();
    // The players die in a hit stop.
    SlowMotion::InFrameSlowMotion = true;
    // The slowed scale and the static flag are set together, as in a hit stop, so the end of the
    // test can show that neither outlives the reload.
    Time::SetTimeScale(SlowMotion::FRAME_SCALE);
    GameUtil::Dispatch(nullptr, GameEvent::KillPlayer);
    GameUtil::Dispatch(nullptr, GameEvent::KillPlayer);
    // 200 frames are 3.125 s of unscaled time, enough for the 2.5 s wait.
    ASSERT_TRUE(StepUntil([&] { return loads() > before; }, 200)) << "2.5 s unscaled";
    EXPECT_FALSE(GameLauncher::InLoadingState);
    // Leaves room for a second reload to show up if the second death had started a wait of its
    // own.
    StepSeconds(3);
    EXPECT_EQ(loads() - before, 1) << "one reload for two deaths";
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(SlowMotion::InFrameSlowMotion);
}

} // namespace
