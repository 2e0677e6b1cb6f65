// The rooms-and-buttons gadgets played in level scenes: each level built through the level model,
// written in the stored format, read back as a level scene and driven by scripted keys of the default
// map (the copy cat alone is set down by hand); every case runs twice with one trace. Rooms and their
// check points, a deadly strip's respawn, buttons, key orbs, the hold switch, crates, weight boxes,
// sensors, trigger areas, and the shipped level, whose bytes are pinned here too.

#include "Drumel.Common/CameraManager.h"
#include "Drumel.Common/GameEvent.h"
#include "Vesk.LD.Runtime/model/CameraBounds.h"
#include "Vesk.LD.Runtime/model/LevelData.h"
#include "Vesk.LD.Runtime/model/PlayerCheckPoint.h"
#include "Vesk.LD.Runtime/model/TriggerTarget.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "engine/audio/SoundEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Time.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/flow/level/LevelSceneTable.h"
#include "game/gadgets/CameraBoundsManager.h"
#include "game/gadgets/CarriableObject.h"
#include "game/gadgets/GadgetTemplates.h"
#include "game/gadgets/KittyHoldSwitch.h"
#include "game/gadgets/PlayerButton.h"
#include "game/gadgets/PlayerButtonActivated.h"
#include "game/gadgets/PlayerButtonUnit.h"
#include "game/gadgets/PositionGate.h"
#include "game/gadgets/SceneEventTrigger.h"
#include "game/gadgets/SceneEventTriggerUnit.h"
#include "game/gadgets/SpeedySensor.h"
#include "game/gadgets/ToastSwitchGadget.h"
#include "game/gadgets/WeightSenseBox.h"
#include "game/gadgets/WeightSensor.h"
#include "game/gadgets/gates/PosGateUnit.h"
#include "src/game/gadgets/RoomsLevel.h"
#include "support/LevelPlay.h"
#include "support/PlatformerLevel.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::Vector3;
using level_test::Record;
using level_test::WithInt;
using level_test::WithString;
using rooms_level::Linked;

std::string ReadFileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A floor from x 30 to 110 with end walls and two rooms split at x 71, the cat at 46 and the toast at
// 50 on it; `Add` puts the case's units in.
LevelData TwoRooms(const std::function<void(LevelData&)>& add = {}) {
    LevelData level;
    level.uid = 27100;
    level.timestamp = 1767225600;
    level.name = "Rooms and buttons play";
    level.versionNumber = VersionNumber(1, 0, 0);
    level.themeKey = "W01";
    level.AddUnit(Record(101, UnitType::Wall, GridRect({30, 40}, {110, 44})));
    level.AddUnit(Record(102, UnitType::Wall, GridRect({30, 45}, {31, 60})));
    level.AddUnit(Record(103, UnitType::Wall, GridRect({109, 45}, {110, 60})));
    level.AddUnit(Record(104, UnitType::CameraBounds, GridRect({30, 40}, {70, 64})));
    level.AddUnit(Record(105, UnitType::CameraBounds, GridRect({71, 40}, {110, 64})));
    level.AddUnit(WithInt(Record(106, UnitType::PlayerCheckPoint, GridRect({40, 45}, {41, 46})),
                          "check point type", 1));
    level.AddUnit(Record(107, UnitType::PlayerKitty, GridRect(46, 45)));
    level.AddUnit(Record(108, UnitType::PlayerToast, GridRect(50, 45)));
    if (add)
        add(level);
    level.allUnitsbounds = level.GetAllUnitsBound();
    return level;
}

class RoomAndButtonPlay : public engine::testing::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        GadgetTemplates::Install();
    }
    // Writes the level in the stored format, reads the file back as a level scene and loads it.
    void Play(const LevelData& level) {
        const fs::path file = dataDir() / "levels" / "Play" / "Case" / "main.zlv";
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << level.WriteFile();
        LoadLevelFile(file);
    }
    // The frames of the events of that name whose arguments contain `args`.
    std::vector<int64_t> Frames(const std::string& name, const std::string& args = {}) const {
        std::vector<int64_t> frames;
        for (const EventRecord& record : events())
            if (record.name == name && record.args.find(args) != std::string::npos)
                frames.push_back(record.frame);
        return frames;
    }
    std::vector<int64_t> SoundFrames(const std::string& name) const {
        std::vector<int64_t> frames;
        for (const auto& record : engine::audio::SoundEngine::Get().log())
            if (record.operation == "post" && record.name == name)
                frames.push_back(record.frame);
        return frames;
    }
    static Unit* UnitOf(int32_t uid) {
        for (Unit* unit : engine::GameObject::FindObjectsOfType<Unit>())
            if (unit->unitData.uid == uid)
                return unit;
        return nullptr;
    }
    // The orbs-and-once-area level below; the cat walks right from frame 40 and keeps walking after
    // its respawn.
    void PlayOrbsAndOnceArea();
    static PlayerZuri* Cat() { return engine::GameObject::FindObjectOfType<PlayerZuri>(); }
    static PlayerToast* Toast() { return engine::GameObject::FindObjectOfType<PlayerToast>(); }

