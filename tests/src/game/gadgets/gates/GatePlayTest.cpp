// Gates in play on levels built through the model, the shipped cat driven only by scripted keys and
// each run twice with one trace: a Hold button opening a linear gate on time and, stepped off
// half-way, sending it back in half the time, one button switching
// three gates with two switch sounds, an auto platform carrying the cat on pinned frames, and a
// switch button turning a bridge that launches the toast standing on its rising end, and one switching
// a gravity zone off under the cat, and a hidden sector that the cat walks through, picking up the
// toast inside; a follow camera live only while its switch button is on, a follow path whose
// switch button rides it with the platform carrying the cat, a descending gate crushing the cat
// that holds against a wall on the side it would be slid to, and under flipped gravity a rising gate
// sliding the cat on the ceiling aside.

#include "game/gadgets/gates/FollowCameraUnit.h"
#include "game/gadgets/gates/FollowPathUnit.h"
#include "game/gadgets/gates/GravityZoneUnit.h"
#include "game/gadgets/gates/HiddenSector.h"
#include "game/gadgets/gates/HiddenSectorUnit.h"
#include "game/gadgets/gates/MovingPlatformUnit.h"
#include "game/gadgets/gates/PosGateUnit.h"
#include "game/gadgets/gates/RotGateUnit.h"

#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/VirtualCamera.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/gadgets/PlayerButton.h"
#include "game/gadgets/PlayerButtonUnit.h"
#include "support/LevelPlay.h"

#include <fmt/format.h>

#include <cmath>

using namespace engine;

namespace {

// The tests share one pattern: build the level and its units, connect a button to its target with
// AddTarget, spawn the characters, script the keys from the next frame on, and step until the
// target's state changes. That frame is then the zero from which later positions are timed, at 64
// frames to the second. The waiting loops are bounded, so a change that does not come ends in a
// failed check instead of a hang. Each run builds its own level inside the lambda given to
// RunTwice, so nothing is carried over by the test itself.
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
            // Gate i stands on column 8 + 2i, so three gates stand on columns 8, 10 and 12 with an
            // empty column between neighbours. The linear ease makes the share of time passed
            // equal to the share of height risen, which the timing checks rely on.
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
        // Gives up after 200 frames and returns the current frame in that case too, so callers
        // must check State() themselves. A gate that is already on returns at once without a step.
        for (int i = 0; i < 200 && !gate->State(); ++i)
            engine::Engine::Current().Step();
        return Time::frameCount();
    }
};

TEST_F(GatePlay, AHoldButtonOpensTheLinearGateOnTime) {
    RunTwice([&] {
        PositionGate* gate = Level(1).front();
        // Read before the first step, while the gate is still at its closed height. The cat needs
        // no keys here: it spawns at x 2.5, the middle of the button's cell.
        const float start = gate->transform()->position().y;
        PlayerZuri* cat = SpawnCat({2.5f, 0.45f, 0});
        TraceCat(cat);
        const int64_t on = StepUntilOn(gate);
        ASSERT_TRUE(gate->State());
        // 32 frames are half a second, so the gate has done 2 of its 4 units; the next 32 complete
        // the move.
        StepFrames(32);
        EXPECT_NEAR(gate->transform()->position().y, start + 2, 0.1f) << "half-way at the start + 2";
        StepFrames(32);
        EXPECT_NEAR(gate->transform()->position().y, start + 4, 1e-4f);
        EXPECT_EQ(Time::frameCount(), on + 64);
        EXPECT_FALSE(gate->movingMotion()->InMotion) << "the move ends on that frame";
        EXPECT_EQ(SoundPosts("Play_sfx_door_open"), 1);
    });
}

