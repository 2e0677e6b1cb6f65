// The game's character base and its body controllers against real colliders: the record's passes
// around the abilities', freeze and disable, kill and respawn, flips, placement, gravity zones by
// position; the controllers' box queries, casts, masks and the cat's collider extension.

#include "game/characters/ZuriCharacter.h"
#include "Drumel.Common/GameEvent.h"
#include "Drumel.Common/GameLauncher.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/events/EventListener.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/platformer/BodyController.h"
#include "engine/platformer/CharacterAbility.h"
#include "engine/platformer/GravityZone.h"
#include "engine/platformer/Health.h"
#include "game/characters/KittyController.h"
#include "game/characters/ToastController.h"
#include "game/characters/ZuriCharacterGravity.h"
#include "support/EngineTest.h"
#include "support/PlatformerLevel.h"

#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::platformer;
using engine::testing::MakeBlock;
using engine::testing::PlatformerLayers;

namespace {

// One list shared by the record and the ability, so that their entries keep the order in which
// they ran. It is static and outlives a test, so SetUp empties it.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// Overrides both passes without calling the base, so the record does nothing here but note that it
// ran. The inherited constructor takes the character that RecordedCharacter hands over.
class RecordingState : public PlayerState {
public:
    using PlayerState::PlayerState;
    void EarlyProcess() override { Journal().push_back("record early"); }
    void LateProcess() override { Journal().push_back("record late"); }
};

// One entry for each of the three ability passes. Its "late" must come after the record's "late",
// which is the interleaving that the first test pins.
class RecordingAbility : public CharacterAbility {
public:
    void EarlyProcessAbility() override { Journal().push_back("ability early"); }
    void ProcessAbility() override { Journal().push_back("ability main"); }
    void LateProcessAbility() override { Journal().push_back("ability late"); }
};

class RecordedCharacter : public ZuriCharacter {
public:
    void Initialization() override {
        // The base initialization goes first, so that the recording state is what stays in
        // _playerState, whatever the base put there.
        ZuriCharacter::Initialization();
        _playerState = std::make_unique<RecordingState>(*this);
    }
};

// Listens for GameEvent::KillPlayer and counts how often it arrives, so a test can tell a state
// change from an event that was really sent.
class KillCounter : public EventListener {
public:
    int kills = 0;
    void OnKill() { ++kills; }

protected:
    const ListenerTable& Listeners() const override {
        // Static, so the table is built on the first call and then shared by all counters.
        static const ListenerTable table{On<&KillCounter::OnKill>("OnKill", {GameEvent::KillPlayer})};
        return table;
    }
};

// A character on a ToastController (or the framework's own controller), a model, an ability node
// with a recording ability and the game's gravity ability.
template <class Controller>
Template CharacterTemplate() {
    return Template{"Zuri", [](GameObject& root) {
                        root.SetLayer(PlatformerLayers::Player);
                        root.AddComponent<phys2d::BoxCollider2D>()->SetSize(Vector2(1, 1));
                        root.AddComponent<phys2d::Rigidbody2D>()->bodyType =
                            phys2d::RigidbodyType2D::Kinematic;
                        auto* body = root.AddComponent<Controller>();
                        // Without gravity the body stays where a test put it through the stepped
                        // frames. The kill test relies on this when it expects exactly (2, 3, 0)
                        // at its end.
                        body->GravityActive(false);
                        body->PlatformMask = LayerMask::Of(PlatformerLayers::Platforms);
                        // Set by hand to the mask just assigned, so that the live and the saved
                        // mask start out equal.
                        body->SavedPlatformMask = body->PlatformMask;
                        body->MovingPlatformMask = LayerMask::Of(PlatformerLayers::MovingPlatforms);
                        GameObject* model = GameObject::Create("Model", root.transform());
                        GameObject* node = GameObject::Create("Abilities", root.transform());
                        node->AddComponent<RecordingAbility>();
                        node->AddComponent<ZuriCharacterGravity>();
                        auto* character = root.AddComponent<RecordedCharacter>();
                        // The model is a child of its own because flips turn it and not the root:
                        // the flip test reads the yaw from the model's local angles.
                        character->CharacterModel = model;
                        // The same node goes into both fields. Freeze and Disable switch
                        // abilityNode off, and with it the recording and gravity abilities, while
                        // the root stays active.
                        character->abilityNode = node;
                        character->AdditionalAbilityNodes = {node};
                        root.AddComponent<Health>();
                    }};
}

class ZuriCharacterTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Journal().clear();
        // The flag is static and Kill sends nothing while it is set. The kill test ends with it
        // true, so it is cleared before and after every test, or later kills would go uncounted.
        GameLauncher::InLoadingState = false;
        // Made before any character is spawned, so that it is there for the first kill.
        counter = GameObject::Create("Counter")->AddComponent<KillCounter>();
    }
    void TearDown() override {
        GameLauncher::InLoadingState = false;
        EngineTest::TearDown();
    }
    // Builds the character at the given place, parents it if asked and gives it one frame. The
    // template argument picks the controller; without one it is the ToastController.
    template <class Controller = ToastController>
    ZuriCharacter* Spawn(Vector3 at = Vector3(0, 0, 0), Transform* parent = nullptr) {
        GameObject* object = Instantiate(CharacterTemplate<Controller>(), at, Quaternion::identity());
        if (parent)
            object->transform()->SetParent(parent);
        // A frame passes before the character is handed out, so tests don't work on it in the
        // frame of its creation. That frame can already write to the journal.
        StepFrames(1);
        return object->GetComponent<ZuriCharacter>();
    }
    KillCounter* counter = nullptr;
};