private:
};

UnitData Point(int32_t uid, int x, int type, bool facingRight = true) {
    return WithInt(WithInt(Record(uid, UnitType::PlayerCheckPoint, GridRect({x, 45}, {x + 1, 46})),
                           "check point type", type),
                   "spawn direction", facingRight ? 1 : 0);
}

constexpr Vector3 kRoomOneOrigin{50.5f, 52.5f, 0};
constexpr Vector3 kRoomTwoOrigin{91, 52.5f, 0};

TEST_F(RoomAndButtonPlay, TheStartRoomIsCutToAndTheNextIsEnteredOnLeavingTheFirstWithAMoveAndItsCheckPoints) {
    Vector3 agentAtStart;
    int64_t crossed = -1;
    RunTwice([&] {
        // The second room holds a Zuri point and two Toast points.
        Play(TwoRooms([](LevelData& level) {
            level.AddUnit(Point(110, 84, 1));
            level.AddUnit(Point(111, 88, 2));
            level.AddUnit(Point(112, 92, 2));
        }));
        Keys("40 key down D\n");
        StepFrames(3);
        agentAtStart = CameraManager::CamAgentPos();
        while (engine::Time::frameCount() < 200) {
            StepFrames(1);
            if (crossed < 0 && Cat()->transform()->position().x >= 71)
                crossed = engine::Time::frameCount();
        }
    });
    // The first pulse, two frames after play began, enters the start room and cuts the agent there.
    const std::vector<int64_t> entries = Frames("GameEvent.PlayerEnterCameraBounds");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], 3);
    EXPECT_EQ(Frames("GameEvent.PlayerEnterCameraBounds", "\"Camera Bounds0\""), (std::vector<int64_t>{3}));
    EXPECT_EQ(agentAtStart, kRoomOneOrigin);
    // The walking pair leaves the first room between pulses (33 frames apart: a frame, then 0.5 s);
    // the frame after the one that left neither in it enters the second, without waiting for the next
    // pulse, and moves the camera there in 0.9 s.
    EXPECT_NE((crossed - 3) % 33, 0);
    EXPECT_EQ(entries[1], crossed + 1) << "the frame after";
    EXPECT_EQ(Frames("GameEvent.CameraPositionTweenEnd"), (std::vector<int64_t>{entries[1] + 57}))
        << "57.6 frames of move, the entry frame's tween pass counting";
    EXPECT_EQ(CameraManager::CamAgentPos(), kRoomTwoOrigin);
    // Both check points come from the room it entered: its Zuri point, and of its two Toast points
    // the later in the room's list.
    ASSERT_TRUE(Cat()->CheckPoint && Toast()->CheckPoint);
    EXPECT_EQ(Cat()->CheckPoint->transform()->position().x, 85);
    const CameraBounds* room = CameraBoundsManager::instance()->CurrentBounds();
    ASSERT_NE(room, nullptr);
    std::vector<const PlayerCheckPoint*> toastPoints;
    for (const auto& point : room->checkPoints)
        if (point && point->PlayerType == PlayerCheckPoint::Type::Toast)
            toastPoints.push_back(point.Get());
    ASSERT_EQ(toastPoints.size(), 2u);
    EXPECT_EQ(Toast()->CheckPoint.Get(), toastPoints.back());
}

TEST_F(RoomAndButtonPlay, ADeadlyStripKillsOnceAndThePairRespawnsAtTheZuriPointFacingItsWay) {
    std::vector<Vector3> agentAtEntries;
    int64_t kill = -1;
    RunTwice([&] {
        agentAtEntries.clear();
        // The second room's Zuri point faces left; a plain collider on the deadly layer lies on the
        // floor in front of it.
        Play(TwoRooms([](LevelData& level) { level.AddUnit(Point(110, 100, 1, false)); }));
        engine::testing::MakeBlock("Spikes", {90, 45.25f}, {1, 0.5f},
                                   engine::testing::PlatformerLayers::Deadly);
        Keys("40 key down D\n");
        ASSERT_TRUE(StepUntil([&] { return !Frames("GameEvent.KillPlayer").empty(); }, 300));
        kill = engine::Time::frameCount();
        Keys(fmt::format("{} key up D\n", kill + 1));
        ASSERT_TRUE(StepUntil([&] { return !Frames("GameEvent.RespawnPlayer").empty(); }, 200));
        const size_t before = Frames("GameEvent.PlayerEnterCameraBounds").size();
        ASSERT_TRUE(
            StepUntil([&] { return Frames("GameEvent.PlayerEnterCameraBounds").size() > before; }, 40));
        agentAtEntries.push_back(CameraManager::CamAgentPos());
        StepFrames(60);
    });
    EXPECT_EQ(Frames("GameEvent.KillPlayer"), (std::vector<int64_t>{kill}));
    // 1.5 s (96 frames), the blur's 0.3 s (20 frames), the resets; a frame later the units enter
    // play and the players respawn.
    EXPECT_EQ(Frames("GameEvent.PlayerSetAssembleState", "true"), (std::vector<int64_t>{kill + 116}));
    EXPECT_EQ(Frames("GameEvent.RespawnPlayer"), (std::vector<int64_t>{kill + 117}));
    // After the respawn the room is a first entry again: at the next frame's pulse, cut.
    EXPECT_EQ(Frames("GameEvent.PlayerEnterCameraBounds").back(), kill + 118);
    ASSERT_EQ(agentAtEntries.size(), 1u);
    EXPECT_EQ(agentAtEntries[0], kRoomTwoOrigin);
    EXPECT_EQ(Frames("GameEvent.CameraPositionTweenEnd").size(), 1u) << "only the walk's move";
    // The pair is back, assembled, on the Zuri point and facing its way.
    PlayerZuri* cat = Cat();
    EXPECT_TRUE(cat->IsAssembled);
    EXPECT_FALSE(cat->IsFacingRight);
    EXPECT_NEAR(cat->transform()->position().x, 101, 1e-3);
    EXPECT_NEAR(cat->transform()->position().y, 45.45f, 0.06f);
    EXPECT_EQ(cat->ConditionState.CurrentState, engine::platformer::CharacterConditions::Normal);
}

