/*
 * Covers the conversion of seconds to milliseconds, waits bound to a behaviour, and cancellation
 * tokens shared by key across one object. A Waiter suspends in the wait chosen by its mode, then
 * writes the outcome and frame number to a static journal. Tests set up the waiter, step frames,
 * remove objects or cancel keys, and compare the journal, so the exact frame of each resumption is
 * part of the contract. A last case runs a task that outlives the scene it was started from.
 */
#include "DrumelRunTime/GameUtil.h"
#include "support/EngineTest.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace engine;

namespace {

// One list shared by the coroutines and the test bodies. It is static, so entries stay until
// someone clears them.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

std::string Stamp(const std::string& what) {
    return what + " " + std::to_string(Time::frameCount());
}

class GameUtilTest : public engine::testing::EngineTest {
protected:
    // The journal outlives a single test, so it is emptied before each one.
    void SetUp() override {
        EngineTest::SetUp();
        Journal().clear();
    }
};

TEST_F(GameUtilTest, SecondsToMillisecondsInSinglePrecisionWithTiesToEven) {
    struct Case {
        float seconds;
        int32_t ms;
    };
    // Halves go to the even neighbour: 0.0625 gives 62.5 and then 62, while 0.1875 gives 187.5 and
    // then 188. Negative input answers 0 and values too large for int32 stop at its maximum. In
    // the last row 2147483000 is no float, as neighbours there are 128 apart, and the nearest one
    // is 2147483008.
    const Case cases[] = {
        {0.5f, 500},
        {0.0625f, 62},
        {0.1875f, 188},
        {0.0005f, 0},
        {0.0015f, 2},
        {1.6f, 1600},
        {0.0f, 0},
        {-0.0f, 0},
        {-1.0f, 0},
        {-std::numeric_limits<float>::infinity(), 0},
        {1e10f, std::numeric_limits<int32_t>::max()},
        {std::numeric_limits<float>::infinity(), std::numeric_limits<int32_t>::max()},
        {2147483.0f, 2147483008} /* single precision */,
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameUtil::SecondsToMilliseconds(c.seconds), c.ms) << c.seconds;
    // NaN is reported as an error and still yields a usable 0.
    ExpectError("NaN");
    EXPECT_EQ(GameUtil::SecondsToMilliseconds(std::nanf("")), 0);
}

// The fields must be filled in before the first frame calls Start, because Run reads them there.
// The token matters only for mode 2.
class Waiter : public Behaviour {
public:
    void Start() override { Run().Forget(); }
    Task<void> Run();
    int mode = 0;
    CancellationToken token;
    int64_t startFrame = 0;
};

// A wait that completes leaves two journal entries, the stamp and then the object's name. A
// cancelled one leaves a single entry.
Task<void> Waiter::Run() {
    startFrame = Time::frameCount();
    try {
        if (mode == 0)
            co_await GameUtil::TaskDelayFrame(this, 2);
        else if (mode == 1)
            co_await GameUtil::TaskDelay(this, 0.5f);
        else if (mode == 2)
            co_await GameUtil::TaskDelay(this, 0.5f, token);
        else if (mode == 3)
            co_await GameUtil::WaitForNextFrame(this);
        else
            co_await GameUtil::WaitForEndOfFrame(this);
        // The stamp comes before the name so that a waiter whose object is gone still records its
        // resumption before the next line throws.
        Journal().push_back(Stamp("resumed"));
        // Engine state of a removed behaviour throws MissingReference (memory is kept alive).
        Journal().push_back(gameObject()->name);
    } catch (const OperationCanceled&) {
        Journal().push_back(Stamp("cancelled"));
        // Passing the exception on makes the task end as cancelled instead of as completed.
        throw;
    }
}

// Start does not run inside AddComponent here, which leaves time to set mode and token before the
// first frame.
Waiter* MakeWaiter(int mode, CancellationToken token = {}) {
    auto* waiter = GameObject::Create("waiter")->AddComponent<Waiter>();
    waiter->mode = mode;
    waiter->token = std::move(token);
    return waiter;
}

TEST_F(GameUtilTest, FrameWaitsFromStart) {
    auto* a = MakeWaiter(0);
    StepFrames(4);
    EXPECT_EQ(a->startFrame, 1);
    // Start runs in frame 1 and the wait lasts two frames, so it resumes in frame 3.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"resumed 3", "waiter"}));
    Journal().clear();
    // Both start in frame 5. The end-of-frame wait finishes within that frame and the next-frame
    // wait in frame 6, so the waiter made second reports first.
    MakeWaiter(3);
    MakeWaiter(4);
    StepFrames(3);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"resumed 5", "waiter", "resumed 6", "waiter"}));
}