// Compares the whole journal and not just single entries, so a pass that ran twice, was left out
// or changed places fails as well.
TEST_F(ZuriCharacterTest, TheRecordRunsBeforeTheAbilitiesAndOnlyItsEarlyPassWhileTimeStands) {
    Spawn();
    // Drops what the frame inside Spawn wrote, so that the list below is that of exactly one
    // frame.
    Journal().clear();
    StepFrames(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"record early", "ability early", "ability main",
                                                   "record late", "ability late"}));
    // At scale 0 the main pass and both late passes fall away, leaving two entries of five. Code
    // that must run during a pause therefore belongs in an early pass.
    Time::SetTimeScale(0);
    Journal().clear();
    StepFrames(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"record early", "ability early"}));
    // The scale is set through a static call and not on the character, so it is put back for
    // whatever runs next.
    Time::SetTimeScale(1);
}

TEST_F(ZuriCharacterTest, KillSendsEveryTimeButNotWhileLoadingAndRespawnDoesNotMove) {
    ZuriCharacter* cat = Spawn(Vector3(2, 3, 0));
    cat->Kill();
    // The second kill meets a character that is already Dead and still sends its event, so the
    // count is 2 and not 1.
    cat->Kill();
    EXPECT_EQ(counter->kills, 2);
    EXPECT_EQ(cat->ConditionState.CurrentState, CharacterConditions::Dead);

    // From here the same call must leave the count at 2.
    GameLauncher::InLoadingState = true;
    cat->Kill();
    EXPECT_EQ(counter->kills, 2);

    // Set by hand, so that the check below can see Respawn clear it.
    cat->IsImmutable = true;
    cat->Respawn();
    EXPECT_EQ(cat->ConditionState.CurrentState, CharacterConditions::Normal);
    EXPECT_EQ(cat->MovementState.CurrentState, MovementStates::Idle);
    EXPECT_FALSE(cat->IsImmutable);
    // Respawn resets the states but not the place. A caller that wants the character elsewhere has
    // to move it.
    EXPECT_EQ(cat->transform()->position(), Vector3(2, 3, 0));
}

// Each row gives the direction asked for, the side faced before and whether a turn is expected. UP
// and DOWN never turn the character, and LEFT or RIGHT do so only when it faces the other way.
TEST_F(ZuriCharacterTest, FlipByDirectionTurnsOnlyTowardsTheOtherSideAndAtOnce) {
    struct Case {
        Direction direction;
        bool facingRight;
        bool flips;
    };
    const Case cases[] = {{Direction::UP, true, false},    {Direction::DOWN, false, false},
                          {Direction::RIGHT, true, false}, {Direction::LEFT, false, false},
                          {Direction::LEFT, true, true},   {Direction::RIGHT, false, true}};
    ZuriCharacter* cat = Spawn();
    for (const Case& c : cases) {
        // The row before may have left the character on the wrong side, so it is first brought to
        // the side this row starts from.
        if (cat->IsFacingRight != c.facingRight)
            cat->InstantFlip();
        cat->SetFlipByDirection(c.direction);
        // The side flips exactly when the row says so. For LEFT while facing right, true != true
        // gives false, so the character faces left and the model's yaw is 180.
        EXPECT_EQ(cat->IsFacingRight, c.facingRight != c.flips) << int(c.direction);
        // Read with no frame stepped since the call, which is what shows that the turn is
        // immediate and not spread over frames.
        const float yaw = cat->CharacterModel->transform()->localEulerAngles().y;
        EXPECT_NEAR(yaw, cat->IsFacingRight ? 0.0f : 180.0f, 1e-3f);
    }
}