// A button of `kind` at x wired to a scene-event unit (uid + 1) that names "<name> on" and
// "<name> off".
void AddButton(LevelData& level, int32_t uid, UnitType kind, GridRect rect, int type,
               const std::string& name) {
    level.AddUnit(Linked(WithInt(Record(uid, kind, rect), "button type", type), {uid + 1}));
    level.AddUnit(rooms_level::Events(uid + 1, rect.minX(), name + " on", name + " off"));
}

TEST_F(RoomAndButtonPlay, ButtonsTellTheirSceneEventsAndSoundOnTheirContactFrames) {
    std::vector<std::string> lines;
    RunTwice([&] {
        // The cat alone (the toast waits in the second room) walks right over a Hold, a Switch, a
        // Once and an Exit Trigger cat button, then back to the left.
        Play(TwoRooms([](LevelData& level) {
            level.unitDataList[7].gridRect = GridRect(100, 45);
            AddButton(level, 120, UnitType::KittyButton, GridRect(54, 45), 0, "hold");
            AddButton(level, 122, UnitType::KittyButton, GridRect(58, 45), 1, "switch");
            AddButton(level, 124, UnitType::KittyButton, GridRect(62, 45), 2, "once");
            AddButton(level, 126, UnitType::KittyButton, GridRect(66, 45), 3, "exit");
        }));
        Keys("40 key down D\n160 key up D\n170 key down A\n270 key up A\n");
        StepFrames(330);
        lines.clear();
        for (const EventRecord& record : events())
            if (record.name == "GameEvent.TriggerTargetEvent")
                lines.push_back(fmt::format("{} {}", record.frame, record.args));
        for (const auto& record : engine::audio::SoundEngine::Get().log())
            if (record.operation == "post" && record.objectName == "KittyButton")
                lines.push_back(fmt::format("{} {}", record.frame, record.name));
    });
    // Hold: on and off with its sounds as the cat crosses it, both ways. Switch: on going right, off
    // coming back, each with the new state's sound. Once: on for good, silently. Exit Trigger: on at
    // the first exit, silently; the second exit changes nothing.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         R"(81 "hold on" "SceneEventTrigger")",
                         R"(91 "hold off" "SceneEventTrigger")",
                         R"(102 "switch on" "SceneEventTrigger")",
                         R"(123 "once on" "SceneEventTrigger")",
                         R"(155 "exit on" "SceneEventTrigger")",
                         R"(224 "switch off" "SceneEventTrigger")",
                         R"(245 "hold on" "SceneEventTrigger")",
                         R"(256 "hold off" "SceneEventTrigger")",
                         "81 Play_sfx_button_on",
                         "91 Play_sfx_button_off",
                         "102 Play_sfx_button_on",
                         "224 Play_sfx_button_off",
                         "245 Play_sfx_button_on",
                         "256 Play_sfx_button_off",
                     }));
}

TEST_F(RoomAndButtonPlay, AHoldButtonUnderTheCatAndTheToastStaysOnWhenOneLeaves) {
    float catOnButton = 0;
    RunTwice([&] {
        // The toast stands on a wide Hold button for any player; the cat walks onto it and off again,
        // then the toast jumps away.
        Play(TwoRooms([](LevelData& level) {
            level.unitDataList[7].gridRect = GridRect(58, 45);
            AddButton(level, 120, UnitType::Button, GridRect({54, 45}, {58, 45}), 0, "pair");
        }));
        Keys("40 key down D\n95 key up D\n120 key down A\n150 key up A\n200 key down O\n202 key up O\n");
        StepFrames(100);
        catOnButton = Cat()->transform()->position().x;
        StepFrames(200);
    });
    EXPECT_GT(catOnButton, 54);
    EXPECT_LT(catOnButton, 58) << "short of the toast, so the pair stays apart";
    EXPECT_EQ(EventCount("GameEvent.PlayerAssemble"), 0);
    // On from the toast's arrival; the cat's leaving keeps it on, the toast's jump away turns it off.
    const std::vector<int64_t> on = Frames("GameEvent.TriggerTargetEvent", "\"pair on\"");
    ASSERT_EQ(on.size(), 1u);
    EXPECT_LT(on[0], 40);
    EXPECT_EQ(Frames("GameEvent.TriggerTargetEvent", "\"pair off\""), (std::vector<int64_t>{207}));
    EXPECT_EQ(Frames("CharacterEventTypes.WallJump"), (std::vector<int64_t>{202}));
}

