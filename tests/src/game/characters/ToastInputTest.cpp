// The toast's jump buttons through the game's input: which of two held buttons wins, the direction
// buttons only on the ground, mirrored play, flipped gravity and the buffer that lets a press made
// just before a landing jump on it.

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/platformer/GravityZone.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerToastState.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriCharacterGravity.h"
#include "game/characters/abilities/ToastCharacterFlipJump.h"
#include "game/services/VeInputManager.h"
#include "support/LevelPlay.h"
#include "support/PlatformerLevel.h"

#include <string>

using namespace engine;
using engine::testing::MakeBlock;
using engine::testing::PlatformerLayers;

namespace {

constexpr float kToastHalf = 0.3f;

class ToastInputTest : public engine::testing::LevelPlayTest {
protected:
    // The toast in control on a floor whose top is y = 0; the cat far off.
    void Toast(Vector3 at = Vector3(0, kToastHalf, 0)) {
        MakeBlock("Floor", Vector2(0, -0.5f), Vector2(80, 1));
        input();
        cat = SpawnCat(Vector3(-30, 0.45f, 0));
        toast = SpawnToast(at);
        cat->playerToast = toast;
        StepFrames(1);
        toast->SetInControl(true);
        cat->InitAssembleState(0);
        StepUntil([&] { return toast->controller()->State.IsGrounded(); }, 120);
        StepFrames(2);
    }
    // Presses the keys (space-separated) together on the next frame and lets go two frames later;
    // answers the toast's world speed in the frame it jumped, or (0, 0) when it did not jump.
    Vector2 Tap(const std::string& keys, int frames = 20) {
        const int64_t now = Time::frameCount();
        std::string downs, ups;
        size_t from = 0;
        while (from < keys.size()) {
            const size_t to = std::min(keys.find(' ', from), keys.size());
            const std::string key = keys.substr(from, to - from);
            downs += std::to_string(now + 1) + " key down " + key + "\n";
            ups += std::to_string(now + 3) + " key up " + key + "\n";
            from = to + 1;
        }
        const std::string script = downs + ups;
        EXPECT_TRUE(Script(script));
        for (int i = 0; i < frames; ++i) {
            StepFrames(1);
            if (toast->ToastState()->JumpHappenedThisFrame)
                return toast->controller()->WorldSpeed();
        }
        return Vector2();
    }
    float X() const { return toast->transform()->position().x; }

    PlayerZuri* cat = nullptr;
    PlayerToast* toast = nullptr;
};

TEST_F(ToastInputTest, LeftWinsOverRightAndRightOverThePlainJump) {
    struct Case {
        const char* keys;
        float sign;
    };
    for (const Case& c : {Case{"U O", -1}, Case{"O K", 1}, Case{"K U", -1}}) {
        SCOPED_TRACE(c.keys);
        Toast();
        const Vector2 speed = Tap(c.keys);
        EXPECT_NEAR(speed.x, 10 * c.sign, 1e-3);
        GameObject::DestroyImmediate(toast->gameObject());
        GameObject::DestroyImmediate(cat->gameObject());
    }
}

TEST_F(ToastInputTest, TheDirectionButtonsTurnTheToastOnlyOnTheGround) {
    Toast();
    ASSERT_TRUE(toast->IsFacingRight);
    EXPECT_EQ(Tap("J", 4), Vector2()) << "a direction button does not jump";
    EXPECT_FALSE(toast->IsFacingRight) << "turned on the ground";
    const Vector2 speed = Tap("L", 4);
    EXPECT_TRUE(toast->IsFacingRight);
    EXPECT_EQ(speed, Vector2());
    // In the air (after a plain jump) the direction buttons do nothing.
    ASSERT_GT(Tap("K").y, 0);
    StepFrames(3);
    Tap("J", 4);
    EXPECT_TRUE(toast->IsFacingRight) << "in the air";
}

TEST_F(ToastInputTest, MirroredPlaySendsToastJumpRightToTheWorldsLeft) {
    Toast();
    VeInputManager::SetMovementXFlipped(true);
    const Vector2 mirrored = Tap("O");
    VeInputManager::SetMovementXFlipped(false);
    EXPECT_NEAR(mirrored.x, -10, 1e-3);
}

TEST_F(ToastInputTest, UnderFlippedGravityToastJumpRightStillGoesToTheScreensRight) {
    MakeBlock("Ceiling", Vector2(0, 6.5f), Vector2(80, 1));
    phys2d::BoxCollider2D* box =
        MakeBlock("Zone", Vector2(0, 3), Vector2(40, 6), PlatformerLayers::TestBlock);
    box->SetIsTrigger(true);
    box->transform()->SetEulerAngles(Vector3(0, 0, 180));
    box->gameObject()->AddComponent<platformer::GravityZone>();
    Toast(Vector3(0, 3, 0));
    ASSERT_TRUE(toast->characterGravity()->IsFlipped);
    ASSERT_TRUE(toast->controller()->State.IsGrounded()) << "on the ceiling";
    const float before = X();
    const Vector2 speed = Tap("O");
    StepFrames(10);
    EXPECT_NEAR(std::fabs(speed.x), 10, 1e-3);
    EXPECT_GT(X(), before + 1) << "right on the screen";
}

TEST_F(ToastInputTest, WithABufferAJumpPressedJustBeforeTheWallHappensWhenItHits) {
    struct Case {
        const char* name;
        float buffer;
        bool jumps;
    };
    for (const Case& c : {Case{"buffer 0.1 s", 0.1f, true}, Case{"no buffer", 0, false}}) {
        SCOPED_TRACE(c.name);
        Toast();
        MakeBlock("Wall", Vector2(-6.5f, 5), Vector2(1, 10));
        toast->FlipJumpAbility()->InputBufferDuration = c.buffer;
        // Off to the left (U), into the wall; K tapped a few frames before the slap.
        ASSERT_NE(Tap("U", 4).x, 0);
        bool hit = false;
        int64_t hitFrame = 0;
        const float wallFace = -6;
        for (int i = 0; i < 80 && !hit; ++i) {
            const float left = X() - kToastHalf;
            if (!hitFrame && left - wallFace < 3 * 10.0f / 64) {
                hitFrame = Time::frameCount();
                ASSERT_TRUE(Script(std::to_string(hitFrame + 1) + " key down K\n" +
                                   std::to_string(hitFrame + 2) + " key up K\n"));
            }
            StepFrames(1);
            hit = toast->ToastState()->HitObstacleThisFrame;
        }
        ASSERT_TRUE(hit);
        bool jumped = toast->ToastState()->JumpHappenedThisFrame;
        StepFrames(1);
        jumped = jumped || toast->ToastState()->JumpHappenedThisFrame;
        EXPECT_EQ(jumped, c.jumps);
        GameObject::DestroyImmediate(toast->gameObject());
        GameObject::DestroyImmediate(cat->gameObject());
    }
}

} // namespace