TEST_F(ZuriCharacterTest, ShowUpPosMovesAndStampsTheFrame) {
    ZuriCharacter* toast = Spawn();
    // Moves the frame count on from the frame of the spawn, so that a stamp left over from then
    // could not pass for the current one.
    StepFrames(3);
    toast->ShowUpPos(Vector3(4, 5, 0));
    EXPECT_EQ(toast->TeleportFrame, Time::frameCount());
    EXPECT_EQ(toast->transform()->position(), Vector3(4, 5, 0));
}

// Freeze and Disable both end in Frozen with the collider and the ability node off. Disable also
// puts the character back under its saved parent, which is why this test needs two parents.
TEST_F(ZuriCharacterTest, FreezeSwitchesColliderAndNodeAndDisableRestoresTheLocalPlacement) {
    GameObject* holder = GameObject::Create("Holder");
    holder->transform()->SetPosition(Vector3(10, 0, 0));
    GameObject* other = GameObject::Create("Other");
    // Not done with Spawn, because the local place must be set and saved before the first frame
    // runs.
    GameObject* object = Instantiate(CharacterTemplate<ToastController>(), holder->transform());
    object->transform()->SetLocalPosition(Vector3(1, 2, 0));
    auto* toast = object->GetComponent<ZuriCharacter>();
    // Notes the parent and the local place, here Holder and (1, 2, 0), for Disable to bring back.
    toast->SaveTransform();
    StepFrames(1);

    toast->Freeze();
    EXPECT_EQ(toast->ConditionState.CurrentState, CharacterConditions::Frozen);
    EXPECT_FALSE(toast->GetComponent<phys2d::Collider2D>()->enabled());
    EXPECT_FALSE(toast->abilityNode->activeSelf());
    toast->UnFreeze();
    EXPECT_TRUE(toast->GetComponent<phys2d::Collider2D>()->enabled());
    EXPECT_TRUE(toast->abilityNode->activeSelf());

    // A different parent and a different place, so that both have to be restored. Checking the
    // local position alone would not show under which parent it holds.
    object->transform()->SetParent(other->transform());
    object->transform()->SetLocalPosition(Vector3(7, 7, 0));
    toast->Disable();
    EXPECT_EQ(toast->ConditionState.CurrentState, CharacterConditions::Frozen);
    EXPECT_FALSE(toast->GetComponent<phys2d::Collider2D>()->enabled());
    EXPECT_FALSE(toast->abilityNode->activeSelf());
    EXPECT_EQ(object->transform()->parent(), holder->transform());
    EXPECT_EQ(object->transform()->localPosition(), Vector3(1, 2, 0));
}

// The framework's BodyController is not one of the game's own controllers, so zuriController()
// answers null. Freeze has to cope with that null and still reach Frozen.
TEST_F(ZuriCharacterTest, FreezingOnAFrameworkControllerSkipsTheDetach) {
    ZuriCharacter* odd = Spawn<BodyController>();
    EXPECT_EQ(odd->zuriController(), nullptr);
    odd->Freeze();
    EXPECT_EQ(odd->ConditionState.CurrentState, CharacterConditions::Frozen);
}