TEST_F(GameUtilTest, TimeScaleZeroHoldsTaskDelayWhileTaskDelayFrameCounts) {
    Time::SetTimeScale(0.0f);
    MakeWaiter(1);
    MakeWaiter(0);
    // Sixty frames would be ample for half a second at normal speed. With scaled time standing
    // still only the frame-counting wait reports.
    StepFrames(60);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"resumed 3", "waiter"}));
}

TEST_F(GameUtilTest, TaskDelayWithTheBehaviourEndsWhenItIsRemoved) {
    auto* waiter = MakeWaiter(1);
    StepFrames(3);
    // The object is removed during frame 4 and the pending wait notices in frame 5. The
    // cancellation must not be logged as an error.
    GameObject::Destroy(waiter->gameObject());
    StepFrames(1);
    EXPECT_TRUE(Journal().empty()) << "removed in this frame's destroy step; seen at the next tick";
    StepFrames(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"cancelled 5"}));
    EXPECT_EQ(CountLogs("", LogLevel::Error), 0);
}

TEST_F(GameUtilTest, WithAnotherObjectsKeyedTokenTheWaitOutlivesItsBehaviour) {
    auto* other = GameObject::Create("other")->AddComponent<Behaviour>();
    // This token hangs on another object, which stays alive, so removing the waiter does not
    // cancel the wait.
    auto* waiter = MakeWaiter(2, GameUtil::GetToken(other, 1));
    StepFrames(3);
    GameObject::DestroyImmediate(waiter->gameObject());
    // After resuming, the waiter reads its object's name, and that access raises exactly one
    // logged error.
    ExpectError("has been destroyed but you are still trying to access it");
    StepFrames(40);
    // Half a second from the start in frame 1 ends in frame 33. The name entry is absent because
    // reading it threw.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"resumed 33"}));
    EXPECT_EQ(CountLogs("has been destroyed", LogLevel::Error), 1);
}

TEST_F(GameUtilTest, AKeyedTokenOfTheBehavioursOwnObjectEndsTheWait) {
    GameObject* go = GameObject::Create("waiter");
    auto* sibling = go->AddComponent<Behaviour>();
    auto* waiter = go->AddComponent<Waiter>();
    waiter->mode = 2;
    // The token comes from a sibling, but the registry belongs to the object they share, so
    // removing that object cancels it.
    waiter->token = GameUtil::GetToken(sibling, 1);
    StepFrames(3);
    auto* manager = go->GetComponent<CancelTokenManager>();
    ASSERT_NE(manager, nullptr);
    // Copied out beforehand so that the token can still be examined once the waiter is gone.
    CancellationToken token = waiter->token;
    GameObject::Destroy(go);
    StepFrames(2);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"cancelled 5"}));
    EXPECT_TRUE(token.IsSourceDisposed()) << "the registry disposes its sources";
}

// Keyed tokens.