TEST_F(RoomAndButtonPlay, ACatSpawnedOnAHoldButtonKeepsTheButtonAndItsTargetsAlike) {
    // Each sample: the button's state, its targets' state (the scene event's and the gate's alike).
    std::vector<std::pair<bool, bool>> states;
    RunTwice([&] {
        states.clear();
        // The cat starts on a Hold button wired to a scene event and a gate, walks off into spikes,
        // respawns at the check point on the button and walks off again.
        Play(TwoRooms([](LevelData& level) {
            level.unitDataList[7].gridRect = GridRect(100, 45);
            AddButton(level, 120, UnitType::KittyButton, GridRect({40, 45}, {41, 45}), 0, "start");
            for (UnitData& record : level.unitDataList)
                if (record.uid == 120)
                    record.refUIDs->push_back(130);
            level.AddUnit(rooms_level::Door(130, 60));
            level.unitDataList[6].gridRect = GridRect(40, 45);
        }));
        engine::testing::MakeBlock("Spikes", {52, 45.25f}, {1, 0.5f},
                                   engine::testing::PlatformerLayers::Deadly);
        auto* unit = dynamic_cast<PlayerButtonUnit*>(UnitOf(120));
        auto* events = dynamic_cast<SceneEventTriggerUnit*>(UnitOf(121));
        auto* gate = dynamic_cast<PosGateUnit*>(UnitOf(130));
        ASSERT_TRUE(unit && events && gate);
        const auto sample = [&] {
            EXPECT_EQ(gate->gate->State(), events->target->State())
                << "at frame " << engine::Time::frameCount();
            states.emplace_back(unit->button->state, events->target->State());
        };
        StepFrames(60);
        sample();
        Keys(fmt::format("{} key down D\n", engine::Time::frameCount() + 1));
        for (int i = 0; i < 300 && EventCount("GameEvent.RespawnPlayer") == 0; ++i)
            StepFrames(1);
        Keys(fmt::format("{} key up D\n", engine::Time::frameCount() + 1));
        StepFrames(30);
        sample();
        Keys(fmt::format("{} key down A\n{} key up A\n", engine::Time::frameCount() + 1,
                         engine::Time::frameCount() + 30));
        StepFrames(60);
        sample();
    });
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(EventCount("GameEvent.KillPlayer"), 1);
    // Standing on it both read on, after the respawn too; walked off, both read off.
    EXPECT_EQ(states[0], std::make_pair(true, true));
    EXPECT_EQ(states[1], std::make_pair(true, true));
    EXPECT_EQ(states[2], std::make_pair(false, false));
}

TEST_F(RoomAndButtonPlay, AHoldTriggerAreaStaysOnWhileThePairWalksIn) {
    // For any player, the cat and the assembled cat: the cat picks the toast up, and the pair walks
    // into a tall Hold area, stops inside it and stays.
    bool first = true;
    for (const int playerType : {0, 1, 3}) {
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        RunTwice([&] {
            Play(TwoRooms([&](LevelData& level) {
                level.AddUnit(Linked(
                    WithInt(WithInt(Record(120, UnitType::GeneralTriggerArea, GridRect({56, 45}, {66, 50})),
                                    "trigger type", 0),
                            "player type", playerType),
                    {121}));
                level.AddUnit(rooms_level::Events(121, 56, "area on", "area off"));
            }));
            Keys("40 key down D\n82 key up D\n");
            StepFrames(200);
            EXPECT_NEAR(Cat()->transform()->position().x, 58.1f, 0.1f) << "inside";
        });
        EXPECT_EQ(EventCount("GameEvent.PlayerAssemble"), 1) << playerType;
        EXPECT_EQ(Frames("GameEvent.TriggerTargetEvent", "\"area on\"").size(), 1u) << playerType;
        EXPECT_TRUE(Frames("GameEvent.TriggerTargetEvent", "\"area off\"").empty()) << playerType;
    }
}

