#pragma once
// The model-built levels the scene tests and scenarios play: each built through the level model's
// records and committed in the stored format. Setting ZURI_WRITE_LEVELS=1 while running the level
// scene tests writes them again.

#include "Vesk.LD.Runtime/model/LevelData.h"
#include "Vesk.LD.Runtime/model/LevelFolderData.h"

#include <filesystem>
#include <string>
#include <vector>

namespace level_test {

struct ModelLevel {
    // Below the repository's root.
    std::filesystem::path file;
    LevelData level;
};

inline UnitData Record(int32_t uid, UnitType type, GridRect rect) {
    UnitData record;
    record.uid = uid;
    record.type = type;
    record.gridRect = rect;
    return record;
}

inline UnitData WithInt(UnitData record, const std::string& key, int32_t value) {
    if (!record.intDict)
        record.intDict = std::make_shared<UnitIntDict>();
    (*record.intDict)[key] = value;
    return record;
}

// A wall drawn with the tiles of the level's theme (a level scene shows no blueprint walls).
inline UnitData Wall(int32_t uid, GridRect rect) {
    return WithInt(Record(uid, UnitType::Wall, rect), "visual", 1);
}

// A floor, two walls, a check point and a room around them, with the cat and the toast on the floor.
inline LevelData WalkLevel(int32_t uid, const std::string& name) {
    LevelData level;
    level.uid = uid;
    level.timestamp = 1767225600;
    level.name = name;
    level.versionNumber = VersionNumber(1, 0, 0);
    level.themeKey = "W01";
    level.AddUnit(Wall(101, GridRect({30, 40}, {70, 44})));
    level.AddUnit(Wall(102, GridRect({30, 45}, {31, 60})));
    level.AddUnit(Wall(103, GridRect({69, 45}, {70, 60})));
    level.AddUnit(Record(104, UnitType::PlayerCheckPoint, GridRect({44, 45}, {45, 46})));
    level.AddUnit(Record(105, UnitType::CameraBounds, GridRect({30, 40}, {70, 64})));
    level.AddUnit(Record(106, UnitType::PlayerKitty, GridRect(46, 45)));
    level.AddUnit(Record(107, UnitType::PlayerToast, GridRect(54, 45)));
    level.allUnitsbounds = level.GetAllUnitsBound();
    return level;
}

inline UnitData WithString(UnitData record, const std::string& key, const std::string& value) {
    if (!record.stringDict)
        record.stringDict = std::make_shared<UnitStringDict>();
    (*record.stringDict)[key] = value;
    return record;
}

// The walk level with an exit portal at its right end, in the world's theme; `targetScene` names a
// scene to load instead of the next node.
inline LevelData PortalLevel(int32_t uid, const std::string& name, const std::string& theme,
                             const std::string& targetScene = {}) {
    LevelData level = WalkLevel(uid, name);
    level.themeKey = theme;
    UnitData portal = Record(108, UnitType::ExitPortal, GridRect({64, 45}, {65, 46}));
    if (!targetScene.empty())
        portal = WithString(portal, "target scene", targetScene);
    level.AddUnit(portal);
    level.allUnitsbounds = level.GetAllUnitsBound();
    return level;
}

// Two rooms with a check point each along one floor, the portal at the far end and the red portal to
// the branch behind the players' start.
inline LevelData TwoRoomLevel(int32_t uid, const std::string& name) {
    LevelData level;
    level.uid = uid;
    level.timestamp = 1767225600;
    level.name = name;
    level.versionNumber = VersionNumber(1, 0, 0);
    level.themeKey = "W01";
    level.AddUnit(Wall(101, GridRect({30, 40}, {110, 44})));
    level.AddUnit(Wall(102, GridRect({30, 45}, {31, 60})));
    level.AddUnit(Wall(103, GridRect({109, 45}, {110, 60})));
    level.AddUnit(Record(104, UnitType::PlayerCheckPoint, GridRect({44, 45}, {45, 46})));
    level.AddUnit(Record(105, UnitType::CameraBounds, GridRect({30, 40}, {70, 64})));
    level.AddUnit(Record(106, UnitType::PlayerKitty, GridRect(46, 45)));
    level.AddUnit(Record(107, UnitType::PlayerToast, GridRect(54, 45)));
    level.AddUnit(Record(108, UnitType::ExitPortal, GridRect({104, 45}, {105, 46})));
    level.AddUnit(Record(109, UnitType::PlayerCheckPoint, GridRect({84, 45}, {85, 46})));
    level.AddUnit(Record(110, UnitType::CameraBounds, GridRect({71, 40}, {110, 64})));
    level.AddUnit(Record(111, UnitType::RedPortal, GridRect({34, 45}, {35, 46})));
    level.allUnitsbounds = level.GetAllUnitsBound();
    return level;
}

// Entered by an entrance tube at the left, left by the exit tube at the right.
inline LevelData TubeLevel(int32_t uid, const std::string& name) {
    LevelData level = WalkLevel(uid, name);
    level.AddUnit(
        WithInt(Record(108, UnitType::LevelEntranceTube, GridRect({34, 45}, {35, 46})), "is entrance", 1));
    level.AddUnit(
        WithInt(Record(109, UnitType::LevelEntranceTube, GridRect({64, 45}, {65, 46})), "is entrance", 0));
    level.allUnitsbounds = level.GetAllUnitsBound();
    return level;
}

// A dialog unit (uid `uid` + 1) wired to a trigger area (uid `uid`) for the cat over `area`: the
// area's trigger type (Hold 0, Once 2), the dialog's type toggle (Dialog 0, Hint 1, Instruction 2)
// and its flags.
inline LevelData WithDialog(LevelData level, int32_t uid, GridRect area, int32_t triggerType, GridRect at,
                            int32_t type, bool disableInput, bool continueByInput, const std::string& key) {
    UnitData trigger =
        WithInt(WithInt(Record(uid, UnitType::GeneralTriggerArea, area), "trigger type", triggerType),
                "player type", 1);
    trigger.refUIDs = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{uid + 1});
    level.AddUnit(trigger);
    UnitData dialog = Record(uid + 1, UnitType::Dialog, at);
    dialog = WithInt(dialog, "dialog type", type);
    dialog = WithInt(dialog, "should disable input", disableInput ? 1 : 0);
    dialog = WithInt(dialog, "input control continue", continueByInput ? 1 : 0);
    dialog = WithInt(dialog, "reveal hidden", 0);
    level.AddUnit(WithString(dialog, "dialog key", key));
    level.allUnitsbounds = level.GetAllUnitsBound();
    return level;
}

