// The jellyfish fight in-process, on the fixed 1/64 s clock: the boss from its template under a
// spawn node at (0, 8), code-built cat and toast bodies placed into its boxes, the trace's boss lines
// kept in memory. The boxes (body at y 8): attack-down range x ±1.5, y −1..7; top check y 5.7..10.3;
// down check y 5.9..7.3.

#include "game/bosses/BossJellyFish.h"
#include "game/bosses/BossJellyFishTemplate.h"

#include "../gadgets/GadgetTestSupport.h"
#include "Drumel.Common/GameEvent.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "game/characters/ZuriInputManager.h"
#include "game/services/SlowMotion.h"
#include "support/LevelPlay.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;
using namespace gadget_testing;

namespace {

// Runs the boss from its template on stepped frames and judges it by its state fields, the events
// it sends and its trace lines. Begin puts the boss into a chosen phase without letting it follow
// the player; a test then opens or shuts the top and the core through weaknessUpActive and
// weaknessDownActive, places bodies in its boxes, steps and reads the outcome. SetUp opens the
// in-memory trace before the boss is made, so BossLines and FrameOf can see its lines from the
// start. TearDown closes that trace before the level is taken down.
class BossJellyFishTest : public engine::testing::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        BossJellyFishTemplate::Register();
        PlayTrace::OpenMemory();
        spawn = GameObject::Create("Spawn")->transform();
        spawn->SetPosition({0, 8, 0});
        root = Instantiate(*Template::Load(BossJellyFishTemplate::kPath), spawn);
        boss = root->GetComponentInChildren<BossJellyFish>();
        StepFrames(1);
    }
    void TearDown() override {
        PlayTrace::Close();
        LevelPlayTest::TearDown();
    }

    // Active in the phase, standing still where it was made.
    void Begin(int phase) {
        // The phase goes in before Activate, so the fight starts in it. Following is switched off
        // last, which keeps the body at y 8 and the box numbers at the top valid.
        boss->attackPhase = phase;
        boss->Activate();
        boss->isFollowingPlayer = false;
    }
    // The boss lines of the trace, without their frames.
    std::vector<std::string> BossLines() const {
        std::vector<std::string> lines;
        // The cut falls just after the space in front of "boss", so "12 boss jellyfish phase 1"
        // becomes "boss jellyfish phase 1" and tests can compare lines without knowing the frame.
        for (const std::string& line : PlayTrace::Lines())
            if (auto at = line.find(" boss "); at != std::string::npos)
                lines.push_back(line.substr(at + 1));
        return lines;
    }
    // Gives the frame of the first line holding the text, or -1 when there is none. The number
    // parse stops at the space after the leading frame, so a later repeat of the same text does
    // not change the answer.
    int64_t FrameOf(const std::string& text) const {
        for (const std::string& line : PlayTrace::Lines())
            if (line.find(text) != std::string::npos)
                return std::stoll(line);
        return -1;
    }

    Transform* spawn = nullptr;
    // These Refs turn false once their object is destroyed, which lets a test ask whether the boss
    // is gone without touching a dead pointer.
    Ref<GameObject> root;
    Ref<BossJellyFish> boss;
};

TEST_F(BossJellyFishTest, SecondsUnderTheBossAddUpAcrossAbsencesUntilTheDash) {
    Begin(1);
    // A bare Player-tagged body: any one counts, and nothing moves it but the test.
    GameObject* toast = GameObject::Create("Player Body");
    toast->tag = "Player";
    toast->SetLayer(PhysicsLayers::Player);
    toast->AddComponent<phys2d::BoxCollider2D>()->SetSize({0.6f, 0.6f});
    // y 3 lies inside the attack-down range (−1..7). The later x of 20 is far outside its ±1.5.
    toast->transform()->SetPosition({0, 3, 0});
    // Present 0.6 s, away 1 s (kept), present again: the dash starts when the sum reaches 1 s.
    StepSeconds(0.6);
    const float present = boss->attackAccumulateTime;
    EXPECT_NEAR(present, 0.6, 2.0 / 64);
    toast->transform()->SetPosition({20, 3, 0});
    StepFrames(64);
    // An exact comparison is right here: a frame without a player underneath must leave the sum
    // untouched, not merely close.
    EXPECT_EQ(boss->attackAccumulateTime, present) << "absence resets nothing";
    EXPECT_TRUE(boss->checkingPlayer);
    toast->transform()->SetPosition({0, 3, 0});
    int frames = 0;
    // The sum grows by 1/64 s a frame, so 64 frames underneath make the second. If 38 were counted
    // before the absence, 26 remain, and the check below reads 38/64 + 26/64 = 1.
    ASSERT_TRUE(StepUntil(
        [&] {
            ++frames;
            return !boss->checkingPlayer;
        },
        200));
    // The dash starts in the frame whose second brings the sum to 1 s, and the count restarts.
    EXPECT_NEAR(present + (frames - 1) / 64.0, 1.0, 1.0 / 64);
    EXPECT_GE(present + (frames - 1) / 64.0, 1.0 - 1e-4);
    EXPECT_EQ(boss->attackAccumulateTime, 0);
}