TEST_F(GatePlay, SteppingOffTheHoldButtonHalfWaySendsTheGateBackInHalfTheTime) {
    RunTwice([&] {
        PositionGate* gate = Level(1).front();
        const float start = gate->transform()->position().y;
        input();
        PlayerZuri* cat = SpawnCat({-2.5f, 0.45f, 0});
        TraceCat(cat);
        StepFrames(8);
        // Onto the button and stopping there.
        const int64_t walk = Time::frameCount() + 1;
        // The key is held for 27 frames, which brings the cat from x -2.5 to rest on the button at
        // x 2 to 3. A hold long enough to carry it across would release the gate too early.
        ASSERT_TRUE(Script(fmt::format("{} key down D\n{} key up D\n", walk, walk + 27)));
        const int64_t on = StepUntilOn(gate);
        ASSERT_TRUE(gate->State());
        StepFrames(int(on + 32 - Time::frameCount()));
        ASSERT_TRUE(gate->State()) << "still on the button";
        // Off it again, half-way up.
        ASSERT_TRUE(Script(fmt::format("{} key down A\n", Time::frameCount() + 1)));
        // Walking off takes some frames, during which the gate goes on rising, so it turns back a
        // little past half-way and not at exactly 2.
        for (int i = 0; i < 100 && gate->State(); ++i)
            engine::Engine::Current().Step();
        ASSERT_FALSE(gate->State()) << "the cat walked off the button";
        const int64_t off = Time::frameCount();
        // Measured on the frame the gate turned off, because the time of the way back depends on
        // it: a gate that had risen 2.5 needs 2.5 / 4 * 64 = 40 frames. The range check makes sure
        // that it really turned back in mid-move, neither at rest nor fully open.
        const float risen = gate->transform()->position().y - start;
        EXPECT_GT(risen, 1.5f);
        EXPECT_LT(risen, 3.0f);
        for (int i = 0; i < 200 && gate->movingMotion()->InMotion; ++i)
            engine::Engine::Current().Step();
        EXPECT_NEAR(gate->transform()->position().y, start, 1e-4f);
        // Back at the gate's own 4 units a second: in the share of the second it had risen.
        EXPECT_NEAR(double(Time::frameCount() - off), risen / 4 * 64, 1.5);
        EXPECT_EQ(SoundPosts("Play_sfx_door_open"), 1);
        EXPECT_EQ(SoundPosts("Play_sfx_door_close"), 1);
    });
}

TEST_F(GatePlay, ThreeGatesOnOneButtonMakeTwoSwitchSounds) {
    RunTwice([&] {
        std::vector<PositionGate*> gates = Level(3);
        SpawnCat({2.5f, 0.45f, 0});
        // The returned frame is not needed; the loop below checks the state of all three gates,
        // which also covers a wait that ran out.
        StepUntilOn(gates.front());
        for (PositionGate* gate : gates)
            EXPECT_TRUE(gate->State());
        // Three gates open together but only two sounds are posted, so the sounds do not grow with
        // the number of gates on a button.
        EXPECT_EQ(SoundPosts("Play_sfx_door_open"), 2);
    });
}

TEST_F(GatePlay, AnAutoPlatformStandsAtItsEndsOnPinnedFramesAndCarriesTheCat) {
    const auto trace = RunTwice([&] {
        PlaceWall(GridRect({-10, -2}, {40, -1}));
        // The platform covers x 0 to 3 with its top at y 3. The cat spawns at its middle, x 1.5,
        // which is why the riding check below expects no distance between the two.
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
        // Taken before EnterPlayState starts the delay, so the pinned positions are offsets from
        // the resting place.
        const float x0 = gate->transform()->position().x;
        unit->EnterPlayState();
        // Delay 0.5 s, then 1 s out, 1 s pause, 1 s back, 1 s pause: a 4 s cycle.
        const int64_t start = Time::frameCount();
        // In frames the delay is 32, each move 64 and each pause 64. The platform arrives at 96
        // and is pinned at 97; it is still there at 160, when the pause ends; it is back at 224
        // and pinned at 225. The last two pins repeat the arrivals one cycle of 256 frames later,
        // so a drift from cycle to cycle would show.
        const struct {
            int64_t frame;
            float x;
        } pins[] = {{32, 0},       {32 + 65, 4},       {32 + 128, 4},
                    {32 + 193, 0}, {32 + 256 + 65, 4}, {32 + 256 + 193, 0}};
        for (const auto& pin : pins) {
            // Steps the gap to the next pin, for example 97 - 32 = 65 frames, so the pins must
            // stay in ascending order.
            StepFrames(int(start + pin.frame - Time::frameCount()));
            EXPECT_NEAR(gate->transform()->position().x - x0, pin.x, 1e-3f) << pin.frame;
            EXPECT_NEAR(cat->transform()->position().x - gate->transform()->position().x, 0, 0.05f)
                << "riding";
        }
        EXPECT_FALSE(gate->State()) << "an auto platform ignores its button";
        EXPECT_EQ(SoundPosts("Play_sfx_door_open") + SoundPosts("Play_sfx_door_close"), 0);
    });
    // Two runs that recorded nothing would agree as well, so the comparison counts only if the
    // trace holds something.
    EXPECT_FALSE(trace.empty());
}