// A trigger area for the cat over `area` (Hold 0, Once 2) wired to a scene-event unit (uid `uid` + 1)
// that tells `enter` and `exit`.
inline LevelData WithSceneEvent(LevelData level, int32_t uid, GridRect area, int32_t triggerType, GridRect at,
                                const std::string& enter, const std::string& exit) {
    UnitData trigger =
        WithInt(WithInt(Record(uid, UnitType::GeneralTriggerArea, area), "trigger type", triggerType),
                "player type", 1);
    trigger.refUIDs = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{uid + 1});
    level.AddUnit(trigger);
    level.AddUnit(
        WithString(WithString(Record(uid + 1, UnitType::SceneEventTrigger, at), "enter event key", enter),
                   "exit event key", exit));
    return level;
}

inline UnitData KeyReference(int32_t uid, GridRect at, const std::string& key) {
    return WithString(WithString(Record(uid, UnitType::KeyReference, at), "reference key", key), "delay",
                      "0");
}

// The first level, with the game's intro: the cat breaks the milk bottle on its way, dialog A shows
// before the toast, and the milk machine beside the shut basement gate opens it; behind the gate the
// main game starts, one collectible lies on the floor and the exit portal waits. The other collectible
// sits above the floor; the toast wakes in the one room.
inline LevelData W01L01() {
    LevelData level = WalkLevel(26101, "W01 L01");
    level.AddUnit(Record(108, UnitType::ExitPortal, GridRect({66, 45}, {67, 46})));
    level.AddUnit(Record(120, UnitType::Collectible, GridRect(65, 45)));
    level.AddUnit(Record(121, UnitType::Collectible, GridRect(40, 53)));
    level = WithDialog(level, 130, GridRect({51, 45}, {52, 48}), 2, GridRect(51, 49), 0, false, true, "A");
    UnitData gate = Record(140, UnitType::MovingPlatform, GridRect({63, 45}, {63, 59}));
    for (const auto& [key, value] : std::vector<std::pair<std::string, int32_t>>{{"preview", 0},
                                                                                 {"auto", 0},
                                                                                 {"ease type", 3},
                                                                                 {"show rack", 0},
                                                                                 {"side push", 1},
                                                                                 {"using repeat", 0}})
        gate = WithInt(gate, key, value);
    gate = WithString(WithString(WithString(gate, "move time", "1"), "pause time", "1"), "delay time", "0");
    gate.vector3s = std::make_shared<std::vector<engine::Vector3>>(1, engine::Vector3{0, 15, 0});
    level.AddUnit(gate);
    UnitData gateReference = KeyReference(141, GridRect(63, 61), "basement gate");
    gateReference.refUIDs = std::make_shared<std::vector<int32_t>>(1, 140);
    level.AddUnit(gateReference);
    level.AddUnit(KeyReference(142, GridRect(50, 55), "toast awake room"));
    level = WithSceneEvent(level, 143, GridRect({49, 45}, {50, 47}), 2, GridRect(49, 49), "break milk", "");
    level = WithSceneEvent(level, 145, GridRect({59, 45}, {62, 48}), 0, GridRect(60, 50), "near milk machine",
                           "exit milk machine");
    level =
        WithSceneEvent(level, 147, GridRect({64, 45}, {64, 48}), 2, GridRect(64, 50), "start main game", "");
    level.allUnitsbounds = level.GetAllUnitsBound();
    return level;
}

