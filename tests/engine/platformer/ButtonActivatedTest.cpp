// The button-activated zone against real contacts: it counts distinct objects, so it activates when
// the first enters and exits when the last leaves; a body with two colliders counts once; checks on
// stay catch a body that became countable inside; a reset forgets everything silently.

#include "engine/platformer/ButtonActivated.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "support/EngineTest.h"

#include <string>
#include <vector>

using namespace engine;
using namespace engine::platformer;

namespace {

// Counts every object until a tag is wanted, then only those carrying it. The tag is read at each
// call, so changing it on a body inside can change the answer later.
class TaggedZone : public ButtonActivated {
public:
    std::string wanted;
    bool CanCount(phys2d::Collider2D& other) override {
        return wanted.empty() || other.gameObject()->CompareTag(wanted);
    }
};

class ButtonActivatedTest : public engine::testing::EngineTest {
protected:
    // The zone's callbacks append here, so comparing the whole list also catches a repeated or
    // misplaced event.
    std::vector<std::string> events;

    TaggedZone* MakeZone() {
        GameObject* object = GameObject::Create("Zone");
        auto* box = object->AddComponent<phys2d::BoxCollider2D>();
        box->SetSize({2, 2});
        box->SetIsTrigger(true);
        auto* zone = object->AddComponent<TaggedZone>();
        zone->OnActivation = [this] { events.push_back("on"); };
        zone->OnExit = [this] { events.push_back("off"); };
        return zone;
    }
    GameObject* MakeBody(const char* name, Vector2 at) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetPosition(Vector3(at.x, at.y, 0));
        object->AddComponent<phys2d::BoxCollider2D>()->SetSize({0.5f, 0.5f});
        // Kinematic, so gravity does not pull the body out of the zone and only MoveTo changes its
        // place.
        object->AddComponent<phys2d::Rigidbody2D>()->bodyType = phys2d::RigidbodyType2D::Kinematic;
        return object;
    }
    // Only the transform is set; the tests step a frame afterwards before they expect the zone to
    // notice.
    static void MoveTo(GameObject* object, Vector2 at) {
        object->transform()->SetPosition(Vector3(at.x, at.y, 0));
    }
};

TEST_F(ButtonActivatedTest, ActivatesOnTheFirstBodyAndExitsWithTheLast) {
    TaggedZone* zone = MakeZone();
    // The zone spans −1 to 1 on both axes, so both bodies start well outside.
    GameObject* a = MakeBody("A", {5, 0});
    GameObject* b = MakeBody("B", {-5, 0});
    StepFrames(1);
    MoveTo(a, {0, 0});
    StepFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"on"}));
    MoveTo(b, {0.5f, 0});
    StepFrames(1);
    EXPECT_EQ(zone->StayingCount(), 2);
    MoveTo(a, {5, 0});
    StepFrames(1);
    // B is still inside, so A's leaving must not switch the zone off.
    EXPECT_EQ(events, (std::vector<std::string>{"on"}));
    MoveTo(b, {-5, 0});
    StepFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"on", "off"}));
    EXPECT_TRUE(zone->EnteredColliders.empty());
}

TEST_F(ButtonActivatedTest, ABodyWithTwoCollidersCountsOnce) {
    MakeZone();
    GameObject* body = MakeBody("Body", {5, 0});
    auto* second = body->AddComponent<phys2d::BoxCollider2D>();
    second->SetSize({0.2f, 0.2f});
    second->SetOffset({0.3f, 0});
    StepFrames(1);
    MoveTo(body, {0, 0});
    StepFrames(1);
    // One of the body's two colliders leaves while the other stays inside. Counting colliders
    // wrongly as objects would give an early "off" or a second "on".
    second->SetEnabled(false);
    StepFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"on"}));
    MoveTo(body, {5, 0});
    StepFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"on", "off"}));
}

TEST_F(ButtonActivatedTest, UncountedBodiesAreRememberedAndChecksOnStayCountThemLater) {
    TaggedZone* zone = MakeZone();
    zone->wanted = "Player";
    GameObject* body = MakeBody("Body", {0, 0});
    StepFrames(2);
    EXPECT_TRUE(events.empty());
    // The zone keeps the body in its list though it did not count, which lets a later stay check
    // find it.
    EXPECT_EQ(zone->EnteredColliders.size(), 1u);
    body->tag = "Player";
    StepFrames(1);
    // A new tag alone does nothing, since the body is judged on entering unless CheckOnStay is
    // set.
    EXPECT_TRUE(events.empty());
    zone->CheckOnStay = true;
    StepFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"on"}));

    zone->ResetZone();
    EXPECT_EQ(zone->StayingCount(), 0);
    EXPECT_TRUE(zone->EnteredColliders.empty());
    // Still inside, but only an enter makes it count again.
    zone->CheckOnStay = false;
    // The overlap lasts through the reset and brings no new enter, so the events stay as they
    // were.
    StepFrames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"on"}));
}

TEST_F(ButtonActivatedTest, WithoutAutoActivationOnlyTheActionActivatesWhileABodyIsInside) {
    TaggedZone* zone = MakeZone();
    zone->AutoActivation = false;
    // With nobody inside the action does nothing; the empty list checked below covers this call
    // too.
    zone->TriggerButtonAction();
    GameObject* body = MakeBody("Body", {0, 0});
    StepFrames(1);
    EXPECT_TRUE(events.empty());
    zone->TriggerButtonAction();
    // The action takes effect at once, without a step.
    EXPECT_EQ(events, (std::vector<std::string>{"on"}));
    // Destroying the body inside counts as leaving, and the exit comes with the next step.
    engine::DestroyImmediate(body);
    StepFrames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"on", "off"}));
}

} // namespace