TEST_F(GatePlay, ASwitchButtonTurnsABridgeThatLaunchesTheToastOnItsRisingEnd) {
    const auto trace = RunTwice([&] {
        PlaceWall(GridRect({-10, -2}, {40, -1}));
        auto* button = dynamic_cast<PlayerButtonUnit*>(Place(UnitType::Button, GridRect(5, 0)));
        // Type 1 is the switch button: crossing it flips its target, and the target keeps that
        // state after the cat has left. A Hold button would let go again.
        button->ToggleState(PlayerButtonUnit::TOGGLE_BUTTON_TYPE, 1);
        auto* bridge = dynamic_cast<RotGateUnit*>(Place(UnitType::RotGate, GridRect({10, 4}, {14, 4})));
        bridge->EnterPlayState();
        RotationGate* gate = bridge->gate.Get();
        button->button->AddTarget(gate);
        input();
        PlayerZuri* cat = SpawnCat({1.5f, 0.45f, 0});
        TraceCat(cat);
        // The bridge covers x 10 to 15, so the toast at 10.9 stands near its left end, the one
        // that goes up in the turn.
        PlayerToast* toast = SpawnToast({10.9f, 5.3f, 0});
        StepFrames(16);
        ASSERT_TRUE(Script(fmt::format("{} key down D\n", Time::frameCount() + 1)));
        for (int i = 0; i < 200 && !gate->isOn; ++i)
            engine::Engine::Current().Step();
        ASSERT_TRUE(gate->isOn) << "the cat reached the button";
        // The button's cell is x 5 to 6; half a cell is allowed on either side, so the turn is
        // known to come from the cat on the button.
        EXPECT_GT(cat->transform()->position().x, 4.5f);
        EXPECT_LT(cat->transform()->position().x, 6.5f);
        // Read on the frame the gate turned on. By then the toast, which stood left of the pivot,
        // is already more than 1 unit to the right of it: the sweep moves it in that same step.
        const float x = toast->transform()->position().x;
        EXPECT_GT(x, gate->lastSweep().spinOrigin.x + 1) << "ahead of the standing bar";
        EXPECT_EQ(EventCount("GameEvent.PlaySpriteTrailByCharacter"), 1);
        EXPECT_EQ(SoundPosts("Play_sfx_bridge_open"), 1);
        // More than 2 units in 4 frames is over 32 units per second, so a toast that merely fell
        // or slid would not pass.
        StepFrames(4);
        EXPECT_GT(toast->transform()->position().x, x + 2) << "launched along the sweep";
        StepSeconds(1);
        EXPECT_EQ(EventCount("GameEvent.KillPlayer"), 0);
        EXPECT_TRUE(gate->isOn) << "a switch button keeps it turned";
    });
    EXPECT_FALSE(trace.empty());
}