TEST_F(BossJellyFishTest, WhileTheTopIsOpenTheToastUnderneathHitsTheTopNotTheCore) {
    Begin(1);
    // At y 6.5 the toast is inside both the top check (5.7..10.3) and the down check (5.9..7.3).
    // With both open, one UP line and no DOWN line shows that the top is settled first.
    boss->weaknessDownActive = true;
    MakeToast({0, 6.5f});
    StepFrames(1);
    EXPECT_EQ(BossLines(), (std::vector<std::string>{"boss jellyfish phase 1", "boss jellyfish hit UP"}));
    EXPECT_FALSE(boss->injectedToast);
}

TEST_F(BossJellyFishTest, TheCatOnTheCoreDoesNothingTheToastThereIsTakenIn) {
    Begin(1);
    // The top has to be shut, or it would claim whatever stands at y 6.5 before the core is looked
    // at.
    boss->weaknessUpActive = false;
    boss->weaknessDownActive = true;
    PlayerZuri* cat = MakeCat({0, 6.5f});
    StepFrames(3);
    EXPECT_TRUE(boss->weaknessDownActive);
    EXPECT_EQ(FrameOf("hit"), -1);
    // The cat leaves first, so the DOWN hit can come from nothing but the toast.
    MoveTo(cat, {20, 0});
    Ref<PlayerToast> toast(MakeToast({0, 6.5f}));
    StepFrames(1);
    EXPECT_NE(FrameOf("boss jellyfish hit DOWN"), -1);
    EXPECT_EQ(boss->injectedToast.Get(), toast.Get());
    EXPECT_TRUE(boss->isInvincible);
}

TEST_F(BossJellyFishTest, TheDashKillsAlongItsWholePathAndWhoeverStandsInItsStart) {
    struct Case {
        const char* name;
        Vector2 toast;
        float moveTo;
        int kills;
    };
    // A case gives the toast's place and the y the boss jumps to from y 8 within one frame. In the
    // first, the jump from 8 to 1 passes a toast at 4, so the path between the frames has to be
    // tested. In the last, the path has no length and the toast must still be found.
    const Case cases[] = {
        {"between the two frames", {0, 4}, 1, 1},
        {"beside the path", {5, 4}, 1, 0},
        {"already in the box at the start", {0, 8}, 7.5f, 1},
        {"in the box, the body still", {0, 8}, 8, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Begin(1);
        boss->weaknessUpActive = false;
        // With the watch for a player off, no dash of the boss's own starts; the test plays the
        // dash by setting attacking and the last position itself.
        boss->checkingPlayer = false;
        boss->transform()->SetPosition({0, 8, 0});
        boss->lastAttackPos = {0, 8, 0};
        boss->attacking = true;
        Ref<PlayerToast> toast(MakeToast(c.toast));
        // The event count runs on through the cases, so the difference is what belongs to this
        // one.
        const int before = EventCount("GameEvent.KillPlayer");
        boss->transform()->SetPosition({0, c.moveTo, 0});
        StepFrames(1);
        EXPECT_EQ(EventCount("GameEvent.KillPlayer") - before, c.kills);
        // The end of this frame's path is stored as the start of the next one; otherwise a later
        // frame would sweep the same stretch again.
        EXPECT_EQ(boss->lastAttackPos, Vector3(0, c.moveTo, 0));
        boss->attacking = false;
        // The toast may already be gone after a kill. The extra frame, with attacking off, clears
        // the scene before the next case.
        if (toast)
            Destroy(toast->gameObject());
        StepFrames(1);
    }
}

TEST_F(BossJellyFishTest, ATopHitWhileFallenApartEndsTheFightThoughInvincible) {
    Begin(2);
    boss->weaknessUpActive = false;
    boss->weaknessDownActive = true;
    // The boxes move with the body: at y 9 the down check is 6.9..8.3 and the top check 6.7..11.3,
    // so the toast at 7.5 reaches the core and the cat at 9.5 the top.
    boss->transform()->SetPosition({0, 9, 0});
    MakeToast({0, 7.5f});
    StepFrames(1);
    EXPECT_NE(FrameOf("boss jellyfish hit DOWN"), -1);
    EXPECT_TRUE(boss->isInvincible);
    EXPECT_TRUE(boss->weaknessUpActive) << "open at once";
    MakeCat({0, 9.5f});
    StepFrames(1);
    EXPECT_NE(FrameOf("boss jellyfish hit UP"), -1);
    StepSeconds(0.5);
    EXPECT_EQ(boss->attackPhase, 3);
    EXPECT_FALSE(boss->enabled());
    EXPECT_EQ(EventCount("GameEvent.BossEndingStart"), 1);
    const std::vector<std::string> lines = BossLines();
    // The last two lines pin the order: the phase counter reaches 3 before the ending is
    // announced.
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
              (std::vector<std::string>{"boss jellyfish phase 3", "boss jellyfish ending"}));
    StepSeconds(3);
    EXPECT_EQ(EventCount("GameEvent.BossEndingStart"), 1) << "nothing moves, attacks or is hit after";
}

