// The character's loop, pinned by a recording ability: pass order and input handling, time scale 0,
// caching of ability nodes, death hooks on both paths, trigger forwarding; and the gravity ability's
// zones and points.

#include "engine/platformer/Character.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/platformer/CharacterAbility.h"
#include "engine/platformer/CharacterGravity.h"
#include "engine/platformer/GravityPoint.h"
#include "engine/platformer/GravityZone.h"
#include "engine/platformer/Health.h"
#include "engine/platformer/InputManager.h"
#include "support/EngineTest.h"
#include "support/PlatformerLevel.h"

#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::platformer;
using engine::testing::MakeBlock;

namespace {

// One list for all recording abilities, so that it shows their order relative to each other. It
// lives as long as the program and must be cleared before each measurement.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// Writes a line such as "A early" for each hook the character calls. The early pass notes itself
// before it hands on to the base class, so its line precedes whatever the base does; the other
// overrides replace the base behaviour and only record.
class RecordingAbility : public CharacterAbility {
public:
    std::string tag;
    void HandleInput() override { Note("input"); }
    void ProcessAbility() override { Note("main"); }
    void LateProcessAbility() override { Note("late"); }
    void UpdateAnimator() override { Note("animator"); }
    void OnDeath() override { Note("death"); }
    void OnTriggerEnter2D(phys2d::Collider2D& other) override { Note("enter " + other.gameObject()->name); }
    void EarlyProcessAbility() override {
        Note("early");
        CharacterAbility::EarlyProcessAbility();
    }

private:
    void Note(const std::string& what) { Journal().push_back(tag + " " + what); }
};

// Abilities are told apart by tag alone, since they all share one class.
RecordingAbility* Record(GameObject& object, const std::string& tag) {
    auto* ability = object.AddComponent<RecordingAbility>();
    ability->tag = tag;
    return ability;
}

// A character with abilities A and B on its object, C under the node "Abilities" and D under the
// inactive node "Extra".
Template CharacterTemplate(const std::string& playerId) {
    // The id is captured by value, because the template keeps the builder after this function's
    // argument may be gone.
    return Template{"Character", [playerId](GameObject& root) {
                        root.AddComponent<phys2d::BoxCollider2D>();
                        root.AddComponent<phys2d::Rigidbody2D>()->bodyType =
                            phys2d::RigidbodyType2D::Kinematic;
                        // There is no floor in these tests, so gravity is off to keep the
                        // character where it was placed.
                        root.AddComponent<BodyController>()->GravityActive(false);
                        auto* character = root.AddComponent<Character>();
                        character->PlayerID = playerId;
                        root.AddComponent<Health>();
                        Record(root, "A");
                        Record(root, "B");
                        GameObject* abilities = GameObject::Create("Abilities", root.transform());
                        Record(*abilities, "C");
                        GameObject* extra = GameObject::Create("Extra", root.transform());
                        Record(*extra, "D");
                        // The node is switched off after its ability has been added, so D exists
                        // but is left out when the abilities are first cached.
                        extra->SetActive(false);
                        // The order of this list sets the order of the passes: the object's own A
                        // and B run first, then C, then D once it is cached.
                        character->AdditionalAbilityNodes = {abilities, extra};
                    }};
}

class CharacterLoop : public engine::testing::EngineTest {
protected:
    // The input manager is there before any character spawns. A character finds it by id:
    // "Player1" gets it and "Player2" gets none, which lets a test choose with or without input.
    void SetUp() override {
        EngineTest::SetUp();
        Journal().clear();
        GameObject::Create("Input")->AddComponent<InputManager>();
    }
    Character* Spawn(const std::string& playerId = "Player1", Vector3 at = Vector3(0, 0, 0)) {
        GameObject* object = Instantiate(CharacterTemplate(playerId), at, Quaternion::identity());
        return object->GetComponent<Character>();
    }
    // Returns the lines of exactly one frame by clearing the journal first. Lines from spawning or
    // from earlier frames are lost.
    std::vector<std::string> Frame() {
        Journal().clear();
        StepFrames(1);
        return Journal();
    }
};

using Lines = std::vector<std::string>;

TEST_F(CharacterLoop, RunsThePassesInOrderAndInputOnlyWithAnInputManager) {
    Character* cat = Spawn();
    // The first frame lets the character start, cache its abilities and link its input; the frame
    // after it is the one measured.
    StepFrames(1);
    ASSERT_NE(cat->LinkedInputManager.Get(), nullptr);
    // Input follows early processing within each ability, so B's early pass comes after A's input.
    // The main, late and animator passes each go through all the abilities before the next pass
    // begins.
    EXPECT_EQ(Frame(),
              (Lines{"A early", "A input", "B early", "B input", "C early", "C input", "A main", "B main",
                     "C main", "A late", "B late", "C late", "A animator", "B animator", "C animator"}));
    // The first character must be gone, or its lines would mix with those of the second.
    Object::DestroyImmediate(cat->gameObject());

    Character* copy = Spawn("Player2");
    StepFrames(1);
    EXPECT_EQ(copy->LinkedInputManager.Get(), nullptr) << "no input manager of that id";
    EXPECT_EQ(Frame(), (Lines{"A early", "B early", "C early", "A main", "B main", "C main", "A late",
                              "B late", "C late", "A animator", "B animator", "C animator"}));
}

TEST_F(CharacterLoop, TimeScaleZeroRunsNoMainOrLatePass) {
    Spawn("Player2");
    StepFrames(1);
    // The early and animator passes must still run while time stands still. The scale is global,
    // so it is set back at the end.
    Time::SetTimeScale(0);
    EXPECT_EQ(Frame(), (Lines{"A early", "B early", "C early", "A animator", "B animator", "C animator"}));
    Time::SetTimeScale(1);
}

TEST_F(CharacterLoop, InactiveNodesAreSkippedAndRecachingPicksUpAnActivatedNode) {
    Character* cat = Spawn("Player2");
    StepFrames(1);
    GameObject* abilities = cat->transform()->Find("Abilities")->gameObject();
    GameObject* extra = cat->transform()->Find("Extra")->gameObject();

    // Caching keeps C in the list, but whether its node is active is looked at on each frame, so
    // no new caching is needed to leave it out or to bring it back.
    abilities->SetActive(false);
    EXPECT_EQ(Frame(), (Lines{"A early", "B early", "A main", "B main", "A late", "B late", "A animator",
                              "B animator"}))
        << "a cached ability on an inactive node is skipped at once";

    abilities->SetActive(true);
    extra->SetActive(true);
    StepFrames(1);
    // 12 lines are three abilities times four passes, without input.
    EXPECT_EQ(Frame().size(), 12u) << "D was not cached, so it does not run before the next caching";
    // Caching again takes in the node that is now active, and D runs after C, as in the list of
    // nodes.
    cat->CacheAbilities();
    EXPECT_EQ(Frame(), (Lines{"A early", "B early", "C early", "D early", "A main", "B main", "C main",
                              "D main", "A late", "B late", "C late", "D late", "A animator", "B animator",
                              "C animator", "D animator"}));
}

TEST_F(CharacterLoop, DeathHooksRunOncePerDeathOnEitherPath) {
    Character* cat = Spawn("Player2");
    StepFrames(1);
    Journal().clear();
    // The second Kill finds the character already dead and must add no lines.
    cat->GetComponent<Health>()->Kill();
    cat->GetComponent<Health>()->Kill();
    EXPECT_EQ(Journal(), (Lines{"A death", "B death", "C death"}));

    // Back to Normal first, so that the next change to Dead is a real change. This time the state
    // is set directly, without Health, and setting it twice must still give one death.
    cat->ConditionState.ChangeState(CharacterConditions::Normal);
    Journal().clear();
    cat->ConditionState.ChangeState(CharacterConditions::Dead);
    cat->ConditionState.ChangeState(CharacterConditions::Dead);
    EXPECT_EQ(Journal(), (Lines{"A death", "B death", "C death"}));
}

TEST_F(CharacterLoop, TriggerMessagesReachEveryAbilityInOrder) {
    Spawn("Player2");
    StepFrames(1);
    // The zone spans -1.5 to 1.5 in both axes around the character at the origin, so the next
    // frame reports the contact.
    MakeBlock("Zone", {0, 0}, {3, 3})->SetIsTrigger(true);
    Journal().clear();
    StepFrames(1);
    // The same frame also records the ordinary passes, so only the lines with "enter" are kept.
    const Lines all = Journal();
    Lines enters;
    for (const std::string& line : all)
        if (line.find("enter") != std::string::npos)
            enters.push_back(line);
    EXPECT_EQ(enters, (Lines{"A enter Zone", "B enter Zone", "C enter Zone"}));
}

TEST_F(CharacterLoop, FreezeRemembersTheConditionAndFlipTurnsTheModel) {
    Character* cat = Spawn("Player2");
    GameObject* model = GameObject::Create("Model", cat->transform());
    cat->CharacterModel = model;
    StepFrames(1);
    // A condition other than Normal shows that UnFreeze brings back the remembered one and not a
    // fixed default.
    cat->ConditionState.ChangeState(CharacterConditions::ControlledMovement);
    cat->Freeze();
    EXPECT_EQ(cat->ConditionState.CurrentState, CharacterConditions::Frozen);
    EXPECT_FALSE(cat->controller()->GravityActive());
    cat->UnFreeze();
    EXPECT_EQ(cat->ConditionState.CurrentState, CharacterConditions::ControlledMovement);
    // The template turned gravity off, so finding it on here is the work of UnFreeze.
    EXPECT_TRUE(cat->controller()->GravityActive());

    cat->Flip();
    // The facing changes within the call; the model's turn is checked after a frame has run.
    EXPECT_FALSE(cat->IsFacingRight);
    StepFrames(1);
    EXPECT_NEAR(model->transform()->localEulerAngles().y, 180.0f, 1e-3f)
        << "ModelRotationSpeed 0 turns at once";
}

// The gravity ability: records the angle it sees when the transition runs.
class RecordingGravity : public CharacterGravity {
public:
    // Holds one entry for each transition: the gravity angle at the moment of the call, before the
    // base class acts. This shows whether the caller had set the new angle first.
    std::vector<float> transitions;
    void Transition(bool entering, Vector2 direction) override {
        transitions.push_back(GravityAngle);
        CharacterGravity::Transition(entering, direction);
    }
};

class CharacterGravityTest : public engine::testing::EngineTest {
protected:
    // No Health or ability nodes here, and the body's own gravity is off, so the character moves
    // only when a test places it.
    Character* SpawnWithGravity() {
        Template source{"Gravity Character", [](GameObject& root) {
                            root.AddComponent<phys2d::BoxCollider2D>();
                            root.AddComponent<phys2d::Rigidbody2D>()->bodyType =
                                phys2d::RigidbodyType2D::Kinematic;
                            root.AddComponent<BodyController>()->GravityActive(false);
                            root.AddComponent<Character>()->PlayerID = "Player2";
                            root.AddComponent<RecordingGravity>();
                        }};
        return Instantiate(source, Vector3(0, 0, 0), Quaternion::identity())->GetComponent<Character>();
    }
    // Makes a 4 by 4 trigger, which the character can enter without being blocked. The object's
    // turn about z gives the zone its gravity angle.
    static GravityZone* Zone(Vector2 at, float turn) {
        auto* box = MakeBlock("Zone", at, {4, 4}, phys2d::PhysicsLayers::TestBlock);
        box->SetIsTrigger(true);
        box->transform()->SetEulerAngles(Vector3(0, 0, turn));
        return box->gameObject()->AddComponent<GravityZone>();
    }
};

TEST_F(CharacterGravityTest, ZoneAnglesAreSetBeforeTheTransitionAndLeavingRestoresTheDefault) {
    Character* cat = SpawnWithGravity();
    auto* gravity = cat->FindAbility<RecordingGravity>();
    StepFrames(1);
    struct Case {
        float turn;
        float angle;
    };
    // 91 shows that angles are not rounded to quarter turns, and -90 that the sign is kept. 0
    // matches the default angle, yet entering must still count as a transition.
    for (const Case& c : {Case{180, 180}, Case{90, 90}, Case{91, 91}, Case{-90, -90}, Case{0, 0}}) {
        // The zone spans x 18 to 22, clear of the character at 0, so entering and leaving happen
        // only when the test moves it.
        GravityZone* zone = Zone({20, 0}, c.turn);
        gravity->transitions.clear();
        cat->transform()->SetPosition(Vector3(20, 0, 0));
        StepFrames(1);
        EXPECT_EQ(gravity->CurrentGravityZone.Get(), zone);
        ASSERT_EQ(gravity->transitions.size(), 1u) << c.turn;
        EXPECT_FLOAT_EQ(gravity->transitions[0], c.angle) << "the transition reads the new angle";
        EXPECT_FLOAT_EQ(gravity->GravityAngle, c.angle);
        // Euler angles are read back from 0 up to 360, so -90 is expected as -90 + 360 = 270.
        EXPECT_NEAR(cat->transform()->eulerAngles().z, c.angle < 0 ? c.angle + 360 : c.angle, 1e-3f)
            << "turned at once";
        cat->transform()->SetPosition(Vector3(0, 0, 0));
        StepFrames(1);
        EXPECT_EQ(gravity->CurrentGravityZone.Get(), nullptr);
        EXPECT_FLOAT_EQ(gravity->GravityAngle, 0);
        // One transition for entering and one for leaving.
        EXPECT_EQ(gravity->transitions.size(), 2u);
        // Each round puts its zone in the same place, so the old one has to go first.
        Object::DestroyImmediate(zone->gameObject());
    }
}

TEST_F(CharacterGravityTest, AGravityPointInReachTurnsTheCharacterEveryFrame) {
    GameObject* point = GameObject::Create("Point");
    point->AddComponent<GravityPoint>()->DistanceOfEffect = 10;
    point->transform()->SetPosition(Vector3(5, 0, 0));
    Character* cat = SpawnWithGravity();
    auto* gravity = cat->FindAbility<RecordingGravity>();
    StepFrames(1);
    // Angles count from the usual downward pull: 0 is down, 90 right, 180 up and -90 left. The
    // point lies 5 units away, within its reach of 10.
    EXPECT_FLOAT_EQ(gravity->GravityAngle, 90) << "pulled to the right";
    point->transform()->SetPosition(Vector3(0, 5, 0));
    StepFrames(1);
    EXPECT_FLOAT_EQ(gravity->GravityAngle, 180) << "pulled up";
    point->transform()->SetPosition(Vector3(-5, 0, 0));
    StepFrames(1);
    EXPECT_FLOAT_EQ(gravity->GravityAngle, -90);
    EXPECT_TRUE(gravity->transitions.empty()) << "points turn without a transition";
    // At 50 units the point is beyond its reach of 10, and the character keeps the last angle it
    // was given.
    point->transform()->SetPosition(Vector3(50, 0, 0));
    StepFrames(1);
    EXPECT_FALSE(gravity->InGravityPointRange());
    EXPECT_FLOAT_EQ(gravity->GravityAngle, -90) << "out of reach, nothing turns it";
}

// Its collider off over the reset, as a dead or reset character's is: only the zone hears the pair
// end, and the character, back on inside the same zone, must take it again.
TEST_F(CharacterGravityTest, AResetForgetsTheZoneSoThatTheCharacterBackInsideTakesItAgain) {
    Character* cat = SpawnWithGravity();
    auto* gravity = cat->FindAbility<RecordingGravity>();
    // The zone lies over the spawn point, so the character is inside from the start.
    GravityZone* zone = Zone({0, 0}, 180);
    // The abilities start in the first frame's update, after its contact pass.
    StepFrames(2);
    ASSERT_EQ(gravity->CurrentGravityZone.Get(), zone);
    auto* collider = cat->GetComponent<phys2d::Collider2D>();
    collider->SetEnabled(false);
    StepFrames(1);
    EXPECT_EQ(gravity->CurrentGravityZone.Get(), zone) << "the exit went to the zone alone";
    // Drops the entry from the first contact, so that the checks below count only what the reset
    // and the return cause.
    gravity->transitions.clear();
    // Must forget the zone by itself, since the ability was not told of the exit. If it still held
    // the zone, the test could not tell a fresh entry from the old one.
    cat->Reset();
    EXPECT_EQ(gravity->CurrentGravityZone.Get(), nullptr);
    EXPECT_FLOAT_EQ(gravity->GravityAngle, 0);
    EXPECT_NEAR(cat->transform()->eulerAngles().z, 0, 1e-3f) << "upright at once";
    EXPECT_TRUE(gravity->transitions.empty()) << "a reset is no transition";
    collider->SetEnabled(true);
    StepFrames(1);
    EXPECT_EQ(gravity->CurrentGravityZone.Get(), zone);
    EXPECT_FLOAT_EQ(gravity->GravityAngle, 180);
    // Coming back counts as one ordinary entry, with the zone's angle in force again.
    EXPECT_EQ(gravity->transitions.size(), 1u);
}

} // namespace