// Three key orbs of tag "A" in the first room (the second wired to a scene event) with the toast
// standing on the third until the cat picks it up, an orb of tag "B" in the second room, a Once
// trigger area for the cat in front of the orbs that
// opens a door behind the start, and a plain collider on the deadly layer in the second room, which
// has no check point: the cat respawns at the first room's.
void OrbsAndOnceArea(LevelData& level) {
    level.unitDataList[7].gridRect = GridRect(62, 45);
    for (int i = 0; i < 3; ++i) {
        UnitData orb =
            WithString(Record(120 + i, UnitType::KeyOrb, GridRect(54 + 4 * i, 45)), "key tag", "A");
        level.AddUnit(i == 1 ? Linked(orb, {123}) : orb);
    }
    level.AddUnit(rooms_level::Events(123, 58, "orbs taken", ""));
    level.AddUnit(WithString(Record(124, UnitType::KeyOrb, GridRect(100, 45)), "key tag", "B"));
    level.AddUnit(
        Linked(WithInt(WithInt(Record(125, UnitType::GeneralTriggerArea, GridRect({50, 45}, {51, 47})),
                               "trigger type", 2),
                       "player type", 1),
               {126}));
    UnitData door = WithInt(
        WithInt(Record(126, UnitType::PosGate, GridRect({36, 45}, {36, 48})), "direction 4 and child", 0),
        "ease type", 3);
    door.vector3s = std::make_shared<std::vector<engine::Vector3>>(1, engine::Vector3{0, 4, 0});
    level.AddUnit(door);
}

void RoomAndButtonPlay::PlayOrbsAndOnceArea() {
    RunTwice([&] {
        Play(TwoRooms(OrbsAndOnceArea));
        engine::testing::MakeBlock("Spikes", {80, 45.25f}, {1, 0.5f},
                                   engine::testing::PlatformerLayers::Deadly);
        Keys("40 key down D\n");
        StepFrames(392);
    });
}

TEST_F(RoomAndButtonPlay, ThreeOrbsFireOnceWhenTheThirdShrinkEndsAndAfterADeathAllThreeAreNeededAgain) {
    PlayOrbsAndOnceArea();
    ASSERT_EQ(Frames("GameEvent.KillPlayer"), (std::vector<int64_t>{173}));
    ASSERT_EQ(Frames("GameEvent.RespawnPlayer"), (std::vector<int64_t>{290}));
    // Each take sounds at once and is counted when its 0.5 s shrink ends (31 frames on, the take's own
    // tween pass counting); the host fires in the frame the third shrink ends, with its sound. The
    // toast stood on the third orb from its arrival without taking it: the cat takes it, then the
    // toast. The other tag's orb is never taken.
    EXPECT_EQ(SoundFrames("Play_sfx_yaowan_collect"), (std::vector<int64_t>{82, 103, 124, 329, 340, 351}));
    EXPECT_EQ(Frames("GameEvent.PlayerAssemble"), (std::vector<int64_t>{125}));
    EXPECT_EQ(Frames("GameEvent.KeyOrbCollected", "\"A\""),
              (std::vector<int64_t>{113, 134, 155, 360, 371, 382}));
    EXPECT_TRUE(Frames("GameEvent.KeyOrbCollected", "\"B\"").empty());
    // After the respawn the orbs are back and the count starts again: the host fires only with the
    // third orb taken anew. The scene-event target keeps its state through deaths, so its name is
    // told once.
    EXPECT_EQ(SoundFrames("Play_sfx_blackhole_appear"), (std::vector<int64_t>{155, 382}));
    EXPECT_EQ(Frames("GameEvent.TriggerTargetEvent", "\"orbs taken\""), (std::vector<int64_t>{155}));
}

TEST_F(RoomAndButtonPlay, AOnceAreasTargetStaysOpenThroughADeath) {
    PlayOrbsAndOnceArea();
    ASSERT_EQ(Frames("GameEvent.RespawnPlayer"), (std::vector<int64_t>{290}));
    // Opened when the cat first walks in; neither the respawn nor walking in again touches it.
    EXPECT_EQ(SoundFrames("Play_sfx_door_open"), (std::vector<int64_t>{59}));
    EXPECT_TRUE(SoundFrames("Play_sfx_door_close").empty());
    Unit* door = UnitOf(126);
    ASSERT_NE(door, nullptr);
    auto* target = door->gameObject()->GetComponentInChildren<TriggerTarget>();
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->State());
    EXPECT_GT(Cat()->transform()->position().x, 52) << "the cat walked through the area again";
}