TEST_F(GatePlay, ASwitchButtonTurnsAGravityZoneOffAndTheCatsGravityReturns) {
    const auto trace = RunTwice([&] {
        PlaceWall(GridRect({-10, -2}, {40, -1}));
        PlaceWall(GridRect({-10, 12}, {40, 13}));
        auto* zone =
            dynamic_cast<GravityZoneUnit*>(Place(UnitType::GravityZone, GridRect({-4, 0}, {20, 11})));
        // With this default the zone works from the start while its State() is still false.
        // Switching it makes State() true and turns the gravity off, so further down a true state
        // means that the zone is off.
        zone->ToggleState(GravityZoneUnit::DEFAULT_STATE, 1);
        zone->EnterPlayState();
        // The button hangs from the ceiling, where the zone's flipped gravity holds the cat.
        auto* button = dynamic_cast<PlayerButtonUnit*>(Place(UnitType::Button, GridRect(5, 11)));
        button->ToggleState(PlayerButtonUnit::TOGGLE_BUTTON_TYPE, 1);
        // Direction 2 makes the button hang from the ceiling, whose underside is at y 12, so the
        // cat walking there upside down can cross it.
        button->ToggleState(PlayerButtonUnit::TOGGLE_DIRECTION, 2);
        button->button->AddTarget(zone->triggerZone.Get());
        input();
        PlayerZuri* cat = SpawnCat({1.5f, 11.5f, 0});
        TraceCat(cat);
        StepSeconds(0.5);
        ASSERT_TRUE(cat->characterGravity()->IsFlipped) << "the zone is on from the start";
        ASSERT_TRUE(Script(fmt::format("{} key down D\n", Time::frameCount() + 1)));
        GravityTriggerZone* trigger = zone->triggerZone.Get();
        for (int i = 0; i < 200 && !trigger->State(); ++i)
            engine::Engine::Current().Step();
        ASSERT_TRUE(trigger->State()) << "the cat reached the button";
        // The gravity object goes inactive at once, while the look takes its time: Alpha() is
        // checked only after 0.25 s, or 16 frames, because the 0.2 s fade needs about 13.
        EXPECT_FALSE(trigger->gravityGOs.front()->activeSelf());
        StepSeconds(0.25);
        EXPECT_NEAR(trigger->Alpha(), 0, 1e-4f) << "faded out in 0.2 s";
        // Leaves the cat time to turn over and drop the 12 units from the ceiling to the floor.
        StepSeconds(1);
        EXPECT_FALSE(cat->characterGravity()->IsFlipped) << "its gravity returns";
        EXPECT_LT(cat->transform()->position().y, 2) << "fallen to the floor";
        EXPECT_EQ(EventCount("GameEvent.KillPlayer"), 0);
    });
    EXPECT_FALSE(trace.empty());
}

TEST_F(GatePlay, AHiddenSectorStaysRevealedWhileTheToastIsInsideAndCoversWhenBothAreOut) {
    const auto trace = RunTwice([&] {
        PlaceWall(GridRect({-10, -2}, {40, -1}));
        // The sector covers x 8 to 14 and y 0 to 6. The toast at 12.5 is inside from the start and
        // the cat at 2.5 outside.
        auto* unit =
            dynamic_cast<HiddenSectorUnit*>(Place(UnitType::HiddenSector, GridRect({8, 0}, {13, 5})));
        unit->EnterPlayState();
        HiddenSector* sector = unit->hiddenSector.Get();
        input();
        PlayerZuri* cat = SpawnCat({2.5f, 0.45f, 0});
        TraceCat(cat);
        SpawnToast({12.5f, 0.3f, 0});
        StepSeconds(0.5);
        EXPECT_EQ(EventCount("GameEvent.RevealHiddenSector"), 1) << "the toast inside";
        // A lerp of 0 is fully revealed and 1 fully covered.
        EXPECT_EQ(sector->lerp, 0);
        ASSERT_TRUE(Script(fmt::format("{} key down D\n", Time::frameCount() + 1)));
        // Waits until the cat is a full unit past the left edge at 8, so that it is surely inside.
        // Its entry raises the event again although the sector is already revealed.
        for (int i = 0; i < 200 && cat->transform()->position().x < 9; ++i)
            engine::Engine::Current().Step();
        StepFrames(2);
        EXPECT_EQ(EventCount("GameEvent.RevealHiddenSector"), 2) << "and the cat";
        for (int i = 0; i < 200 && EventCount("GameEvent.PlayerAssemble") == 0; ++i)
            engine::Engine::Current().Step();
        StepFrames(2);
        // The right edge is at 14, so below 13 the cat itself is still inside. Without this the
        // next check could not tell who keeps the sector revealed.
        ASSERT_LT(cat->transform()->position().x, 13) << "picked up inside";
        EXPECT_EQ(sector->lerp, 0) << "the toast is out of it, the cat still in: revealed";
        // Stops 2 units past the right edge, then half a second lets the cover close fully.
        // Covering raises no reveal event, so the count stays at 2.
        for (int i = 0; i < 300 && cat->transform()->position().x < 16; ++i)
            engine::Engine::Current().Step();
        StepSeconds(0.5);
        EXPECT_EQ(sector->lerp, 1) << "both out: covered";
        EXPECT_EQ(EventCount("GameEvent.RevealHiddenSector"), 2);
    });
    EXPECT_FALSE(trace.empty());
}

