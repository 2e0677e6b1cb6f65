#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/ContactListener2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "support/EngineTest.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::phys2d;

namespace {

using Journal = std::vector<std::string>;

class Recorder : public Behaviour, public ContactListener2D {
public:
    explicit Recorder(Journal* journal, bool throws = false) : journal_(journal), throws_(throws) {}
    void OnTriggerEnter2D(Collider2D& other) override { Note("TriggerEnter", other); }
    void OnTriggerStay2D(Collider2D& other) override { Note("TriggerStay", other); }
    void OnTriggerExit2D(Collider2D& other) override { Note("TriggerExit", other); }
    void OnCollisionEnter2D(Collision2D& collision) override {
        lastNormal = collision.contactCount ? collision.contacts[0].normal : Vector2();
        Note("Enter", *collision.collider);
    }
    void OnCollisionStay2D(Collision2D& collision) override { Note("Stay", *collision.collider); }
    void OnCollisionExit2D(Collision2D& collision) override { Note("Exit", *collision.collider); }
    Vector2 lastNormal;

private:
    void Note(const char* what, Collider2D& other) {
        const std::string otherName = other.removed() ? "(destroyed)" : other.gameObject()->name;
        journal_->push_back(gameObject()->name + " " + what + " " + otherName);
        if (throws_)
            throw std::runtime_error("handler failed");
    }
    Journal* journal_;
    bool throws_;
};

// Disables a collider when its object first meets something.
class Disabler : public Behaviour, public ContactListener2D {
public:
    Collider2D* target = nullptr;
    void OnCollisionEnter2D(Collision2D&) override {
        if (target)
            target->SetEnabled(false);
        target = nullptr;
    }
};

class Contacts2D : public engine::testing::EngineTest {
protected:
    BoxCollider2D* Box(const char* name, Vector2 at, bool body = false, bool throws = false) {
        auto* object = GameObject::Create(name);
        object->transform()->SetPosition({at.x, at.y, 0});
        if (body)
            object->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
        object->AddComponent<Recorder>(&journal, throws);
        return object->AddComponent<BoxCollider2D>();
    }
    Journal Frame() {
        journal.clear();
        StepFrames(1);
        return journal;
    }
    Journal journal;
};

TEST_F(Contacts2D, ExitThenEnterThenStayInPairOrder) {
    auto* player = Box("P", {0, 0}, true);
    Box("S1", {-0.9f, 0});
    Box("S2", {0.9f, 0});
    Box("S3", {2.0f, 0});
    EXPECT_EQ(Frame(), (Journal{"P Enter S1", "S1 Enter P", "P Enter S2", "S2 Enter P", "P Stay S1",
                                "S1 Stay P", "P Stay S2", "S2 Stay P"}));
    player->GetComponent<Rigidbody2D>()->MovePosition({1.0f, 0});
    EXPECT_EQ(Frame(), (Journal{"P Exit S1", "S1 Exit P", "P Enter S3", "S3 Enter P", "P Stay S2",
                                "S2 Stay P", "P Stay S3", "S3 Stay P"}));
    // Touching counts; a step apart ends the contact.
    player->transform()->SetPosition({3.0f, 0, 0});
    EXPECT_EQ(Frame(), (Journal{"P Exit S2", "S2 Exit P", "P Stay S3", "S3 Stay P"}));
    player->transform()->SetPosition({3.01f, 0, 0});
    EXPECT_EQ(Frame(), (Journal{"P Exit S3", "S3 Exit P"}));
    EXPECT_EQ(Frame(), Journal{});
}

// A body that comes or goes after the colliders below it: they take it as their nearest at the next
// frame, and give it up when it goes, whichever of the two objects it sits on.
TEST_F(Contacts2D, BodiesAddedAndRemovedLaterReachTheCollidersBelow) {
    auto* carrier = GameObject::Create("carrier");
    Box("P", {0, 0})->transform()->SetParent(carrier->transform());
    Box("S", {0.9f, 0});
    EXPECT_EQ(Frame(), Journal{}) << "two static colliders never meet";
    for (GameObject* holder : {carrier, GameObject::Find("P")}) {
        auto* body = holder->AddComponent<Rigidbody2D>();
        body->bodyType = RigidbodyType2D::Kinematic;
        EXPECT_EQ(Frame(), (Journal{"P Enter S", "S Enter P", "P Stay S", "S Stay P"})) << holder->name;
        DestroyImmediate(body);
        EXPECT_EQ(Frame(), (Journal{"P Exit S", "S Exit P"})) << holder->name;
        EXPECT_EQ(Frame(), Journal{}) << holder->name;
    }
}

TEST_F(Contacts2D, TriggersAndCollisionNormals) {
    auto* player = Box("P", {0, 0.95f}, true);
    Box("G", {0, 0});
    auto* zone = Box("Z", {0.5f, 1.5f});
    zone->SetIsTrigger(true);
    EXPECT_EQ(Frame(), (Journal{"P Enter G", "G Enter P", "P TriggerEnter Z", "Z TriggerEnter P", "P Stay G",
                                "G Stay P", "P TriggerStay Z", "Z TriggerStay P"}));
    // Each side's normal points from the other towards it.
    EXPECT_TRUE(Vector2(0, 1) == player->GetComponent<Recorder>()->lastNormal);
    EXPECT_TRUE(Vector2(0, -1) == GameObject::Find("G")->GetComponent<Recorder>()->lastNormal);
}

TEST_F(Contacts2D, BoxesOnOneEdgeLineStayInContactWhileTheyOverlap) {
    // A body resting on the floor line inside a zone that also stands on it, creeping to a stop: the
    // places the program met, where the distance routine alone saw the two apart.
    auto* player = Box("P", {0, 0}, true);
    player->SetSize({0.9f, 0.9f});
    auto* zone = Box("Z", {100.5f, 45.5f});
    zone->SetIsTrigger(true);
    int stays = 0;
    const float lefts[] = {99.64822f, 99.77859f, 99.81759f, 99.82964f,
                           99.83846f, 99.84492f, 99.84964f, 99.86f};
    for (const float left : lefts) {
        player->transform()->SetPosition({left + 0.45f, 45.45f, 0});
        const Journal seen = Frame();
        EXPECT_TRUE(std::find(seen.begin(), seen.end(), "Z TriggerExit P") == seen.end()) << left;
        stays += std::count(seen.begin(), seen.end(), "Z TriggerStay P");
    }
    EXPECT_EQ(stays, 8);
}

TEST_F(Contacts2D, LayerMatrixAndStaticPairs) {
    auto* player = Box("P", {0, 0}, true);
    auto* wall = Box("W", {0.5f, 0});
    Box("X", {0.5f, 0.2f}); // two colliders without a body overlap and never meet
    wall->gameObject()->SetLayer(3);
    GameObject::Find("X")->SetLayer(3);
    Physics2D::IgnoreLayerCollision(0, 3);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(3, 0));
    EXPECT_EQ(Frame(), Journal{});
    Physics2D::IgnoreLayerCollision(3, 0, false);
    EXPECT_EQ(Frame(), (Journal{"P Enter W", "W Enter P", "P Enter X", "X Enter P", "P Stay W", "W Stay P",
                                "P Stay X", "X Stay P"}));
    // A static body counts as no body.
    player->GetComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Static;
    EXPECT_EQ(Frame(), (Journal{"P Exit W", "W Exit P", "P Exit X", "X Exit P"}));
}