// The branch: entered by a tube at the left, left by the exit tube at the right; a toast slot facing
// right hangs where the toast's flip jump to the right lands, for the toaster tutorial, and the cat's
// first steps show the restart hint.
inline LevelData W01B01() {
    LevelData level = TubeLevel(26103, "W01 B01");
    // Two camera rooms of the picture's size (32 × 18 cells) over the one room, overlapping so that
    // the cat is still in the picture when the camera moves on; the floor three rows above the
    // picture's bottom edge.
    for (UnitData& record : level.unitDataList)
        if (record.type == UnitType::CameraBounds)
            record.gridRect = GridRect({30, 42}, {61, 59});
    level.AddUnit(Record(190, UnitType::CameraBounds, GridRect({39, 42}, {70, 59})));
    level.AddUnit(WithInt(WithInt(Record(110, UnitType::ToastSlotButton, GridRect(59, 49)), "type", 0),
                          "direction 4", 1));
    // The toast locker: a toast that flip-jumps left into the area below the path is locked in the
    // cage at the path's start and carried up, through the two gates and past the fire, and let out
    // at the path's end, on the floor before the exit tube.
    UnitData lockArea = WithInt(
        WithInt(Record(170, UnitType::GeneralTriggerArea, GridRect({47, 45}, {51, 47})), "trigger type", 0),
        "player type", 2);
    lockArea.refUIDs = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{171});
    level.AddUnit(lockArea);
    level.AddUnit(WithString(WithString(Record(171, UnitType::SceneEventTrigger, GridRect(50, 51)),
                                        "enter event key", "lock toast"),
                             "exit event key", ""));
    // The path's 2 × 2 tiles, side by side: up from the lock, along the top and down to the floor.
    UnitData path =
        WithString(Record(150, UnitType::FollowPath, GridRect({50, 46}, {51, 47})), "follow speed", "4");
    path.vector3s = std::make_shared<std::vector<engine::Vector3>>();
    for (int y = 46; y < 56; y += 2)
        path.vector3s->push_back({50, float(y), 0});
    for (int x = 50; x < 62; x += 2)
        path.vector3s->push_back({float(x), 56, 0});
    for (int y = 56; y >= 46; y -= 2)
        path.vector3s->push_back({62, float(y), 0});
    level.AddUnit(path);
    for (const auto& [uid, x] : std::vector<std::pair<int32_t, int32_t>>{{160, 54}, {161, 61}}) {
        UnitData gate = Record(uid, UnitType::PosGate, GridRect({x, 55}, {x, 59}));
        for (const auto& [key, value] :
             std::vector<std::pair<std::string, int32_t>>{{"direction 4 and child", 0},
                                                          {"preview", 0},
                                                          {"ease type", 3},
                                                          {"collider motion", 0},
                                                          {"show rack", 1}})
            gate = WithInt(gate, key, value);
        gate.vector3s = std::make_shared<std::vector<engine::Vector3>>(1, engine::Vector3{0, 4, 0});
        level.AddUnit(gate);
    }
    int32_t referenceUid = 180, referenceX = 36;
    for (const auto& [key, target] : std::vector<std::pair<std::string, int32_t>>{
             {"locker spline", 150}, {"locker gate 1", 160}, {"locker gate 2", 161}}) {
        UnitData reference = KeyReference(referenceUid++, GridRect(referenceX, 62), key);
        referenceX += 2;
        reference.refUIDs = std::make_shared<std::vector<int32_t>>(1, target);
        level.AddUnit(reference);
    }
    level.allUnitsbounds = level.GetAllUnitsBound();
    // The restart hint: the branch's only dialog, whose key fits the controls.
    return WithDialog(level, 111, GridRect({48, 45}, {49, 48}), 2, GridRect(48, 50), 1, false, false,
                      "restart");
}

