// The press gate over the shipped actions: a press held when it opens reads as not pressed through
// its release frame and long press, presses made afterwards pass, and a held-back press that ended
// unseen lets the next press through at once.

#include "engine/input/PressGate.h"

#include "engine/input/InputMapping.h"
#include "engine/input/ScriptedInputBackend.h"
#include "support/EngineTest.h"

#include <memory>

using namespace engine;
using namespace engine::input;

namespace {

class PressGateTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        script = std::make_unique<ScriptedInputBackend>();
    }
    void TearDown() override {
        script.reset();
        EngineTest::TearDown();
    }
    InputPlayer& player() { return InputMapping::Get().GetPlayer(0); }
    int64_t Next() const { return Time::frameCount() + 1; }
    // One frame, refreshing the gate as its owner does after the poll.
    void Frame() {
        StepFrames(1);
        gate.Refresh(player());
    }
    bool Reads(const char* action, bool (InputPlayer::*read)(std::string_view) const) {
        return gate.Passes(action) && (player().*read)(action);
    }
    std::unique_ptr<ScriptedInputBackend> script;
    PressGate gate;
};

TEST_F(PressGateTest, APressHeldAtOpeningIsHeldBackUntilItHasEnded) {
    script->Key(Next(), "Escape", true);
    StepFrames(1);
    ASSERT_TRUE(player().GetButtonDown("Exit"));
    gate.Open(player());
    // Every action the key holds, and nothing else.
    EXPECT_FALSE(gate.Passes("Exit"));
    EXPECT_FALSE(gate.Passes("Cancel"));
    EXPECT_FALSE(gate.Passes("UI Start"));
    EXPECT_TRUE(gate.Passes("Save"));
    gate.Refresh(player());
    EXPECT_FALSE(gate.Passes("Exit")) << "nothing lets go in the frame it opened";

    bool longPress = false;
    for (int i = 0; i < 80; ++i) {
        Frame();
        longPress = longPress || player().GetButtonLongPress("Cancel");
        EXPECT_FALSE(Reads("Cancel", &InputPlayer::GetButtonLongPress));
        EXPECT_FALSE(Reads("Exit", &InputPlayer::GetButton));
    }
    EXPECT_TRUE(longPress) << "the player saw the long press the gate kept back";

    script->Key(Next(), "Escape", false);
    Frame();
    EXPECT_TRUE(player().GetButtonUp("Exit"));
    EXPECT_FALSE(Reads("Exit", &InputPlayer::GetButtonUp)) << "its release is held back too";
    Frame();
    EXPECT_TRUE(gate.empty());
    script->Key(Next(), "Escape", true);
    Frame();
    EXPECT_TRUE(Reads("Exit", &InputPlayer::GetButtonDown));
}

TEST_F(PressGateTest, APressAfterAnUnseenReleasePassesAtOnce) {
    script->Key(Next(), "F5", true);
    StepFrames(1);
    gate.Open(player());
    EXPECT_FALSE(gate.Passes("Enter Play"));
    // Released and pressed again while the owner did not refresh.
    script->Key(Next(), "F5", false);
    StepFrames(1);
    script->Key(Next(), "F5", true);
    Frame();
    EXPECT_TRUE(Reads("Enter Play", &InputPlayer::GetButtonDown));

    // Released while nobody looked and not pressed again: forgotten.
    script->Key(Next(), "F7", true);
    StepFrames(1);
    gate.Open(player());
    EXPECT_FALSE(gate.Passes("Enter Play Mirror"));
    script->Key(Next(), "F7", false);
    StepFrames(2);
    gate.Refresh(player());
    EXPECT_TRUE(gate.Passes("Enter Play Mirror"));
    gate.Clear();
    EXPECT_TRUE(gate.empty());

    // A release in the opening frame ends a press from before: held back in that frame only.
    script->Key(Next(), "F7", true);
    StepFrames(1);
    script->Key(Next(), "F7", false);
    StepFrames(1);
    gate.Open(player());
    EXPECT_FALSE(gate.Passes("Enter Play Mirror"));
    Frame();
    EXPECT_TRUE(gate.Passes("Enter Play Mirror"));
}

} // namespace