TEST_F(GatePlay, AFollowCameraOnASwitchButtonIsLiveOnlyWhileOn) {
    const auto trace = RunTwice([&] {
        PlaceWall(GridRect({-10, -2}, {40, -1}));
        auto* button = dynamic_cast<PlayerButtonUnit*>(Place(UnitType::Button, GridRect(5, 0)));
        button->ToggleState(PlayerButtonUnit::TOGGLE_BUTTON_TYPE, 1);
        auto* unit =
            dynamic_cast<FollowCameraUnit*>(Place(UnitType::FollowCamera, GridRect({12, 4}, {13, 5})));
        unit->ToggleState(FollowCameraUnit::TOGGLE_CAMERA_SETTING, 1);
        unit->EnterPlayState();
        FollowCamera* camera = unit->followCamera.Get();
        button->button->AddTarget(camera);
        input();
        PlayerZuri* cat = SpawnCat({1.5f, 0.45f, 0});
        TraceCat(cat);
        StepFrames(16);
        EXPECT_NE(VirtualCamera::Live(), camera->virtualCamera.Get()) << "off at the start";
        // Over the button and on: the camera is live, at its preset's distance.
        ASSERT_TRUE(Script(fmt::format("{} key down D\n", Time::frameCount() + 1)));
        for (int i = 0; i < 200 && !camera->State(); ++i)
            engine::Engine::Current().Step();
        ASSERT_TRUE(camera->State());
        EXPECT_EQ(VirtualCamera::Live(), camera->virtualCamera.Get());
        EXPECT_EQ(camera->virtualCamera->body.cameraDistance, 17);
        // The button's cell ends at x 6, so at 8 the cat is well clear of it and the next check
        // sees the state kept without contact.
        for (int i = 0; i < 200 && cat->transform()->position().x < 8; ++i)
            engine::Engine::Current().Step();
        EXPECT_TRUE(camera->State()) << "a switch button stays on off it";
        // Back over it: off, and the camera is no longer used.
        const int64_t back = Time::frameCount() + 1;
        // Both keys change on one frame, so the cat turns round at once and crosses the same
        // button from the other side, which flips the camera off.
        ASSERT_TRUE(Script(fmt::format("{} key up D\n{} key down A\n", back, back)));
        for (int i = 0; i < 200 && camera->State(); ++i)
            engine::Engine::Current().Step();
        ASSERT_FALSE(camera->State());
        EXPECT_NE(VirtualCamera::Live(), camera->virtualCamera.Get());
    });
    EXPECT_FALSE(trace.empty());
}