TEST_F(RoomAndButtonPlay, TheHoldSwitchTogglesWhenItsChargeEndsAndSnapsBackWhenLeftHalfway) {
    float halfway = 0, afterLeaving = 0;
    bool stateAtEnd = true;
    RunTwice([&] {
        // The cat alone stops on the hold switch, steps off, steps on again and leaves halfway, then
        // stands on it a full second.
        Play(TwoRooms([](LevelData& level) {
            level.unitDataList[7].gridRect = GridRect(100, 45);
            level.AddUnit(Linked(Record(120, UnitType::KittyHoldSwitch, GridRect(56, 45)), {121}));
            level.AddUnit(rooms_level::Events(121, 56, "charged", "drained"));
        }));
        Keys("40 key down D\n94 key up D\n170 key down A\n180 key up A\n200 key down D\n206 key up D\n"
             "238 key down A\n248 key up A\n262 key down D\n271 key up D\n");
        auto* holdSwitch = engine::GameObject::FindObjectOfType<KittyHoldSwitch>();
        ASSERT_NE(holdSwitch, nullptr);
        StepFrames(240);
        halfway = holdSwitch->switchGadget->progress;
        StepFrames(10);
        afterLeaving = holdSwitch->switchGadget->progress;
        StepFrames(150);
        stateAtEnd = holdSwitch->state;
    });
    // Each stay sounds the state it charges towards; a full 1 s charge (64 tween passes, the
    // activation frame's own counting) toggles the targets in the frame it ends.
    EXPECT_EQ(SoundFrames("Play_sfx_button_on"), (std::vector<int64_t>{91}));
    EXPECT_EQ(SoundFrames("Play_sfx_button_off"), (std::vector<int64_t>{207, 276}));
    EXPECT_EQ(Frames("GameEvent.TriggerTargetEvent", "\"charged\""), (std::vector<int64_t>{91 + 63}));
    // The second stay ends about halfway down: the charge snaps back to the on state, nothing
    // toggles; the third stay charges fully and turns it off.
    EXPECT_GT(halfway, 0.4f);
    EXPECT_LT(halfway, 0.6f);
    EXPECT_FLOAT_EQ(afterLeaving, 1);
    EXPECT_EQ(Frames("GameEvent.TriggerTargetEvent", "\"drained\""), (std::vector<int64_t>{276 + 63}));
    EXPECT_FALSE(stateAtEnd);
}

TEST_F(RoomAndButtonPlay, AnInteractTriggerSendsOneEventPerInteractPressWhileItsSourceIsOn) {
    RunTwice([&] {
        // A Hold trigger area for the cat holds the interact trigger on; the cat walks in and stops,
        // presses Interact (E) twice, walks on out of it and presses once more.
        Play(TwoRooms([](LevelData& level) {
            level.unitDataList[7].gridRect = GridRect(100, 45);
            level.AddUnit(Linked(
                WithInt(WithInt(Record(120, UnitType::GeneralTriggerArea, GridRect({54, 45}, {57, 47})),
                                "trigger type", 0),
                        "player type", 1),
                {121}));
            level.AddUnit(WithString(Record(121, UnitType::InteractiveTrigger, GridRect(55, 50)),
                                     "interate event", "open hatch"));
        }));
        Keys("40 key down D\n94 key up D\n120 key down E\n122 key up E\n140 key down E\n142 key up E\n"
             "150 key down D\n200 key up D\n220 key down E\n222 key up E\n");
        StepFrames(240);
    });
    EXPECT_EQ(Frames("GameEvent.InteractEvent"), (std::vector<int64_t>{120, 140}));
    EXPECT_EQ(Frames("GameEvent.InteractEvent", "\"open hatch\"").size(), 2u);
    EXPECT_GT(Cat()->transform()->position().x, 60) << "out of the area for the last press";
}

TEST_F(RoomAndButtonPlay, TheCatWalkingThroughASpeedySensorTurnsItOnceAndChangesNoState) {
    float turned = 0;
    bool everOn = false;
    RunTwice([&] {
        Play(TwoRooms([](LevelData& level) {
            level.unitDataList[7].gridRect = GridRect(100, 45);
            level.AddUnit(Linked(Record(120, UnitType::SpeedySensor, GridRect({56, 45}, {57, 46})), {121}));
            level.AddUnit(rooms_level::Events(121, 56, "sped", "slowed"));
        }));
        Keys("40 key down D\n150 key up D\n");
        auto* sensor = engine::GameObject::FindObjectOfType<SpeedySensor>();
        ASSERT_NE(sensor, nullptr);
        turned = 0;
        everOn = false;
        float last = sensor->visual->localEulerAngles().z;
        for (int i = 0; i < 240; ++i) {
            StepFrames(1);
            // The angle read back wraps; its frame-to-frame steps do not.
            const float now = sensor->visual->localEulerAngles().z;
            turned += std::remainder(now - last, 360.0f);
            last = now;
            everOn = everOn || sensor->state;
        }
    });
    // Walking in from the left: one slow clockwise turn, no state and no scene event.
    EXPECT_NEAR(turned, -360, 0.5f);
    EXPECT_FALSE(everOn);
    EXPECT_TRUE(Frames("GameEvent.TriggerTargetEvent").empty());
    EXPECT_GT(Cat()->transform()->position().x, 60) << "the cat walked through";
}