TEST_F(GameUtilTest, KeyedTokens) {
    GameObject* go = GameObject::Create("keys");
    auto* a = go->AddComponent<Behaviour>();
    auto* b = go->AddComponent<Behaviour>();
    EXPECT_EQ(go->GetComponent<CancelTokenManager>(), nullptr) << "added on demand only";

    CancellationToken first = GameUtil::GetToken(a, 1);
    EXPECT_EQ(GameUtil::GetToken(a, 1), first) << "same key, same token";
    EXPECT_EQ(GameUtil::GetToken(b, 1), first) << "shared by every behaviour on the object";
    GameUtil::CancelToken(b, 1);
    EXPECT_TRUE(first.IsCancellationRequested());
    EXPECT_FALSE(first.IsSourceDisposed()) << "cancelled, not disposed";
    // Cancelling retires the source of that key, and the next request makes a new one. A holder of
    // the old token has to ask again to get one that is not cancelled.
    CancellationToken second = GameUtil::GetToken(a, 1);
    EXPECT_FALSE(second.IsCancellationRequested());
    EXPECT_FALSE(second == first);
    EXPECT_TRUE(first.IsCancellationRequested()) << "the old token stays cancelled";

    GameObject* fresh = GameObject::Create("fresh");
    auto* c = fresh->AddComponent<Behaviour>();
    GameUtil::CancelToken(c, 7);
    auto* manager = fresh->GetComponent<CancelTokenManager>();
    ASSERT_NE(manager, nullptr) << "CancelToken adds the registry even for a key never taken";
    EXPECT_FALSE(manager->hasMap()) << "the map comes with the first Get";
    GameUtil::GetToken(c, 7);
    EXPECT_TRUE(manager->hasMap());
    // Two objects carry a registry, one each, however many behaviours or keys used it.
    EXPECT_EQ(GameObject::FindObjectsOfType<CancelTokenManager>().size(), 2u);
}

TEST_F(GameUtilTest, CancellingAKeyForOneBehaviourEndsTheOthersWait) {
    GameObject* go = GameObject::Create("waiter");
    auto* other = go->AddComponent<Behaviour>();
    auto* waiter = go->AddComponent<Waiter>();
    waiter->mode = 2;
    waiter->token = GameUtil::GetToken(waiter, 1);
    StepFrames(2);
    // Cancelled after frame 2 through another behaviour on the same object, and noticed by the
    // wait in frame 3.
    GameUtil::CancelToken(other, 1);
    StepFrames(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"cancelled 3"}));
}

TEST_F(GameUtilTest, GetTokenOnARemovedObjectIsCancelledAndAddsNothing) {
    GameObject* go = GameObject::Create("gone");
    auto* behaviour = go->AddComponent<Behaviour>();
    // These handles keep the memory of both objects alive, since the raw pointers are used again
    // after the immediate destruction.
    auto keep = KeepAlive(behaviour);
    auto keepObject = KeepAlive(go);
    GameObject::DestroyImmediate(go);
    EXPECT_TRUE(GameUtil::GetToken(behaviour, 1).IsCancellationRequested());
    GameUtil::CancelToken(behaviour, 1);
    for (auto& component : go->components())
        EXPECT_EQ(dynamic_cast<CancelTokenManager*>(component.get()), nullptr) << "adds nothing";
    // The destroy token is first requested here, after removal, and must come back already
    // cancelled.
    EXPECT_TRUE(behaviour->destroyToken().IsCancellationRequested());
}

TEST_F(GameUtilTest, DestroyTokenIsMadeOnFirstUseAndCancelledOnRemoval) {
    auto* behaviour = GameObject::Create("b")->AddComponent<Behaviour>();
    CancellationToken token = behaviour->destroyToken();
    EXPECT_TRUE(token.CanBeCanceled());
    EXPECT_FALSE(token.IsCancellationRequested());
    // Only the component is destroyed, and the removal takes effect during the next frame.
    Destroy(behaviour);
    StepFrames(1);
    EXPECT_TRUE(token.IsCancellationRequested());
}

// A task that unloads its own scene and then writes statics finishes.

int gFinished = 0;

class Unloader : public Behaviour {
public:
    void Start() override { Run().Forget(); }
    Task<void> Run();
};

// The waits are not tied to this behaviour, so unloading its scene does not end them. After the
// unload the task touches only a global and no longer its own object.
Task<void> Unloader::Run() {
    auto operation = SceneManager::UnloadSceneAsync(gameObject()->scene());
    while (!operation->isDone())
        co_await NextFrame();
    co_await Delay(10);
    gFinished = 42;
}

TEST_F(GameUtilTest, ATaskThatUnloadsItsOwnSceneFinishes) {
    // The global keeps its value between runs, so it is reset to keep an old 42 from passing the
    // check.
    gFinished = 0;
    RegisterScene("Own", [](Scene&) { GameObject::Create("unloader")->AddComponent<Unloader>(); });
    LoadSceneNow("Own");
    StepFrames(5);
    EXPECT_EQ(SceneManager::GetSceneByName("Own"), nullptr);
    EXPECT_EQ(gFinished, 42);
}

} // namespace