TEST_F(GatePlay, AFollowPathOnASwitchButtonCarriesItsPlatformAndTheCat) {
    const auto trace = RunTwice([&] {
        // A path straight up from the cell (0, -2); its platform, a wall, and its switch button ride it.
        auto* path = dynamic_cast<FollowPathUnit*>(Place(UnitType::FollowPath, GridRect({0, -2}, {1, -1})));
        std::vector<GridRect> tiles;
        // Tile i covers rows 2i - 2 and 2i - 1, with its centre at y = 2i - 1: the path runs from
        // -1 to 7, 8 units long.
        for (int i = 0; i < 5; ++i)
            tiles.push_back(GridRect({0, -2 + i * 2}, {1, -1 + i * 2}));
        path->SetCoordinateList(tiles);
        path->UpdateVisual();
        // This wall is the only ground in the level, with its top at y 0. If it did not ride the
        // path, the cat would have nothing to be carried by.
        Unit* platform = PlaceWall(GridRect({-3, -1}, {9, -1}));
        platform->SetParent(path);
        auto* button = dynamic_cast<PlayerButtonUnit*>(Place(UnitType::Button, GridRect(2, 0)));
        button->ToggleState(PlayerButtonUnit::TOGGLE_BUTTON_TYPE, 1);
        button->childable = true;
        button->SetParent(path);
        path->EnterPlayState();
        button->button->AddTarget(path->followPath.Get());
        FollowPath* follow = path->followPath.Get();
        Transform* node = path->followerNode.Get();
        input();
        PlayerZuri* cat = SpawnCat({-1.5f, 0.45f, 0});
        TraceCat(cat);
        StepFrames(16);
        // The distances are taken at rest, before the path is switched on. Later checks compare
        // against them, so they hold at whatever height the node has reached.
        const float y0 = node->position().y;
        const float riding = cat->transform()->position().y - node->position().y;
        const float platformFromNode = platform->transform()->position().y - node->position().y;
        // Presses a key for 40 frames from the next frame on and then lets go. One walk takes the
        // cat across the button at x 2 to 3 and leaves it standing on the platform, so a single
        // walk flips the switch once.
        const auto walk = [&](const char* key) {
            const int64_t at = Time::frameCount() + 1;
            EXPECT_TRUE(Script(fmt::format("{} key down {}\n{} key up {}\n", at, key, at + 40, key)));
        };
        walk("D");
        for (int i = 0; i < 100 && !follow->State(); ++i)
            engine::Engine::Current().Step();
        ASSERT_TRUE(follow->State()) << "the cat switched it on";
        StepSeconds(1);
        EXPECT_GT(cat->transform()->position().x, 3.5f) << "walked off the button's far side";
        EXPECT_GT(node->position().y, y0 + 1);
        EXPECT_NEAR(cat->transform()->position().y - node->position().y, riding, 0.05f) << "the cat rides";
        // The platform is a child of the path and must keep its distance almost exactly. The cat
        // is no child and only stands on it, so its checks allow 0.05.
        EXPECT_NEAR(platform->transform()->position().y - node->position().y, platformFromNode, 1e-4f);
        walk("A");
        for (int i = 0; i < 100 && follow->State(); ++i)
            engine::Engine::Current().Step();
        ASSERT_FALSE(follow->State()) << "back over the button: off";
        // Read once the path is off; after half a second the height must be exactly the same, so
        // even a slow creep would fail.
        const float held = node->position().y;
        StepSeconds(0.5);
        EXPECT_EQ(node->position().y, held) << "held where it was";
        EXPECT_NEAR(cat->transform()->position().y - node->position().y, riding, 0.05f);
        walk("D");
        for (int i = 0; i < 100 && !follow->State(); ++i)
            engine::Engine::Current().Step();
        ASSERT_TRUE(follow->State()) << "on again: it resumes";
        // At the default 2 units per second the whole 8 units take 4 s, or 256 frames, so 400 are
        // enough for what remains.
        for (int i = 0; i < 400 && EventCount("GameEvent.FollowPathEndReached") == 0; ++i)
            engine::Engine::Current().Step();
        EXPECT_EQ(EventCount("GameEvent.FollowPathEndReached"), 1);
        EXPECT_GT(node->position().y, held);
        EXPECT_NEAR(cat->transform()->position().y - node->position().y, riding, 0.05f)
            << "carried to the end";
        EXPECT_EQ(EventCount("GameEvent.KillPlayer"), 0);
    });
    EXPECT_FALSE(trace.empty());
}