TEST_F(ZuriCharacterTest, GravityZoneByPositionEntersAndOutsideStillTurnsBackToWorldUp) {
    phys2d::BoxCollider2D* zoneBox =
        MakeBlock("Zone", Vector2(10, 0), Vector2(4, 4), PlatformerLayers::TestBlock);
    zoneBox->SetIsTrigger(true);
    // Half a turn makes the zone's up point down, so the resulting gravity angle differs clearly
    // from the 0 that holds outside.
    zoneBox->transform()->SetRotation(Quaternion::Euler(0, 0, 180));
    auto* zone = zoneBox->gameObject()->AddComponent<GravityZone>();
    ZuriCharacter* toast = Spawn();

    // The position asked about is the argument and not the body's own: the character stays at the
    // origin, outside the zone that spans x from 8 to 12.
    EXPECT_TRUE(toast->CheckAndProcessInGZone(Vector3(10, 0, 0)));
    auto* gravity = toast->FindAbility<ZuriCharacterGravity>();
    EXPECT_EQ(gravity->CurrentGravityZone.Get(), zone);
    // Half a turn can be written as 180 or -180, so only the size of the angle is compared.
    EXPECT_NEAR(std::fabs(gravity->GravityAngle), 180.0f, 1e-3f);

    // The answer is false, but the call still has an effect: it clears the current zone and turns
    // gravity back. It is not a plain query.
    EXPECT_FALSE(toast->CheckAndProcessInGZone(Vector3(-10, 0, 0)));
    EXPECT_EQ(gravity->CurrentGravityZone.Get(), nullptr);
    EXPECT_NEAR(gravity->GravityAngle, 0.0f, 1e-3f);
    EXPECT_NEAR(gravity->PreviousGravityAngle, gravity->DefaultGravityAngle, 1e-3f);
}

// Works on bare bodies with no character or abilities, so that the controllers' queries are tested
// alone.
class ZuriControllerTest : public engine::testing::EngineTest {
protected:
    template <class Controller>
    Controller* Body(Vector2 at, float angle = 0) {
        GameObject* object = GameObject::Create("Body");
        object->SetLayer(PlatformerLayers::Player);
        object->transform()->SetPosition(Vector3(at.x, at.y, 0));
        object->transform()->SetRotation(Quaternion::Euler(0, 0, angle));
        // Twice as tall as wide, so that turning the body changes what the box reaches.
        object->AddComponent<phys2d::BoxCollider2D>()->SetSize(Vector2(1, 2));
        object->AddComponent<phys2d::Rigidbody2D>()->bodyType = phys2d::RigidbodyType2D::Kinematic;
        auto* body = object->AddComponent<Controller>();
        body->GravityActive(false);
        // The jelly layer is part of the platform mask from the start, because the jelly pass
        // works by taking exactly these bits out.
        body->PlatformMask =
            LayerMask::Of(PlatformerLayers::Platforms) | LayerMask::Of(PlatformerLayers::JellyBlock);
        body->SavedPlatformMask = body->PlatformMask;
        body->OneWayPlatformMask = LayerMask::Of(PlatformerLayers::OneWayPlatforms);
        body->MovingPlatformMask = LayerMask::Of(PlatformerLayers::MovingPlatforms);
        StepFrames(1);
        return body;
    }
};

TEST_F(ZuriControllerTest, BoxOverlapsUseTheBoundsTurnedWithTheBodyAndCapAtTen) {
    // A thin post 0.8 to the right: inside a 1×2 box lying on its side, outside the upright one.
    MakeBlock("Post", Vector2(0.8f, 0), Vector2(0.1f, 0.1f));
    auto* upright = Body<KittyController>(Vector2(0, 0));
    EXPECT_NEAR(upright->BoxAngle(), 0, 1e-5f);
    EXPECT_FALSE(upright->Overlap(Vector3(0, 0, 0), LayerMask::Of(PlatformerLayers::Platforms)));
    // The post spans x from 0.75 to 0.85. Upright, the box reaches only to 0.5; on its side it
    // reaches to 1. A turn of -90 reads as 90, which gives a centred box the same footprint.
    upright->transform()->SetRotation(Quaternion::Euler(0, 0, -90));
    EXPECT_NEAR(upright->BoxAngle(), 90, 1e-3f);
    EXPECT_TRUE(upright->Overlap(Vector3(0, 0, 0), LayerMask::Of(PlatformerLayers::Platforms)));

    // Eleven blocks in one place are one more than the query reports. The count and the span both
    // stop at 10, so a caller can't tell ten hits from more.
    for (int i = 0; i < 11; ++i)
        MakeBlock("Pile", Vector2(20, 0), Vector2(0.5f, 0.5f));
    int count = 0;
    std::span<phys2d::Collider2D*> results;
    EXPECT_TRUE(upright->ZuriBodyController::Overlap(
        Vector3(20, 0, 0), LayerMask::Of(PlatformerLayers::Platforms), count, results));
    EXPECT_EQ(count, 10);
    EXPECT_EQ(results.size(), 10u);
    // The shrunken box misses what only the border of the full one reaches.
    MakeBlock("Edge", Vector2(40.45f, 0), Vector2(0.05f, 0.05f));
    // Upright again, so the full box around x = 40 reaches 40.5 and covers the block at 40.425 to
    // 40.475. On its side it would reach 41, and shrinking it might not lose the block.
    upright->transform()->SetRotation(Quaternion::identity());
    EXPECT_TRUE(upright->Overlap(Vector3(40, 0, 0), LayerMask::Of(PlatformerLayers::Platforms)));
    EXPECT_FALSE(upright->SmallerBoundOverlap(Vector3(40, 0, 0), LayerMask::Of(PlatformerLayers::Platforms),
                                              count, results, 0.5f));
}

