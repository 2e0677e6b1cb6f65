/*
 * Steps the engine frame by frame and checks the order of the steps in a frame and the arithmetic
 * of its clock. Slot handlers and behaviours write into one shared journal, so their relative
 * order can be compared as a single list. A test frame lasts 1/64 s, or 15,625,000 ns, unless the
 * configuration says otherwise. Scaled frame time gathers in an accumulator, from which whole
 * fixed steps are taken.
 */
#include "Recorder.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace coretest;

namespace {

// The journal is shared between tests, so it is emptied before each one.
class FrameLoop : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Journal().clear();
    }
};

// Writes bare phase names without the object's name, so that they line up with the slot names in
// the journal.
class PhaseRecorder : public Behaviour {
public:
    void Start() override { Journal().push_back("Start"); }
    void FixedUpdate() override { Journal().push_back("FixedUpdate"); }
    void Update() override { Journal().push_back("Update"); }
    void LateUpdate() override { Journal().push_back("LateUpdate"); }
    void OnDestroy() override { Journal().push_back("Destroy"); }
};

// Its Awake marks the point in the frame at which the loaded scene comes alive.
class SceneStepProbe : public Behaviour {
public:
    void Awake() override { Journal().push_back("SceneLoaded"); }
};

TEST_F(FrameLoop, EveryStepRunsInItsPlace) {
    // `names` is indexed by the slot's number and must follow the order of FrameSlot. A new slot
    // needs its name at the same place, or the lookup goes wrong.
    for (int i = 0; i < static_cast<int>(FrameSlot::Count); ++i) {
        static const char* names[] = {"InputPoll", "FixedStepTasks", "RigidBodies",
                                      "Contacts",  "UpdateTasks",    "CharacterControllers",
                                      "TweenPass", "LateTasks",      "AfterLateUpdate",
                                      "Render",    "EndOfFrameTasks"};
        engine().AddSlotHandler(static_cast<FrameSlot>(i), [name = names[i]] { Journal().push_back(name); });
    }
    RegisterScene("Probe", [](Scene&) { GameObject::Create("probe")->AddComponent<SceneStepProbe>(); });
    // A fixed step as long as a frame, so that each frame runs the fixed slots once. The default
    // 0.02 s is longer than a frame of 0.015625 s.
    Time::SetFixedDeltaTime(1.0f / 64.0f);
    GameObject* go = GameObject::Create("recorder");
    go->AddComponent<PhaseRecorder>();
    // Marked before its first frame: the recorder is destroyed at the end of that frame and writes
    // nothing else.
    Destroy(go);
    SceneManager::LoadSceneAsync("Probe");
    StepFrames(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"InputPoll", "FixedStepTasks", "RigidBodies", "Contacts",
                                                   "UpdateTasks", "CharacterControllers", "TweenPass",
                                                   "LateTasks", "AfterLateUpdate", "Destroy", "SceneLoaded",
                                                   "Render", "EndOfFrameTasks"}))
        << "a marked object gets no Start; a load asked before the loop completes in frame 1";
    Journal().clear();
    GameObject::Create("recorder")->AddComponent<PhaseRecorder>();
    StepFrames(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"InputPoll", "FixedStepTasks", "RigidBodies", "Contacts",
                                                   "UpdateTasks", "Start", "Update", "CharacterControllers",
                                                   "TweenPass", "LateTasks", "LateUpdate", "AfterLateUpdate",
                                                   "Render", "EndOfFrameTasks"}))
        << "FixedUpdate runs only after Start: the first fixed step of this frame came before it";
}

// 32 frames of 15,625,000 ns make 500,000,000 ns with no rounding. 1/64 and 0.5 are exact as
// floats too, so plain equality is right here.
TEST_F(FrameLoop, ClockCountsWholeNanoseconds) {
    EXPECT_EQ(Time::frameCount(), 0);
    StepFrames(32);
    EXPECT_EQ(Time::frameCount(), 32);
    EXPECT_EQ(Time::state().timeNs, 500'000'000);
    EXPECT_EQ(Time::time(), 0.5f);
    EXPECT_EQ(Time::deltaTime(), 1.0f / 64.0f);
    EXPECT_EQ(Time::realtimeSinceStartup(), 0.5f);
}