// The second level: a deadly strip on the first room's floor, to be jumped, before the second room.
// The hint, from the cat's first step into the second room.
inline LevelData W01L02() {
    LevelData level = TwoRoomLevel(26102, "W01 L02");
    level.AddUnit(Record(120, UnitType::Deadly, GridRect({62, 45}, {63, 45})));
    // Just before the portal the swap droid is unlocked.
    level =
        WithSceneEvent(level, 140, GridRect({100, 45}, {101, 48}), 2, GridRect(100, 50), "unlock zizeri", "");
    level.allUnitsbounds = level.GetAllUnitsBound();
    return WithDialog(level, 130, GridRect({72, 45}, {108, 60}), 2, GridRect(74, 49), 1, false, false, "H");
}

// The world's last level: an area on the way to its end switches the toast's jump off while the
// cat is inside it and on again when it leaves, through a scene-event trigger. The end is an area that
// sends the cat into the world's ride. Dialog A at the cat's spawn: input off while it runs, advanced
// by input.
inline LevelData W01L03() {
    LevelData level = WalkLevel(26104, "W01 L03");
    level =
        WithSceneEvent(level, 150, GridRect({64, 45}, {65, 48}), 2, GridRect(64, 50), "enter roller 1", "");
    UnitData area = Record(120, UnitType::GeneralTriggerArea, GridRect({57, 45}, {59, 48}));
    area.refUIDs = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{121});
    level.AddUnit(area);
    level.AddUnit(WithString(WithString(Record(121, UnitType::SceneEventTrigger, GridRect(58, 50)),
                                        "enter event key", "disable toast jump"),
                             "exit event key", "enable toast jump"));
    level.allUnitsbounds = level.GetAllUnitsBound();
    return WithDialog(level, 130, GridRect({44, 45}, {48, 47}), 2, GridRect(46, 48), 0, true, true, "A");
}

inline std::vector<ModelLevel> ModelLevels() {
    std::vector<ModelLevel> levels{
        {"content/levels/Sandbox/S01/main.zlv", WalkLevel(26001, "Sandbox walk")},
        {"tests/fixtures/levels/Fixture/Keys/main.zlv", WalkLevel(26002, "Fixture keys")},
        // An instruction at the cat's spawn, shown without taking input.
        {"tests/fixtures/levels/Fixture/Instruction/main.zlv",
         WithDialog(WalkLevel(26004, "Fixture instruction"), 120, GridRect({44, 45}, {48, 47}), 2,
                    GridRect(46, 48), 2, false, false, "kitty move")},
        // The title's backdrop: a room the cat and the toast stand in.
        {"content/levels/Title/Open/main.zlv", WalkLevel(26003, "Title backdrop")},
        {"content/levels/W01/L01/main.zlv", W01L01()},
        {"content/levels/W01/L02/main.zlv", W01L02()},
        {"content/levels/W01/B01/main.zlv", W01B01()},
        {"content/levels/W01/L03/main.zlv", W01L03()},
    };
    // Every other node of the later worlds is a short placeholder in its world's theme; the story levels
    // are made by hand (the content check reads and saves them back).
    const auto handMade = [](const std::string& file) {
        for (const char* made : {"W03/L01", "W03/L02", "W04/L01", "W04/L03", "W05/L02"})
            if (file.find(made) != std::string::npos)
                return true;
        return false;
    };
    int32_t uid = 26200;
    for (const char* world : {"W02", "W03", "W04", "W05"})
        for (const char* node : {"L01", "L02", "B01", "L03"}) {
            std::string file = std::string("content/levels/") + world + "/" + node + "/main.zlv";
            LevelData level = PortalLevel(++uid, std::string(world) + " " + node + " placeholder", world);
            if (!handMade(file))
                levels.push_back({std::move(file), std::move(level)});
        }
    // The boss levels are arenas, written as the level files they are.
    return levels;
}

// The head of W01's folder: its levels in the map's order.
inline LevelFolderData W01Head() {
    LevelFolderData head;
    head.cartName = "W01";
    head.SetLevelNameList({"L01", "L02", "B01", "L03"});
    return head;
}

} // namespace level_test
