#include "support/CountingAllocator.h"
#include "support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenCallback.h"
#include "engine/tween/TweenEngine.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

ZURI_COUNTING_ALLOCATOR()

using namespace engine;

namespace {

class TweenCallbacks : public engine::testing::EngineTest {
protected:
    TweenEngine& tweens() { return TweenEngine::Get(); }
};

int calls = 0;
void CountCall() {
    ++calls;
}

// What each kind of callable costs to hold: a Ref capture with a little more, a std::function and a
// move-only capture sit in place; only a capture larger than the slot's room goes to the heap; each is
// called exactly once either way.
TEST_F(TweenCallbacks, SmallCallablesSitInPlaceAndLargeOnesStillWork) {
    GameObject* go = GameObject::Create("holder");
    const Ref<GameObject> ref(go);
    const std::array<int64_t, 8> wide{};
    auto owned = std::make_unique<int>(1);
    struct Case {
        const char* name;
        TweenCallback<void()> callback;
        bool inline_;
    };
    Case cases[] = {
        {"a Ref and a number", [ref, n = 2] { calls += ref ? n - 1 : 0; }, true},
        {"a std::function", std::function<void()>([] { ++calls; }), true},
        {"a function pointer", &CountCall, true},
        {"a move-only capture", [p = std::move(owned)] { calls += *p; }, true},
        {"eight numbers and a Ref", [wide, ref] { calls += int(wide[0]) + (ref ? 1 : 0); }, false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls = 0;
        EXPECT_EQ(c.callback.storedInline(), c.inline_);
        tweens().DelayedCall(go, 0.05f, std::move(c.callback));
        EXPECT_FALSE(c.callback);
        StepFrames(8);
        EXPECT_EQ(calls, 1);
    }
}

// An empty std::function or a null function pointer is still a callback the tween reports having,
// and calling it fails as a std::function call would: one error, the tween ended, no crash.
TEST_F(TweenCallbacks, AnEmptyCallbackFailsAsAnEmptyFunctionDoes) {
    GameObject* go = GameObject::Create("holder");
    void (*none)() = nullptr;
    Tween& first = tweens().Value(go, 0.0f, 1.0f, 0.05f).SetOnComplete(std::function<void()>());
    EXPECT_TRUE(first.hasOnComplete());
    Tween& second = tweens().Value(go, 0.0f, 1.0f, 0.05f).SetOnComplete(none);
    EXPECT_TRUE(second.hasOnComplete());
    ExpectError("onComplete threw: bad_function_call");
    ExpectError("onComplete threw: bad_function_call");
    StepFrames(8);
    EXPECT_EQ(tweens().liveCount(), 0);
}

// A rider's motions: a move whose end starts the next move from its completion, an update writing a
// value and a delayed call, each capturing a Ref; once the engine is warm, none allocates.
TEST_F(TweenCallbacks, StartingMotionsWithTheirCallbacksAllocatesNothing) {
    GameObject* go = GameObject::Create("rider");
    Transform* at = go->transform();
    const Ref<GameObject> self(go);
    float seen = 0;
    int landed = 0;
    const auto motion = [&] {
        tweens()
            .MoveAxis(at, 1, 2, 0.1f, true)
            .SetOnUpdate([self, &seen](float) {
                if (GameObject* object = self.Get())
                    seen = object->transform()->localPosition().y;
            })
            .SetOnComplete([this, self, at, &landed] {
                if (!self.Get())
                    return;
                tweens().MoveAxis(at, 1, 0, 0.05f, true).SetOnComplete([self, &landed] {
                    if (self.Get())
                        ++landed;
                });
            });
        tweens().DelayedCall(go, 0.05f, [self, &seen] { seen += self ? 0.0f : 1.0f; });
    };
    motion();
    StepFrames(16);
    ASSERT_EQ(landed, 1);
    zuri::testing::AllocationScope scope;
    for (int i = 0; i < 10; ++i) {
        motion();
        StepFrames(16);
    }
    EXPECT_EQ(scope.count(), 0);
    EXPECT_EQ(landed, 11);
    EXPECT_NEAR(at->localPosition().y, 0, 1e-5);
}

} // namespace