TEST_F(FrameLoop, FixedStepsConsumeScaledTime) {
    struct Counter : Behaviour {
        int steps = 0;
        float seenDelta = 0;
        void FixedUpdate() override {
            ++steps;
            seenDelta = Time::deltaTime();
        }
    };
    auto* counter = GameObject::Create("c")->AddComponent<Counter>();
    StepFrames(1); // Start
    counter->steps = 0;
    // Drops what the first frame left over. From zero, 64 frames add up to 1 s, which is 50 steps
    // of 0.02 s with nothing remaining.
    Time::state().fixedAccumulatorNs = 0;
    StepFrames(64);
    EXPECT_EQ(counter->steps, 50) << "64 frames of 1/64 s at the default 0.02 s step";
    EXPECT_FLOAT_EQ(counter->seenDelta, 0.02f) << "inside a step deltaTime reads the fixed step";
    EXPECT_EQ(Time::deltaTime(), 1.0f / 64.0f) << "and the frame's own afterwards";

    counter->steps = 0;
    // At scale 0 no scaled time reaches the accumulator, while the unscaled delta goes on.
    Time::SetTimeScale(0.0f);
    StepFrames(64);
    EXPECT_EQ(counter->steps, 0) << "no fixed step while paused";
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_EQ(Time::unscaledDeltaTime(), 1.0f / 64.0f);

    // Twice the speed turns 1 s of frames into 2 s of scaled time, thus 100 steps.
    Time::SetTimeScale(2.0f);
    StepFrames(64);
    EXPECT_EQ(counter->steps, 100);
}

TEST_F(FrameLoop, TinyFixedStepIsRaisedAndNeverHangs) {
    ExpectError("");
    Time::SetTimeScale(-1.0f); // refused
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // A step of zero would never use up the accumulated time. It is raised to 100,000 ns, so a
    // frame of 15,625,000 ns needs some 156 steps and ends.
    Time::SetFixedDeltaTime(0.0f);
    EXPECT_TRUE(HasLog("raised to 0.0001 s", LogLevel::Warning));
    EXPECT_EQ(Time::state().fixedDeltaNs, 100'000);
    Time::SetTimeScale(0.0f);
    StepFrames(2);
    Time::SetTimeScale(1.0f);
    StepFrames(2);
    EXPECT_EQ(Time::frameCount(), 4);
}

// Makes every frame one second long. The config's `fixedStepNs` is the length of a frame here, not
// the fixed step of 0.02 s that Time holds.
class StepCapTest : public engine::testing::EngineTest {
protected:
    EngineConfig MakeConfig() override {
        EngineConfig config = EngineTest::MakeConfig();
        config.fixedStepNs = kNanosPerSecond; // one long stall per frame
        return config;
    }
};

// A frame of 1 s counts as the maximum of 1/3 s. That holds 16 whole steps, 0.32 s, and less than
// one step may remain, so that a stall leaves no backlog for later frames.
TEST_F(StepCapTest, LongFramesAreCappedAndTheRestDropped) {
    struct Counter : Behaviour {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    auto* counter = GameObject::Create("c")->AddComponent<Counter>();
    StepFrames(1);
    EXPECT_EQ(Time::unscaledDeltaTime(), Time::maximumDeltaTime());
    counter->steps = 0;
    StepFrames(1);
    EXPECT_EQ(counter->steps, 16) << "floor((1/3 s) / 0.02 s)";
    EXPECT_LT(Time::state().fixedAccumulatorNs, Time::state().fixedDeltaNs);
}

// The second call sets the value already in force and logs nothing.
TEST_F(FrameLoop, TargetFrameRateLogsChanges) {
    EXPECT_EQ(Time::targetFrameRate(), -1);
    Time::SetTargetFrameRate(60);
    Time::SetTargetFrameRate(60);
    EXPECT_EQ(CountLogs("Target frame rate 60", LogLevel::Debug), 1);
}

// The id returned when adding is what removes the handler, together with its slot. The second
// frame then runs without it and the count stays at 1.
TEST_F(FrameLoop, EmptySlotsAndRemovedHandlers) {
    int calls = 0;
    int id = engine().AddSlotHandler(FrameSlot::Render, [&] { ++calls; });
    StepFrames(1);
    engine().RemoveSlotHandler(FrameSlot::Render, id);
    StepFrames(1);
    EXPECT_EQ(calls, 1);
}

} // namespace
