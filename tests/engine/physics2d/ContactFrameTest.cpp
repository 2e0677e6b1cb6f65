/*
 * Runs contact scenes over many frames to check that a warmed-up scene allocates nothing and that
 * a scripted scene repeats exactly. Mover pushes kinematic bodies along while listeners take the
 * messages. Querier counts them by phase and queries the world from inside the callbacks, so those
 * queries fall under the allocation count too. Logger turns each message into a line of text, and
 * the lines of two runs are compared in order.
 */
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/ContactListener2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "support/CountingAllocator.h"
#include "support/EngineTest.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::phys2d;

namespace {

// Counts messages and queries the world from inside each one.
class Querier : public Behaviour, public ContactListener2D {
public:
    void OnTriggerEnter2D(Collider2D&) override { Hear(0); }
    void OnTriggerStay2D(Collider2D&) override { Hear(1); }
    void OnTriggerExit2D(Collider2D&) override { Hear(2); }
    void OnCollisionEnter2D(Collision2D&) override { Hear(3); }
    void OnCollisionStay2D(Collision2D&) override { Hear(4); }
    void OnCollisionExit2D(Collision2D&) override { Hear(5); }
    std::array<int, 6> heard{};

private:
    // The phase is the index into heard: 0 to 2 are trigger enter, stay and exit, 3 to 5 the same
    // for collisions. The query results are not read; what matters is that the calls are made in
    // the middle of a contact pass.
    void Hear(int phase) {
        ++heard[size_t(phase)];
        const Vector3 p = transform()->position();
        Physics2D::Raycast({p.x, p.y}, {0, -1}, 2, LayerMask::Everything(), hits_);
        Physics2D::OverlapBox({p.x, p.y}, {1, 1}, 0, LayerMask::Everything(), found_);
    }
    // Fixed-size buffers reused by every message, so storing results needs no heap memory.
    std::array<RaycastHit2D, 4> hits_;
    std::array<Collider2D*, 4> found_{};
};

// Moves its object by a fixed step each frame.
class Mover : public Behaviour {
public:
    Vector2 step;
    // The step is per frame and not scaled by elapsed time, so the path depends only on the number
    // of frames.
    void Update() override { transform()->Translate({step.x, step.y, 0}); }
};

class ContactFrames : public engine::testing::EngineTest {
protected:
    static GameObject* Body(const char* name, Vector2 at) {
        auto* object = GameObject::Create(name);
        object->transform()->SetPosition({at.x, at.y, 0});
        object->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
        // Narrower than a floor tile on purpose of the counts below: at x 3 the box spans 2.55 to
        // 3.45, inside the tile from 2.5 to 3.5, so it touches one tile and gets one stay message
        // per frame.
        object->AddComponent<BoxCollider2D>()->SetSize({0.9f, 1});
        return object;
    }
};

TEST_F(ContactFrames, ASteadyLevelAllocatesNothingPerFrame) {
    for (int i = 0; i < 50; ++i) {
        auto* tile = GameObject::Create("floor");
        tile->transform()->SetPosition({float(i), -0.5f, 0});
        tile->AddComponent<BoxCollider2D>();
    }
    auto* resting = Body("resting", {3, 0.5f});
    auto* walker = Body("walker", {10, 0.5f});
    // Sunk a little, so the floor contact holds while it walks.
    walker->transform()->SetPosition({10, 0.49f, 0});
    walker->AddComponent<Mover>()->step = {1.0f / 16, 0};
    auto* listener = resting->AddComponent<Querier>();
    auto* walkerListener = walker->AddComponent<Querier>();
    auto* gate = GameObject::Create("gate");
    gate->transform()->SetPosition({14, 0.5f, 0});
    auto* trigger = gate->AddComponent<BoxCollider2D>();
    trigger->SetIsTrigger(true);

    // The first frame runs outside the scope, so set-up work and first-time buffer growth are not
    // counted. The walker still changes floor tiles and crosses the gate inside it, so enter and
    // exit messages are measured as well as stays.
    StepFrames(1);
    zuri::testing::AllocationScope scope;
    StepFrames(199);
    EXPECT_EQ(scope.count(), 0);
    // The walker went from x 10 to about 22.4: into the trigger at 14 and out past it.
    EXPECT_EQ(walkerListener->heard[0], 1);
    // The boxes overlap while the walker's centre is within 0.5 + 0.45 of x 14, a stretch of 1.9
    // units or about 30 frames at 1/16 each.
    EXPECT_GT(walkerListener->heard[1], 10);
    EXPECT_EQ(walkerListener->heard[2], 1);
    // This is 1 warm-up frame plus 199 measured ones; the frame that sends the enter also sends a
    // stay.
    EXPECT_EQ(listener->heard[4], 200) << "collision stay every frame";
    // Only a lower bound, because the walker gets two stays in a frame when it straddles two
    // tiles.
    EXPECT_GT(walkerListener->heard[4], 190);
}

// One line per message: frame, phase, the pair's ids.
class Logger : public Behaviour, public ContactListener2D {
public:
    explicit Logger(std::vector<std::string>* log) : log_(log) {}
    void OnTriggerEnter2D(Collider2D& other) override { Note("trigger enter", other); }
    void OnTriggerStay2D(Collider2D& other) override { Note("trigger stay", other); }
    void OnTriggerExit2D(Collider2D& other) override { Note("trigger exit", other); }
    void OnCollisionEnter2D(Collision2D& c) override { Note("enter", *c.collider); }
    void OnCollisionStay2D(Collision2D& c) override { Note("stay", *c.collider); }
    void OnCollisionExit2D(Collision2D& c) override { Note("exit", *c.collider); }

private:
    // The frame number is part of the line, so a message that comes one frame late makes the logs
    // differ even if the order is the same.
    void Note(const char* phase, Collider2D& other) {
        // Ids differ between runs by a constant; the scene's own numbering is what is compared.
        log_->push_back(std::to_string(Time::frameCount()) + " " + phase + " " + gameObject()->name + " " +
                        other.gameObject()->name);
    }
    std::vector<std::string>* log_;
};

class Determinism : public engine::testing::EngineTest {
public:
    // Overrides the pure virtual of the test base class so that the fixture can be created by
    // hand. Run then has to call SetUp and TearDown itself, as the framework does not run these
    // objects.
    void TestBody() override {}
    std::vector<std::string> Run() {
        SetUp();
        std::vector<std::string> log;
        {
            std::vector<std::string> local;
            // The scene writes into `local` through its loggers.
            for (int i = 0; i < 40; ++i) {
                auto* trigger = GameObject::Create("t" + std::to_string(i));
                // Eight columns, 3 units apart: i = 11 is column 3, row 1, at (9, 3).
                trigger->transform()->SetPosition({float(i % 8) * 3, float(i / 8) * 3, 0});
                auto* box = trigger->AddComponent<BoxCollider2D>();
                box->SetSize({1.5f, 1.5f});
                box->SetIsTrigger(true);
                trigger->AddComponent<Logger>(&local);
            }
            for (int i = 0; i < 20; ++i) {
                auto* mover = GameObject::Create("m" + std::to_string(i));
                mover->transform()->SetPosition({float(i % 5) * 4, float(i / 5) * 3.5f, 0});
                mover->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
                if (i % 2)
                    mover->AddComponent<CircleCollider2D>()->SetRadius(0.6f);
                else
                    mover->AddComponent<BoxCollider2D>()->SetSize({1, 1});
                mover->AddComponent<Logger>(&local);
                // Each part of the step lies between -2/32 and 2/32; i = 3 gives (-1/32, 2/32).
                // The values depend only on i % 5, so movers of one column travel in parallel, and
                // no column gets a zero step.
                mover->AddComponent<Mover>()->step = {float((i * 7) % 5 - 2) / 32,
                                                      float((i * 3) % 5 - 2) / 32};
            }
            StepFrames(500);
            log = local;
        }
        TearDown();
        return log;
    }
};

TEST(ContactDeterminism, TwoRunsOfAScriptedSceneGiveOneLog) {
    Determinism first, second;
    const std::vector<std::string> a = first.Run();
    const std::vector<std::string> b = second.Run();
    // Two empty logs would also be equal, so this makes sure the scene really produced messages.
    EXPECT_GT(a.size(), 1000u);
    EXPECT_EQ(a, b);
}

} // namespace