TEST_F(RoomAndButtonPlay, APositiveCrateDroppedOnACrateButtonPressesOnlyAPositiveOne) {
    for (const int buttonToggle : {0, 1}) {
        SCOPED_TRACE(buttonToggle == 0 ? "\"negetive\" button" : "\"positive\" button");
        if (buttonToggle > 0) {
            // Each row in a fresh engine, its frames counted from 0.
            TearDown();
            SetUp();
        }
        float crateX = 0;
        RunTwice([&] {
            // The cat walks into a "positive" crate, which it picks up, carries it onto the crate
            // button and drops it there (Q).
            Play(TwoRooms([&](LevelData& level) {
                level.unitDataList[7].gridRect = GridRect(100, 45);
                level.AddUnit(
                    WithInt(Record(120, UnitType::BinaryCrate, GridRect(50, 45)), "toggle type", 1));
                level.AddUnit(Linked(WithInt(Record(121, UnitType::BinaryCrateButton, GridRect(56, 45)),
                                             "toggle type", buttonToggle),
                                     {122}));
                level.AddUnit(rooms_level::Events(122, 56, "crate in", "crate out"));
            }));
            Keys("40 key down D\n95 key up D\n110 key down Q\n112 key up Q\n");
            StepFrames(180);
            auto* crate = engine::GameObject::FindObjectOfType<CarriableObject>();
            ASSERT_NE(crate, nullptr);
            crateX = crate->transform()->position().x;
        });
        EXPECT_GT(crateX, 56) << "dropped onto the button";
        EXPECT_LT(crateX, 57.5f);
        EXPECT_EQ(Frames("GameEvent.TriggerTargetEvent", "\"crate in\"").size(), buttonToggle == 1 ? 1u : 0u);
        EXPECT_EQ(EventCount("GameEvent.KillPlayer"), 0);
    }
}

TEST_F(RoomAndButtonPlay, WeightBoxesSinkByTheWeightOnThemCountingEachBodyOnce) {
    struct Case {
        const char* name;
        int senseType;
        bool pair;
        int releaseFrame;
        float sunk;
        float weight;
    };
    // Continous sinks 2 per unit of weight (the cat 3, the assembled pair 5); Binary moves by its
    // stored offset (0, -3, 0) once anything weighs on it.
    const Case cases[] = {
        {"continous, the cat alone", 0, false, 96, 6, 3},
        {"continous, the pair", 0, true, 82, 10, 5},
        {"binary, the cat alone", 1, false, 96, 3, 3},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        float startY = 0, endY = 0, weight = 0;
        int moves = 0;
        RunTwice([&] {
            // The box fills a gap in the floor, flush with it; the cat (with the toast it catches on
            // the way, or alone) walks onto it and stops.
            Play(TwoRooms([&](LevelData& level) {
                if (!c.pair)
                    level.unitDataList[7].gridRect = GridRect(100, 45);
                level.unitDataList[0].gridRect = GridRect({30, 40}, {55, 44});
                level.AddUnit(Record(119, UnitType::Wall, GridRect({59, 40}, {110, 44})));
                UnitData box = WithInt(Record(120, UnitType::WeightSenseBox, GridRect({56, 44}, {58, 44})),
                                       "sense type", c.senseType);
                box.vector3s = std::make_shared<std::vector<engine::Vector3>>(1, engine::Vector3{0, -3, 0});
                level.AddUnit(box);
            }));
            auto* box = engine::GameObject::FindObjectOfType<WeightSenseBox>();
            ASSERT_NE(box, nullptr);
            // A second weighing line over the same top: the body on it still weighs once a check.
            engine::GameObject::Create("Second Sensor", box->transform())->AddComponent<WeightSensor>();
            Keys(fmt::format("40 key down D\n{} key up D\n", c.releaseFrame));
            StepFrames(2);
            startY = box->transform()->position().y;
            moves = 0;
            float last = startY;
            bool moving = false;
            for (int i = 0; i < 300; ++i) {
                StepFrames(1);
                const float now = box->transform()->position().y;
                if (now != last && !moving)
                    ++moves;
                moving = now != last;
                last = now;
            }
            endY = last;
            weight = box->totalWeight;
        });
        EXPECT_EQ(EventCount("GameEvent.PlayerAssemble"), c.pair ? 1 : 0);
        EXPECT_FLOAT_EQ(startY - endY, c.sunk);
        EXPECT_FLOAT_EQ(weight, c.weight);
        EXPECT_EQ(moves, 1);
    }
}

TEST_F(RoomAndButtonPlay, ShippedLevel) {
    // The shipped level played by the committed input of its scenario: the pair walks through the
    // three rooms, a hold of R on the way resets it to the second room's point, and the crate left on
    // its button opens the last door.
    std::string script;
    {
        std::istringstream lines(
            ReadFileText(fs::path(ZURI_SOURCE_DIR) / "tests/scenarios/gadgets/rooms.scenario"));
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("input ", 0) == 0)
                script += line.substr(6) + "\n";
    }
    ASSERT_FALSE(script.empty());
    RunTwice([&] {
        std::string error;
        std::vector<std::string> warnings;
        auto source =
            LevelSceneTable::ReadSource(fs::path(ZURI_SOURCE_DIR) / rooms_level::kFile, error, warnings);
        ASSERT_TRUE(source) << error;
        LevelSceneTable::Register(*source);
        ASSERT_NE(LoadSceneNow(source->name, engine::LoadSceneMode::Single), nullptr);
        Keys(script);
        StepFrames(1100);
    });
    // Every camera room entered in turn, the second room's first again after the reset, the third
    // room's after it; every orb of the tag taken on each pass, the host firing each time; nobody
    // died, and the pair left by the portal.
    EXPECT_EQ(Frames("GameEvent.PlayerEnterCameraBounds", "\"Camera Bounds2\"").size(), 2u);
    EXPECT_EQ(Frames("GameEvent.PlayerEnterCameraBounds", "\"Camera Bounds5\"").size(), 1u);
    EXPECT_EQ(EventCount("GameEvent.PlayerEnterExitPortal"), 1);
    EXPECT_EQ(Frames("GameEvent.KeyOrbCollected", "\"A\"").size(), 6u);
    EXPECT_EQ(SoundFrames("Play_sfx_blackhole_appear").size(), 2u);
    EXPECT_EQ(EventCount("GameEvent.ResetPlayer"), 1);
    EXPECT_EQ(EventCount("GameEvent.KillPlayer"), 0);
    EXPECT_GT(Cat()->transform()->position().x, rooms_level::kRoomThreeX);
}

