#pragma once
// The shipped gadget level "Gadgets/Rooms", built through the level model's records: three rooms in a
// row along one floor, each with its check point. The first room holds a Hold, a Once and a Switch
// button, each wired to a scene-event unit, the Once button also to the door into the second room;
// the second three key orbs of one tag (the second wired),
// the cat's hold switch, a toast sensor and two timer zones that time the walk through it; the third
// a binary-crate puzzle and a weight-box lift. Doors make the player use them: the orbs open the one
// before the hold switch, a full charge of the hold switch the one into the third room, and the
// "positive" crate left on its button the one before the exit. The players come in by the entrance
// tube behind the cat and leave by the exit portal at the far end. Setting ZURI_WRITE_LEVELS=1 while running
// the gadget tests writes it again.

#include "src/game/flow/level/LevelFiles.h"

namespace rooms_level {

inline constexpr const char* kFile = "content/levels/Gadgets/Rooms/main.zlv";

// Where things are, in cells; the floor's top is row 44.
inline constexpr int kHoldButtonX = 58;
inline constexpr int kOnceButtonX = 63;
inline constexpr int kSwitchButtonX = 68;
inline constexpr int kDoorX = 74;
inline constexpr int kRoomTwoX = 76;
inline constexpr int kOrbX[3] = {86, 90, 94};
inline constexpr int kOrbDoorX = 97;
inline constexpr int kHoldSwitchX = 100;
inline constexpr int kHoldDoorX = 117;
inline constexpr int kRoomThreeX = 121;
inline constexpr int kCrateDoorX = 155;
inline constexpr int kExitX = 162;

// A camera room of the picture's size (32 × 18 cells) from column `x`, its floor three rows above
// the picture's bottom edge.
inline GridRect ViewRoom(int x) {
    return GridRect({x, 42}, {x + 31, 59});
}

inline UnitData Linked(UnitData record, std::vector<int32_t> targets) {
    record.refUIDs = std::make_shared<std::vector<int32_t>>(std::move(targets));
    return record;
}

inline UnitData Events(int32_t uid, int x, const std::string& enter, const std::string& exit) {
    using level_test::Record;
    using level_test::WithString;
    return WithString(
        WithString(Record(uid, UnitType::SceneEventTrigger, GridRect(x, 52)), "enter event key", enter),
        "exit event key", exit);
}

// A door of the player's height and more, rising out of the way while its source is on.
inline UnitData Door(int32_t uid, int x) {
    using level_test::Record;
    using level_test::WithInt;
    UnitData door = WithInt(
        WithInt(Record(uid, UnitType::PosGate, GridRect({x, 45}, {x, 52})), "direction 4 and child", 0),
        "ease type", 3);
    door.vector3s = std::make_shared<std::vector<engine::Vector3>>(1, engine::Vector3{0, 8, 0});
    return door;
}

inline LevelData Build() {
    using level_test::Record;
    using level_test::WithInt;
    using level_test::WithString;
    LevelData level;
    level.uid = 27001;
    level.timestamp = 1767225600;
    level.name = "Gadgets rooms";
    level.versionNumber = VersionNumber(1, 0, 0);
    level.themeKey = "W01";
    // The floor and the end walls.
    level.AddUnit(WithInt(Record(101, UnitType::Wall, GridRect({30, 40}, {170, 44})), "visual", 1));
    level.AddUnit(WithInt(Record(102, UnitType::Wall, GridRect({30, 45}, {31, 60})), "visual", 1));
    level.AddUnit(WithInt(Record(103, UnitType::Wall, GridRect({169, 45}, {170, 60})), "visual", 1));
    // Three rooms, a check point in each, each room two camera rooms of the view's size that overlap,
    // so that the player is still in the picture when the camera moves on.
    level.AddUnit(Record(110, UnitType::CameraBounds, ViewRoom(30)));
    level.AddUnit(Record(116, UnitType::CameraBounds, ViewRoom(44)));
    level.AddUnit(Record(111, UnitType::CameraBounds, ViewRoom(kRoomTwoX - 6)));
    level.AddUnit(Record(117, UnitType::CameraBounds, ViewRoom(89)));
    level.AddUnit(Record(112, UnitType::CameraBounds, ViewRoom(kRoomThreeX - 3)));
    level.AddUnit(Record(118, UnitType::CameraBounds, ViewRoom(139)));
    level.AddUnit(Record(113, UnitType::PlayerCheckPoint, GridRect({44, 45}, {45, 46})));
    level.AddUnit(WithInt(Record(114, UnitType::PlayerCheckPoint, GridRect({80, 45}, {81, 46})),
                          "check point type", 1));
    level.AddUnit(WithInt(Record(115, UnitType::PlayerCheckPoint, GridRect({125, 45}, {126, 46})),
                          "check point type", 1));
    level.AddUnit(Record(120, UnitType::PlayerKitty, GridRect(46, 45)));
    level.AddUnit(Record(121, UnitType::PlayerToast, GridRect(52, 45)));
    // Three cells wide, so that its spawn point stands over the cat's own cell.
    level.AddUnit(
        WithInt(Record(122, UnitType::LevelEntranceTube, GridRect({45, 45}, {47, 46})), "is entrance", 1));
    level.AddUnit(Record(123, UnitType::ExitPortal, GridRect({kExitX, 45}, {kExitX + 1, 46})));

    // Room one: three button types, each telling its scene events.
    level.AddUnit(
        Linked(WithInt(Record(130, UnitType::Button, GridRect(kHoldButtonX, 45)), "button type", 0), {131}));
    level.AddUnit(Events(131, kHoldButtonX, "hold on", "hold off"));
    level.AddUnit(
        Linked(WithInt(Record(132, UnitType::KittyButton, GridRect(kOnceButtonX, 45)), "button type", 2),
               {133, 136}));
    level.AddUnit(Events(133, kOnceButtonX, "once on", ""));
    level.AddUnit(Linked(
        WithInt(Record(134, UnitType::KittySwitchButton, GridRect(kSwitchButtonX, 45)), "button type", 1),
        {135}));
    level.AddUnit(Events(135, kSwitchButtonX, "switch on", "switch off"));
    // The door into the second room, opened by the Once button for good.
    UnitData door = WithInt(WithInt(Record(136, UnitType::PosGate, GridRect({kDoorX, 45}, {kDoorX, 48})),
                                    "direction 4 and child", 0),
                            "ease type", 3);
    door.vector3s = std::make_shared<std::vector<engine::Vector3>>(1, engine::Vector3{0, 4, 0});
    level.AddUnit(door);

    // Room two: three orbs of one tag, the second wired; the hold switch; a toast sensor up high; two
    // timer zones timing the walk from the first to the second.
    for (int i = 0; i < 3; ++i) {
        UnitData orb = WithString(Record(140 + i, UnitType::KeyOrb, GridRect(kOrbX[i], 45)), "key tag", "A");
        level.AddUnit(i == 1 ? Linked(orb, {143, 160}) : orb);
    }
    level.AddUnit(Events(143, kOrbX[1], "orbs taken", ""));
    level.AddUnit(Door(160, kOrbDoorX));
    level.AddUnit(Linked(Record(144, UnitType::KittyHoldSwitch, GridRect(kHoldSwitchX, 45)), {145, 161}));
    level.AddUnit(Door(161, kHoldDoorX));
    level.AddUnit(Events(145, kHoldSwitchX, "switch charged", "switch drained"));
    level.AddUnit(Record(146, UnitType::ToastSensor, GridRect({106, 50}, {107, 51})));
    level.AddUnit(Record(147, UnitType::TimerZone, GridRect({82, 45}, {83, 47})));
    level.AddUnit(Linked(Record(148, UnitType::TimerZone, GridRect({112, 45}, {113, 47})), {147}));

    // Room three: a "positive" crate before a "negetive" and a "positive" crate button; a weight-box
    // lift overhead.
    level.AddUnit(WithInt(Record(150, UnitType::BinaryCrate, GridRect(135, 45)), "toggle type", 1));
    level.AddUnit(WithInt(Record(151, UnitType::BinaryCrateButton, GridRect(140, 45)), "toggle type", 0));
    level.AddUnit(Linked(
        WithInt(Record(152, UnitType::BinaryCrateButton, GridRect(145, 45)), "toggle type", 1), {153, 162}));
    level.AddUnit(Events(153, 145, "crate in", "crate out"));
    level.AddUnit(Door(162, kCrateDoorX));
    level.AddUnit(
        WithInt(Record(154, UnitType::WeightSenseBox, GridRect({152, 50}, {154, 50})), "sense type", 1));
    level.allUnitsbounds = level.GetAllUnitsBound();
    return level;
}

} // namespace rooms_level
