#pragma once
// The shipped hub level "World Base", built through the level model's records: three rooms along one
// floor, left to right the shops (the two wardrobes and the vendor), home (the spawn, the TV, the milk
// bottle and the cabinet) and the worlds (W01 nearest home ... W05). Every building is a cat's Hold
// button whose first target is a scene-event unit telling "near " and "exit " with the building's
// key. Setting ZURI_WRITE_LEVELS=1 while running the hub tests writes it again.

#include "src/game/flow/level/LevelFiles.h"

#include <string>
#include <utility>
#include <vector>

namespace hub_level {

inline constexpr const char* kFile = "content/levels/Hub/Base/main.zlv";

// Where things are, in cells; the floor's top is row 44.
// Each room is as wide as the camera's view, so a room shows all of its buildings.
inline constexpr int kShopsX = 30;
inline constexpr int kHomeX = 62;
inline constexpr int kWorldsX = 94;
inline constexpr int kEndX = 125;
inline constexpr int kCatX = 74;
inline constexpr int kToastX = 77;

// The buildings in the level's order, with the cell of their button.
inline const std::vector<std::pair<std::string, int>>& Buildings() {
    static const std::vector<std::pair<std::string, int>> buildings{
        {"zuri skin", 38},   {"toast skin", 46}, {"skin vendor", 54}, {"tv", 67},
        {"milk bottle", 84}, {"mini games", 89}, {"W01", 100},        {"W02", 105},
        {"W03", 110},        {"W04", 115},       {"W05", 120},
    };
    return buildings;
}

inline LevelData Build() {
    using level_test::Record;
    using level_test::WithInt;
    using level_test::WithString;
    LevelData level;
    level.uid = 36001;
    level.timestamp = 1767225600;
    level.name = "World Base";
    level.versionNumber = VersionNumber(1, 0, 0);
    level.themeKey = "W01";
    // The floor and the end walls, drawn in the theme's tiles (a blueprint wall is hidden in play).
    level.AddUnit(WithInt(Record(101, UnitType::Wall, GridRect({kShopsX, 40}, {kEndX, 44})), "visual", 1));
    level.AddUnit(
        WithInt(Record(102, UnitType::Wall, GridRect({kShopsX, 45}, {kShopsX + 1, 60})), "visual", 1));
    level.AddUnit(WithInt(Record(103, UnitType::Wall, GridRect({kEndX - 1, 45}, {kEndX, 60})), "visual", 1));
    // Three rooms, a check point in each; the pair starts at home.
    level.AddUnit(Record(110, UnitType::CameraBounds, GridRect({kShopsX, 40}, {kHomeX - 1, 64})));
    level.AddUnit(Record(111, UnitType::CameraBounds, GridRect({kHomeX, 40}, {kWorldsX - 1, 64})));
    level.AddUnit(Record(112, UnitType::CameraBounds, GridRect({kWorldsX, 40}, {kEndX, 64})));
    level.AddUnit(WithInt(Record(113, UnitType::PlayerCheckPoint, GridRect({33, 45}, {34, 46})),
                          "check point type", 1));
    level.AddUnit(Record(114, UnitType::PlayerCheckPoint, GridRect({71, 45}, {72, 46})));
    level.AddUnit(WithInt(Record(115, UnitType::PlayerCheckPoint, GridRect({96, 45}, {97, 46})),
                          "check point type", 1));
    // The pair starts assembled, the toast on the cat's back.
    level.AddUnit(WithInt(Record(120, UnitType::PlayerKitty, GridRect(kCatX, 45)), "zuri assembled", 1));
    level.AddUnit(Record(121, UnitType::PlayerToast, GridRect(kToastX, 45)));

    int32_t uid = 200;
    for (const auto& [key, x] : Buildings()) {
        const int32_t button = uid++;
        const int32_t events = uid++;
        UnitData hold = WithInt(Record(button, UnitType::KittyHoldButton, GridRect(x, 45)), "button type", 0);
        hold.refUIDs = std::make_shared<std::vector<int32_t>>(1, events);
        level.AddUnit(hold);
        level.AddUnit(WithString(WithString(Record(events, UnitType::SceneEventTrigger, GridRect(x, 52)),
                                            "enter event key", "near " + key),
                                 "exit event key", "exit " + key));
    }
    level.allUnitsbounds = level.GetAllUnitsBound();
    return level;
}

} // namespace hub_level