TEST_F(Contacts2D, DisableAndDestroySendExitToTheOtherSide) {
    Box("P", {0, 0}, true);
    auto* a = Box("A", {0.5f, 0});
    auto* b = Box("B", {-0.5f, 0});
    Frame();
    a->SetEnabled(false);
    EXPECT_EQ(Frame(), (Journal{"P Exit A", "P Stay B", "B Stay P"}));
    Destroy(b->gameObject());
    Frame(); // the object goes at the end of this frame
    EXPECT_EQ(Frame(), (Journal{"P Exit (destroyed)"}));
    // On and off again within one frame: nothing at all.
    a->SetEnabled(true);
    a->SetEnabled(false);
    EXPECT_EQ(Frame(), Journal{});
    a->gameObject()->SetActive(true);
    a->SetEnabled(true);
    Frame();
    a->gameObject()->SetActive(false);
    EXPECT_EQ(Frame(), (Journal{"P Exit A"}));
}

TEST_F(Contacts2D, AThrowingHandlerIsLoggedAndThePassGoesOn) {
    Box("P", {0, 0}, true, true);
    Box("A", {0.5f, 0});
    ExpectError("handler failed");
    ExpectError("handler failed");
    EXPECT_EQ(Frame(), (Journal{"P Enter A", "A Enter P", "P Stay A", "A Stay P"}));
}

TEST_F(Contacts2D, ChangesInsideAMessageTakeEffectForTheNextPass) {
    Box("P", {0, 0}, true);
    auto* a = Box("A", {0.5f, 0});
    auto* b = Box("B", {-0.5f, 0});
    a->gameObject()->AddComponent<Disabler>()->target = b;
    // B goes during A's Enter: its own Enter is never told, and so no Exit follows either.
    EXPECT_EQ(Frame(), (Journal{"P Enter A", "A Enter P", "P Stay A", "A Stay P"}));
    EXPECT_EQ(Frame(), (Journal{"P Stay A", "A Stay P"}));
    b->SetEnabled(true);
    EXPECT_EQ(Frame(), (Journal{"P Enter B", "B Enter P", "P Stay A", "A Stay P", "P Stay B", "B Stay P"}));
}

} // namespace