TEST_F(GatePlay, ACatPressedAgainstAWallUnderADescendingGateDiesByCrushing) {
    // The gate comes down on the cat, which holds against the wall on the side it would be slid to.
    const auto trace = RunTwice([&] {
        PlaceWall(GridRect({-10, -2}, {20, -1}));
        // The wall's left side is at x 6, flush with the right side of the gate, which covers x 4
        // to 6. No gap is left for the cat to be slid into.
        PlaceWall(GridRect({6, 0}, {7, 9}));
        auto* button = dynamic_cast<PlayerButtonUnit*>(Place(UnitType::Button, GridRect(1, 0)));
        button->ToggleState(PlayerButtonUnit::TOGGLE_BUTTON_TYPE, 1);
        auto* unit = dynamic_cast<PosGateUnit*>(Place(UnitType::PosGate, GridRect({4, 4}, {5, 7})));
        // The gate starts on rows 4 to 7, its centre at y 6, and comes down by 4 to rows 0 to 3,
        // its centre at y 2.
        unit->gate->toggleOffset = {0, -4, 0};
        unit->SaveGateOffsetToUnitData();
        unit->ToggleState(GateOffsetUnit::TOGGLE_EASE, 3);
        unit->EnterPlayState();
        PositionGate* gate = unit->gate.Get();
        button->button->AddTarget(gate);
        input();
        PlayerZuri* cat = SpawnCat({-2.5f, 0.45f, 0});
        TraceCat(cat);
        StepSeconds(0.5);
        // The key is not released, so the cat runs over the button at x 1 to 2 and on under the
        // gate, and is still pressing against the wall when the gate arrives.
        ASSERT_TRUE(Script(fmt::format("{} key down D\n", Time::frameCount() + 1)));
        for (int i = 0; i < 200 && !gate->State(); ++i)
            engine::Engine::Current().Step();
        ASSERT_TRUE(gate->State()) << "the cat crossed the button";
        for (int i = 0; i < 200 && EventCount("GameEvent.KillPlayer") == 0; ++i)
            engine::Engine::Current().Step();
        ASSERT_EQ(EventCount("GameEvent.KillPlayer"), 1) << "crushed";
        // The wall at x 6 stops the cat with its centre 0.45 short of it, about half its width. A
        // slide would have moved it from there.
        EXPECT_NEAR(cat->transform()->position().x, 5.55f, 0.05f) << "not slid into the wall";
        // The gate's centre would be at y 2 on the floor, so a height above 2.5 shows that the
        // cat's body held it up. It is kept to check that the gate neither finishes the move nor
        // goes back in the second after.
        const float stopped = gate->transform()->position().y;
        EXPECT_GT(stopped, 2.5f) << "stopped on the cat, short of the floor";
        StepSeconds(1);
        EXPECT_EQ(EventCount("GameEvent.KillPlayer"), 1) << "once";
        EXPECT_EQ(gate->transform()->position().y, stopped) << "the crusher is cancelled";
    });
    EXPECT_FALSE(trace.empty());
}

TEST_F(GatePlay, UnderFlippedGravityARisingGateSlidesTheCatOnTheCeilingHalfItsWidth) {
    // Upside down, the ceiling is the cat's floor: a gate rising into it is what would crush it, and
    // the cat is slid aside instead. The toast, dropped onto the button outside the zone, starts it.
    const auto trace = RunTwice([&] {
        PlaceWall(GridRect({-10, -2}, {20, -1}));
        PlaceWall(GridRect({-10, 10}, {20, 11}));
        // The zone covers x 3 to 13. The cat and the gate are in it, while the button at x -5 is
        // outside, so the toast dropped there falls down as usual.
        auto* zone = dynamic_cast<GravityZoneUnit*>(Place(UnitType::GravityZone, GridRect({3, 0}, {12, 9})));
        zone->ToggleState(GravityZoneUnit::DEFAULT_STATE, 1);
        zone->EnterPlayState();
        auto* button = dynamic_cast<PlayerButtonUnit*>(Place(UnitType::Button, GridRect(-5, 0)));
        button->ToggleState(PlayerButtonUnit::TOGGLE_BUTTON_TYPE, 1);
        // The gate covers x 6 to 8 and y 2 to 6. Rising by 4, it brings its top to the ceiling at
        // y 10 and leaves no room for the cat between them.
        auto* unit = dynamic_cast<PosGateUnit*>(Place(UnitType::PosGate, GridRect({6, 2}, {7, 5})));
        unit->ToggleState(GateOffsetUnit::TOGGLE_EASE, 3);
        unit->EnterPlayState();
        PositionGate* gate = unit->gate.Get();
        button->button->AddTarget(gate);
        input();
        // At 7.6 the cat is right of the gate's centre line at x 7, so it is slid to the right,
        // where the way is free.
        PlayerZuri* cat = SpawnCat({7.6f, 9.5f, 0});
        TraceCat(cat);
        StepSeconds(0.5);
        ASSERT_TRUE(cat->characterGravity()->IsFlipped);
        // Taken after the cat has settled on the ceiling and before the toast starts the gate, so
        // the difference later is the slide alone.
        const float x = cat->transform()->position().x;
        SpawnToast({-4.5f, 1.5f, 0});
        for (int i = 0; i < 100 && !gate->State(); ++i)
            engine::Engine::Current().Step();
        ASSERT_TRUE(gate->State()) << "the toast landed on the button";
        StepSeconds(1.5);
        EXPECT_EQ(EventCount("GameEvent.KillPlayer"), 0);
        // Slid by half its width on each push that still met the bar, away from its centre line, until
        // clear of the gate's right side (x 8).
        const float slid = cat->transform()->position().x - x;
        // With a half width of about 0.45, the cat must get from 7.6 to 8.45 to be clear, 0.85 in
        // all. One push of 0.45 is not enough and two make 0.9, which fits the upper limit of two
        // pushes plus 0.15.
        const float half = cat->controller()->Width() * 0.5f;
        EXPECT_GE(slid, half);
        EXPECT_LE(slid, 2 * half + 0.15f);
        EXPECT_GE(cat->transform()->position().x - half, 8 - 0.05f) << "clear of the gate";
        EXPECT_GT(cat->transform()->position().y, 9) << "still on the ceiling";
    });
    EXPECT_FALSE(trace.empty());
}

