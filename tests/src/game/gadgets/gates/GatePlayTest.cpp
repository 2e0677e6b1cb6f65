// Gates in play on levels built through the model, the shipped cat driven only by scripted keys and
// each run twice with one trace: a Hold button opening a linear gate on time, one button switching
// three gates with two switch sounds, and an auto platform carrying the cat on pinned frames.

#include "game/gadgets/gates/MovingPlatformUnit.h"
#include "game/gadgets/gates/PosGateUnit.h"

#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/characters/PlayerZuri.h"
#include "game/gadgets/PlayerButton.h"
#include "game/gadgets/PlayerButtonUnit.h"
#include "support/LevelPlay.h"

#include <cmath>

using namespace engine;

namespace {

class GatePlay : public engine::testing::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        UnitSettings::InitSingleton();
    }
    // A floor with its top at y = 0, a Hold button on cell (2, 0) and `count` linear gates of
    // 1 x 4 cells from x = 8 on, rising by 4 in 1 s.
    std::vector<PositionGate*> Level(int count) {
        PlaceWall(GridRect({-10, -2}, {40, -1}));
        auto* button = dynamic_cast<PlayerButtonUnit*>(Place(UnitType::Button, GridRect(2, 0)));
        std::vector<PositionGate*> gates;
        for (int i = 0; i < count; ++i) {
            auto* unit = dynamic_cast<PosGateUnit*>(
                Place(UnitType::PosGate, GridRect({8 + i * 2, 0}, {8 + i * 2, 3})));
            unit->ToggleState(GateOffsetUnit::TOGGLE_EASE, 3);
            unit->EnterPlayState();
            button->button->AddTarget(unit->gate.Get());
            gates.push_back(unit->gate.Get());
        }
        return gates;
    }
    // The frame in which the first gate turned on.
    static int64_t StepUntilOn(PositionGate* gate) {
        for (int i = 0; i < 200 && !gate->State(); ++i)
            engine::Engine::Current().Step();
        return Time::frameCount();
    }
};

TEST_F(GatePlay, AHoldButtonOpensTheLinearGateOnTime) {
    RunTwice([&] {
        PositionGate* gate = Level(1).front();
        const float start = gate->transform()->position().y;
        PlayerZuri* cat = SpawnCat({2.5f, 0.45f, 0});
        TraceCat(cat);
        const int64_t on = StepUntilOn(gate);
        ASSERT_TRUE(gate->State());
        StepFrames(32);
        EXPECT_NEAR(gate->transform()->position().y, start + 2, 0.1f) << "half-way at the start + 2";
        StepFrames(32);
        EXPECT_NEAR(gate->transform()->position().y, start + 4, 1e-4f);
        EXPECT_EQ(Time::frameCount(), on + 64);
        EXPECT_FALSE(gate->movingMotion()->InMotion) << "the move ends on that frame";
        EXPECT_EQ(SoundPosts("Play_sfx_door_open"), 1);
    });
}

TEST_F(GatePlay, ThreeGatesOnOneButtonMakeTwoSwitchSounds) {
    RunTwice([&] {
        std::vector<PositionGate*> gates = Level(3);
        SpawnCat({2.5f, 0.45f, 0});
        StepUntilOn(gates.front());
        for (PositionGate* gate : gates)
            EXPECT_TRUE(gate->State());
        EXPECT_EQ(SoundPosts("Play_sfx_door_open"), 2);
    });
}

TEST_F(GatePlay, AnAutoPlatformStandsAtItsEndsOnPinnedFramesAndCarriesTheCat) {
    const auto trace = RunTwice([&] {
        PlaceWall(GridRect({-10, -2}, {40, -1}));
        auto* unit =
            dynamic_cast<MovingPlatformUnit*>(Place(UnitType::MovingPlatform, GridRect({0, 2}, {2, 2})));
        unit->gate->toggleOffset = {4, 0, 0};
        unit->SaveGateOffsetToUnitData();
        unit->SetProperty(MovingPlatformUnit::INPUT_DELAY_TIME, "0.5");
        unit->ToggleState(MovingPlatformUnit::TOGGLE_EASE, 3);
        unit->ToggleState(MovingPlatformUnit::TOGGLE_AUTO, 1);
        auto* button = dynamic_cast<PlayerButtonUnit*>(Place(UnitType::Button, GridRect(20, 0)));
        button->button->AddTarget(unit->gate.Get());
        PositionGate* gate = unit->gate.Get();
        PlayerZuri* cat = SpawnCat({1.5f, 3.5f, 0});
        TraceCat(cat);
        StepFrames(8);
        const float x0 = gate->transform()->position().x;
        unit->EnterPlayState();
        // Delay 0.5 s, then 1 s out, 1 s pause, 1 s back, 1 s pause: a 4 s cycle.
        const int64_t start = Time::frameCount();
        const struct {
            int64_t frame;
            float x;
        } pins[] = {{32, 0},       {32 + 65, 4},       {32 + 128, 4},
                    {32 + 193, 0}, {32 + 256 + 65, 4}, {32 + 256 + 193, 0}};
        for (const auto& pin : pins) {
            StepFrames(int(start + pin.frame - Time::frameCount()));
            EXPECT_NEAR(gate->transform()->position().x - x0, pin.x, 1e-3f) << pin.frame;
            EXPECT_NEAR(cat->transform()->position().x - gate->transform()->position().x, 0, 0.05f)
                << "riding";
        }
        EXPECT_FALSE(gate->State()) << "an auto platform ignores its button";
        EXPECT_EQ(SoundPosts("Play_sfx_door_open") + SoundPosts("Play_sfx_door_close"), 0);
    });
    EXPECT_FALSE(trace.empty());
}

} // namespace