TEST_F(ZuriControllerTest, CastsMeasureTheWholeDisplacementAndAZeroOneHasNoDirection) {
    const auto zero = ZuriBodyController::CastBetween(Vector3(1, 1, 0), Vector3(1, 1, 0));
    EXPECT_EQ(zero.distance, 0);
    EXPECT_EQ(zero.direction, Vector2());
    // Not quite zero, but 5e-6 is too short to be given a direction, so it is treated like no
    // movement.
    const auto tiny = ZuriBodyController::CastBetween(Vector3(0, 0, 0), Vector3(5e-6f, 0, 0));
    EXPECT_EQ(tiny.direction, Vector2());
    // The length counts z as well: the root of 9 + 16 is 5. The direction is divided by that same
    // 5, so its x is 0.6 and, with z left out, the 2D vector is shorter than 1.
    const auto deep = ZuriBodyController::CastBetween(Vector3(0, 0, 0), Vector3(3, 0, 4));
    EXPECT_FLOAT_EQ(deep.distance, 5);
    EXPECT_FLOAT_EQ(deep.direction.x, 0.6f);

    MakeBlock("Wall", Vector2(5, 0), Vector2(1, 4));
    auto* cat = Body<KittyController>(Vector2(0, 0));
    int count = 0;
    std::span<phys2d::RaycastHit2D> hits;
    EXPECT_TRUE(cat->BoxCastAll(Vector3(0, 0, 0), Vector3(6, 0, 0),
                                LayerMask::Of(PlatformerLayers::Platforms), count, hits));
    // The wall's near face is at 4.5 and the box's front is 0.5 ahead of its centre, so the centre
    // travels 4.0 before they touch.
    EXPECT_NEAR(hits[0].distance, 4.0f, 1e-3f);
    // A ray has no width, so it must itself get to 4.5: an end at 4 falls short and one at 4.6
    // hits.
    EXPECT_FALSE(
        cat->RayCast(Vector3(0, 0, 0), Vector3(4, 0, 0), LayerMask::Of(PlatformerLayers::Platforms)));
    EXPECT_TRUE(
        cat->RayCast(Vector3(0, 0, 0), Vector3(4.6f, 0, 0), LayerMask::Of(PlatformerLayers::Platforms)));

    // Placed at y = 10, away from the wall, whose top is at y = 2. The hit therefore shows that
    // casts start from the position passed in and not from the body.
    auto* toast = Body<ToastController>(Vector2(0, 10));
    const phys2d::RaycastHit2D hit = toast->BoxCastPlatform(Vector3(0, 0, 0), Vector3(8, 0, 0));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    EXPECT_FALSE(toast->BoxCast(Vector3(0, 0, 0), Vector3(8, 0, 0), LayerMask::Of(PlatformerLayers::Deadly)));
}