TEST_F(GatePlay, UnderFlippedGravityAWallHangingBesideTheCatOnTheCeilingStopsIt) {
    // Walking right and left along the ceiling into a wall one cell high hanging from it, alone and
    // carrying the toast: the wall's side stops the cat's side.
    struct Case {
        bool right;
        bool withToast;
    };
    bool first = true;
    for (const Case c : {Case{true, false}, Case{false, false}, Case{true, true}, Case{false, true}}) {
        // The test framework sets the fixture up once per test, not once per case. Later cases
        // therefore tear it down and set it up by hand, or they would start in the level of the
        // case before; the first one is already set up.
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        // Declared outside the lambda because it is checked after both runs; it then holds the
        // value of the last run that got that far.
        float side = 0;
        const auto trace = RunTwice([&] {
            PlaceWall(GridRect({-10, -2}, {20, -1}));
            PlaceWall(GridRect({-10, 10}, {20, 11}));
            // The hanging wall fills row 9, right below the ceiling at y 10. On the right its near
            // side is at x 8, on the left at x 2, and these are the two values expected at the
            // end.
            PlaceWall(c.right ? GridRect({8, 9}, {9, 9}) : GridRect({0, 9}, {1, 9}));
            auto* zone =
                dynamic_cast<GravityZoneUnit*>(Place(UnitType::GravityZone, GridRect({-5, 0}, {15, 9})));
            zone->ToggleState(GravityZoneUnit::DEFAULT_STATE, 1);
            zone->EnterPlayState();
            input();
            PlayerZuri* cat = SpawnCat({4.5f, 9.5f, 0});
            if (c.withToast)
                SpawnToast({4.5f, 8.5f, 0});
            TraceCat(cat);
            StepSeconds(0.5);
            // A failed ASSERT leaves only the lambda, so the checks after RunTwice still run and
            // may fail too; the first message is the one to look at.
            ASSERT_TRUE(cat->characterGravity()->IsFlipped);
            ASSERT_GT(cat->transform()->position().y, 9) << "on the ceiling";
            ASSERT_TRUE(Script(fmt::format("{} key down {}\n", Time::frameCount() + 1, c.right ? "D" : "A")));
            // The key stays down for the full 2 s, long enough to reach the wall from x 4.5 and
            // keep pushing, so the position read is that of a cat held by the wall.
            StepSeconds(2);
            const float half = cat->controller()->Width() * 0.5f;
            // The side that faces the wall: half a width is added when walking right and taken off
            // when walking left, so the result can be compared with the wall's side directly.
            side = cat->transform()->position().x + (c.right ? half : -half);
            EXPECT_GT(cat->transform()->position().y, 9) << "still on the ceiling";
        });
        EXPECT_FALSE(trace.empty());
        EXPECT_NEAR(side, c.right ? 8 : 2, 0.05f) << c.right << c.withToast;
    }
}

} // namespace