TEST_F(BossJellyFishTest, ADisassembleWithTheToastInsideEjectsItAndShutsTheTopTheWaitGoesOn) {
    ZuriInputManager* keys = input();
    ASSERT_NE(keys, nullptr);
    boss->inputManager = keys;
    Begin(1);
    boss->weaknessUpActive = false;
    boss->weaknessDownActive = true;
    Ref<PlayerToast> toast(MakeToast({0, 6.5f}));
    StepFrames(1);
    ASSERT_EQ(boss->injectedToast.Get(), toast.Get());
    // A second after the toast was taken in, the top is open again, which is the state the
    // disassemble has to undo.
    StepSeconds(1);
    ASSERT_TRUE(boss->isToastInside);
    ASSERT_TRUE(boss->weaknessUpActive);
    // The script names absolute frames: Q goes down in the next frame and up in the one after, and
    // the two steps below cover both.
    const int64_t at = Time::frameCount() + 1;
    ASSERT_TRUE(Script(std::to_string(at) + " key down Q\n" + std::to_string(at + 1) + " key up Q\n"));
    StepFrames(2);
    EXPECT_FALSE(boss->injectedToast);
    EXPECT_FALSE(boss->weaknessUpActive);
    EXPECT_TRUE(boss->isToastInside) << "until the damage sequence clears it";
    EXPECT_TRUE(boss->isInvincible);
    // The ejection does not cut the wait short: about 3.5 s after the toast went in the boss is
    // still invincible, and about 5 s after, it no longer is.
    StepSeconds(2.5);
    EXPECT_TRUE(boss->isInvincible) << "the 4 s are waited out";
    StepSeconds(1.5);
    EXPECT_FALSE(boss->isInvincible);
    EXPECT_FALSE(boss->isToastInside);
}

TEST_F(BossJellyFishTest, InPhaseTwoAPlayerUnderTheBossOutsideItsRangeProvokesNothing) {
    Begin(2);
    boss->weaknessUpActive = false;
    // The attack-down range moves up with the body to y 11..19, so the toast at 15 is underneath.
    // What stops the count is the boss being outside phase3MoveRangeBounds, and 2 s is twice the
    // time a dash needs.
    boss->transform()->SetPosition({0, 20, 0});
    ASSERT_FALSE(boss->phase3MoveRangeBounds.Contains(boss->transform()->position()));
    MakeToast({0, 15});
    StepSeconds(2);
    EXPECT_EQ(boss->attackAccumulateTime, 0);
    EXPECT_TRUE(boss->checkingPlayer);
}

TEST_F(BossJellyFishTest, DestroyingTheBossEndsItsSequencesAndGivesTheToastBack) {
    Begin(1);
    boss->weaknessUpActive = false;
    boss->weaknessDownActive = true;
    Ref<PlayerToast> toast(MakeToast({0, 6.5f}));
    StepFrames(2);
    ASSERT_EQ(boss->injectedToast.Get(), toast.Get());
    // Counted before the boss goes, so a sequence still running during the 8 s below would show up
    // as an extra line.
    const size_t lines = BossLines().size();
    boss->Destroy();
    Destroy(root.Get());
    StepSeconds(8);
    EXPECT_FALSE(boss);
    ASSERT_TRUE(toast) << "the toast is not destroyed with the boss";
    // No parent means the toast is back at the scene's root instead of hanging under the destroyed
    // boss.
    EXPECT_EQ(toast->transform()->parent(), nullptr);
    EXPECT_EQ(BossLines().size(), lines);
}

TEST_F(BossJellyFishTest, PhaseOneFollowsTheTopHitAfterTheHitStopTheShortWaitAndTheRecovery) {
    auto* arbiter = GameObject::Create("Slow Motion")->AddComponent<SlowMotion>();
    (void)arbiter;
    Begin(0);
    MakeCat({0, 9});
    ASSERT_TRUE(StepUntil([&] { return FrameOf("boss jellyfish hit UP") != -1; }, 10));
    const int64_t hit = FrameOf("boss jellyfish hit UP");
    ASSERT_NE(hit, -1);
    // The limit of 400 frames leaves ample room over the expected 155. During the hit stop the
    // scaled clock gains only about 0.002 s, so the short wait is still almost whole when the stop
    // ends.
    ASSERT_TRUE(StepUntil([&] { return boss->attackPhase == 1; }, 400));
    // The hit stop holds the time scale at 1 % for 0.2 s unscaled (13 frames), the 0.198 s wait then
    // needs 13 more frames and ends in the update after, and the recovery takes 2 s (128 frames).
    const int64_t phase1 = FrameOf("boss jellyfish phase 1");
    EXPECT_EQ(phase1 - hit, 13 + 14 + 128);
    EXPECT_TRUE(boss->phase1Paddles->activeSelf());
}

} // namespace