TEST_F(RoomAndButtonPlay, TheCopyCatPressesACatButtonOnlyWhenItIncludesOtherCharacters) {
    for (const bool include : {false, true}) {
        SCOPED_TRACE(include ? "including other characters" : "the player's cat only");
        if (include) {
            TearDown();
            SetUp();
        }
        RunTwice([&] {
            // The copy cat stands beside the start; once it has appeared it is set down on a Hold cat
            // button the player's cat never reaches.
            Play(TwoRooms([&](LevelData& level) {
                level.unitDataList[7].gridRect = GridRect(100, 45);
                level.AddUnit(Record(119, UnitType::CopyCat, GridRect(42, 45)));
                AddButton(level, 120, UnitType::KittyButton, GridRect(60, 45), 0, "hold");
            }));
            for (auto* zone : engine::GameObject::FindObjectsOfType<PlayerButtonActivated>())
                zone->includeOtherCharacter = include;
            StepFrames(60);
            PlayerZuri* copy = nullptr;
            for (PlayerZuri* cat : engine::GameObject::FindObjectsOfType<PlayerZuri>())
                if (!cat->IsPlayer())
                    copy = cat;
            ASSERT_NE(copy, nullptr);
            copy->transform()->SetPosition({60.5f, 45.45f, 0});
            StepFrames(30);
        });
        EXPECT_EQ(Frames("GameEvent.TriggerTargetEvent", "\"hold on\"").size(), include ? 1u : 0u);
        EXPECT_LT(Cat()->transform()->position().x, 50) << "the player's cat stayed at the start";
    }
}

TEST_F(RoomAndButtonPlay, ASecondToastTouchKeepsTheToastSensorOnUntilASecondAfterIt) {
    RunTwice([&] {
        // A flat toast sensor across the toast's flip jump to the right (K): the arc enters it rising,
        // leaves it through its top and enters it again falling.
        Play(TwoRooms([&](LevelData& level) {
            level.unitDataList[6].gridRect = GridRect(36, 45);
            level.AddUnit(Linked(Record(120, UnitType::ToastSensor, GridRect({51, 47}, {60, 47})), {121}));
            level.AddUnit(rooms_level::Events(121, 50, "sensed", "unsensed"));
        }));
        Keys("60 key down K\n62 key up K\n");
        StepFrames(260);
    });
    const std::vector<int64_t> touches = SoundFrames("Play_sfx_toast_sensor");
    ASSERT_EQ(touches, (std::vector<int64_t>{69, 112}));
    // Past the 0.3 s cooldown, within the first touch's second.
    EXPECT_GT(touches[1] - touches[0], 20);
    EXPECT_LT(touches[1] - touches[0], 64);
    // On at the first touch; the second tops the time up to a full second from it (64 tween passes,
    // the touch frame's own counting), where the first alone would have ended at 69 + 63.
    EXPECT_EQ(Frames("GameEvent.TriggerTargetEvent", "\"sensed\""), (std::vector<int64_t>{69}));
    EXPECT_EQ(Frames("GameEvent.TriggerTargetEvent", "\"unsensed\""), (std::vector<int64_t>{112 + 63}));
}

TEST_F(RoomAndButtonPlay, TheShippedLevelIsCommittedInTheStoredFormat) {
    const fs::path file = fs::path(ZURI_SOURCE_DIR) / rooms_level::kFile;
    const std::string bytes = rooms_level::Build().WriteFile();
    if (const char* write = std::getenv("ZURI_WRITE_LEVELS"); write && std::string(write) == "1")
        std::ofstream(file, std::ios::binary) << bytes;
    EXPECT_EQ(ReadFileText(file), bytes) << rooms_level::kFile << " (ZURI_WRITE_LEVELS=1 writes it)";
    auto again = LevelData::ReadFile(bytes, rooms_level::kFile);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->WriteFile(), bytes);

    // Every kind it holds has a template of the catalogue.
    UnitSettings::InitSingleton();
    std::set<UnitType> kinds;
    for (const UnitData& record : again->unitDataList)
        kinds.insert(record.type);
    for (UnitType kind : kinds)
        EXPECT_TRUE(UnitSettings::GetPrefab(kind)) << static_cast<int>(kind);
}

} // namespace
