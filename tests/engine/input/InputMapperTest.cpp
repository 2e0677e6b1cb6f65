/*
 * Drives the mapper that listens for the next key, button or axis and binds it to an action. Each
 * test scripts device events by frame number, starts the mapper on a controller map and steps
 * frames; the fixture's handlers record each binding made and the frames at which bindings and
 * stops were reported. The scripts are laid out from frame 0, so the recorded frames can be
 * compared with fixed numbers.
 */
#include "engine/input/InputMapper.h"
#include "engine/input/ScriptedInputBackend.h"
#include "support/EngineTest.h"

#include <SDL.h>

using namespace engine;
using namespace engine::input;

namespace {

class InputMapperTest : public engine::testing::EngineTest {
protected:
    // The mapper is made after the engine is set up, and its handlers write into this fixture, so
    // it must not outlive the fixture.
    void SetUp() override {
        EngineTest::SetUp();
        mapper = std::make_unique<InputMapper>();
        mapper->inputMapped.Add([this](const ElementMap& map) {
            mapped.push_back(map);
            mappedAt.push_back(Time::frameCount());
        });
        mapper->stopped.Add([this] { stoppedAt.push_back(Time::frameCount()); });
    }
    // Reverse order of SetUp: the mapper goes while the engine it works with is still up.
    void TearDown() override {
        mapper.reset();
        EngineTest::TearDown();
    }
    InputPlayer& player() { return InputMapping::Get().GetPlayer(0); }
    int ActionId(const char* name) { return player().catalog().Find(name)->id; }
    ControllerMap* PlayingMap(ControllerKind kind, int controllerId) {
        return player().FindControllerMap(kind, controllerId, player().catalog().CategoryId("Playing"));
    }

    std::unique_ptr<InputMapper> mapper;
    std::vector<ElementMap> mapped;
    std::vector<int64_t> mappedAt;
    std::vector<int64_t> stoppedAt;
};

TEST_F(InputMapperTest, AKeyReplacesTheBindingWhileEscapeAndTheMouseAreIgnored) {
    ScriptedInputBackend script;
    script.Key(3, "Escape", true);
    script.Key(5, "K", true);
    script.Key(6, "K", false);
    script.Key(8, "K", true);
    script.Key(8, "Space", true);
    ControllerMap* map = PlayingMap(ControllerKind::Keyboard, 0);
    ASSERT_NE(map, nullptr);
    const ElementMap* space = map->ElementMapsWithAction(ActionId("Jump")).at(0);
    const int spaceId = space->id;
    const size_t before = map->elementMaps().size();
    // The last value is the id of the binding to replace, so K takes over the id of the Space
    // binding and the number of bindings stays the same. Where it is -1, as in the tests below, no
    // existing binding is named.
    ASSERT_TRUE(mapper->Start({ActionId("Jump"), map, AxisRange::Full, spaceId}));
    StepFrames(2);
    Input::SetMouseButton(0, true);
    StepFrames(2);
    Input::SetMouseButton(0, false);
    EXPECT_EQ(mapper->status(), InputMapper::Status::Listening);
    EXPECT_TRUE(mapped.empty());
    StepFrames(1);
    EXPECT_EQ(mapper->status(), InputMapper::Status::Idle);
    ASSERT_EQ(mapped.size(), 1u);
    EXPECT_EQ(mappedAt, std::vector<int64_t>{5});
    EXPECT_EQ(stoppedAt, std::vector<int64_t>{5});
    EXPECT_EQ(mapped[0].id, spaceId);
    EXPECT_EQ(mapped[0].elementIdentifierId, SDL_SCANCODE_K);
    EXPECT_EQ(mapped[0].keyCode, SDLK_k);
    EXPECT_EQ(map->elementMaps().size(), before);
    // Frame 8: the second K press now drives Jump through the new binding. The mapper stopped at
    // frame 5, so neither this K nor Space is taken as another binding.
    StepFrames(3);
    EXPECT_TRUE(player().GetButtonDown("Jump"));
    StepFrames(1);
    EXPECT_EQ(mapped.size(), 1u);
}

TEST_F(InputMapperTest, APadTakesAFreshButtonOrAnAxisPushedPastSevenTenthsAsAHalfAxis) {
    ScriptedInputBackend script;
    script.AddPad(1, 7, "Pad", 2);
    script.PadButton(2, 7, "a", true); // held before the start
    script.Key(4, "K", true);
    script.PadAxis(4, 7, "lefty", 0.65f);
    script.PadAxis(5, 7, "lefty", -0.75f);
    StepFrames(3);
    ControllerMap* map = PlayingMap(ControllerKind::Joystick, 7);
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(mapper->Start({ActionId("Move Vertical"), map, AxisRange::Negative, -1}));
    // Frame 4 offers three things that must not bind: "a", held since frame 2, a key from another
    // device than the map's, and an axis at 0.65, short of 0.7. Frame 5 brings -0.75, which does.
    StepFrames(1);
    EXPECT_TRUE(mapped.empty());
    StepFrames(1);
    ASSERT_EQ(mapped.size(), 1u);
    EXPECT_EQ(mapped[0].elementType, ElementType::Axis);
    EXPECT_EQ(mapped[0].elementIdentifierId, SDL_CONTROLLER_AXIS_LEFTY);
    EXPECT_EQ(mapped[0].axisRange, AxisRange::Negative);
    EXPECT_EQ(mapped[0].axisContribution, Pole::Negative);
    EXPECT_EQ(mapped[0].controllerMapId, map->id);
    EXPECT_EQ(stoppedAt, std::vector<int64_t>{5});
}

TEST_F(InputMapperTest, ListeningEndsAfterTwoUnscaledSecondsOrOnStop) {
    ControllerMap* map = PlayingMap(ControllerKind::Keyboard, 0);
    Time::SetTimeScale(0);
    ASSERT_TRUE(mapper->Start({ActionId("Jump"), map, AxisRange::Full, -1}));
    // Two seconds at 64 frames a second are 128 frames, so the mapper still listens at 127. The
    // time scale is 0, so the limit cannot be running on scaled time.
    StepFrames(127);
    EXPECT_EQ(mapper->status(), InputMapper::Status::Listening);
    StepFrames(1);
    EXPECT_EQ(mapper->status(), InputMapper::Status::Idle);
    EXPECT_EQ(stoppedAt, std::vector<int64_t>{128});
    // Stopping an idle mapper reports nothing: the two stops counted below are the timeout and the
    // Stop that follows a Start.
    mapper->Stop();
    ASSERT_TRUE(mapper->Start({ActionId("Jump"), map, AxisRange::Full, -1}));
    mapper->Stop();
    EXPECT_EQ(stoppedAt.size(), 2u);
    EXPECT_TRUE(mapped.empty());
}

TEST_F(InputMapperTest, AMouseMapCannotBeListenedTo) {
    ControllerMap* map = PlayingMap(ControllerKind::Mouse, 0);
    // If the catalogue gives no mouse map for "Playing", one is added, so that Start is refused
    // because of the map's kind and not because the pointer is null.
    if (!map) {
        map = &player().AddControllerMap(ControllerMap{});
        map->controllerKind = ControllerKind::Mouse;
    }
    EXPECT_FALSE(mapper->Start({ActionId("Jump"), map, AxisRange::Full, -1}));
    EXPECT_EQ(mapper->status(), InputMapper::Status::Idle);
}

} // namespace