TEST_F(ZuriControllerTest, JellyPassAndTheSavedMask) {
    auto* toast = Body<ToastController>(Vector2(0, 0));
    const LayerMask jelly = LayerMask::Of(PlatformerLayers::JellyBlock);
    const LayerMask full = toast->PlatformMask;
    toast->SetJellyBlockPassEnabled(true);
    // Only the jelly bit goes. Asking for the pass again below must leave the mask as it is and
    // not toggle it back.
    EXPECT_EQ(toast->PlatformMask, full & ~jelly);
    toast->SetJellyBlockPassEnabled(true);
    EXPECT_EQ(toast->PlatformMask, full & ~jelly);
    toast->SetJellyBlockPassEnabled(false);
    // Ending the pass rebuilds the mask from the saved, one-way and moving masks instead of
    // putting back the one from before. Here it comes out wider than full, which held only
    // platforms and jelly.
    EXPECT_EQ(toast->PlatformMask,
              toast->SavedPlatformMask | toast->OneWayPlatformMask | toast->MovingPlatformMask);

    // Only part of the jelly bits present: nothing changes.
    toast->PlatformMask = LayerMask::Of(PlatformerLayers::Platforms);
    toast->SetJellyBlockPassEnabled(true);
    EXPECT_EQ(toast->PlatformMask, LayerMask::Of(PlatformerLayers::Platforms));

    // While collisions are off the mask is answered from the saved one, and once they are on again
    // from the live one.
    toast->CollisionsOff();
    EXPECT_EQ(toast->PlatformMaskSave(), toast->SavedPlatformMask);
    toast->CollisionsOn();
    EXPECT_EQ(toast->PlatformMaskSave(), toast->PlatformMask);

    MakeBlock("Jelly", Vector2(10, 0), Vector2(1, 1), PlatformerLayers::JellyBlock);
    EXPECT_TRUE(toast->CheckInJellyBlock(Vector3(10, 0, 0)));
    // The block ends at 10.5 and the full box would begin at 10.47, an overlap of 0.03. The answer
    // is still false, so a slight touch at the border does not count as being inside.
    EXPECT_FALSE(toast->CheckInJellyBlock(Vector3(10.97f, 0, 0)));
}

TEST_F(ZuriControllerTest, GravityZoneTestSkipsTestBlocksWithoutAZone) {
    // Shares layer, place and size with the zone below but has no GravityZone. The search has to
    // go on past it, whichever of the two colliders is found first.
    MakeBlock("Plain", Vector2(0, 0), Vector2(3, 3), PlatformerLayers::TestBlock)->SetIsTrigger(true);
    phys2d::BoxCollider2D* zoneBox =
        MakeBlock("Zone", Vector2(0, 0), Vector2(3, 3), PlatformerLayers::TestBlock);
    zoneBox->SetIsTrigger(true);
    auto* zone = zoneBox->gameObject()->AddComponent<GravityZone>();
    auto* body = Body<ToastController>(Vector2(20, 0));
    GravityZone* found = nullptr;
    EXPECT_TRUE(body->CheckInGravityZone(Vector3(0, 0, 0), found));
    EXPECT_EQ(found, zone);
    // found still holds the zone from the call before. A miss must set it to null, or a caller
    // would go on using the old zone.
    EXPECT_FALSE(body->CheckInGravityZone(Vector3(20, 0, 0), found));
    EXPECT_EQ(found, nullptr);
}

TEST_F(ZuriControllerTest, ExtendingTheCatsColliderBelowAndAbove) {
    auto* cat = Body<KittyController>(Vector2(0, 0));
    // The box grows by 0.4 while its centre drops by half of that, 0.2, so the upper edge stays
    // where it was.
    cat->ExtentColliderBelow(0.4f);
    auto* box = cat->boxCollider();
    EXPECT_FLOAT_EQ(box->size().x, 1);
    EXPECT_FLOAT_EQ(box->size().y, cat->InitialColliderSize.y + 0.4f);
    EXPECT_FLOAT_EQ(box->offset().y, cat->InitialColliderOffset.y - 0.2f);
    EXPECT_TRUE(cat->State.ColliderResized);
    // Starts again from the initial collider and not from the one just extended: the offset is the
    // initial one plus 0.2. Added to the current offset, the two changes would have cancelled out.
    cat->ExtentColliderAbove(0.4f);
    EXPECT_FLOAT_EQ(box->offset().y, cat->InitialColliderOffset.y + 0.2f);
}

TEST_F(ZuriControllerTest, EveryControllerOverlapsMovingPlatformsAtItsPosition) {
    // Spans y from 0.25 to 0.75, inside the body's -1 to 1. Its layer is in MovingPlatformMask but
    // not in PlatformMask, so it can't be found through the latter.
    MakeBlock("Mover", Vector2(0, 0.5f), Vector2(2, 0.5f), PlatformerLayers::MovingPlatforms);
    auto* cat = Body<KittyController>(Vector2(0, 0));
    int count = 0;
    std::span<phys2d::Collider2D*> results;
    EXPECT_TRUE(cat->OverlapMovingPlatforms(count, results));
    EXPECT_EQ(count, 1);
}

} // namespace
