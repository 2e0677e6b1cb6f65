#pragma once
// The toast-stacking game's level "Toast Stack", built through the level model's records: a floor
// across one room with a wall at each end, the cat right of the middle (clear of a phone's buttons)
// and the toast in the left corner, out of the hazards' way. Setting ZURI_WRITE_LEVELS=1 while
// running the stacking tests writes it again.

#include "src/game/flow/level/LevelFiles.h"

namespace stack_level {

inline constexpr const char* kFile = "content/levels/MiniGames/Toast Stack/main.zlv";
// The floor's top, in world units.
inline constexpr float kGroundY = 3;

inline LevelData Build() {
    using level_test::Record;
    using level_test::Wall;
    LevelData level;
    level.uid = 54902;
    level.timestamp = 1767225600;
    level.name = "Toast Stack";
    level.versionNumber = VersionNumber(1, 0, 0);
    level.themeKey = "W02";
    level.AddUnit(Wall(101, GridRect({0, 0}, {31, 2})));
    level.AddUnit(Wall(102, GridRect({0, 3}, {1, 17})));
    level.AddUnit(Wall(103, GridRect({30, 3}, {31, 17})));
    level.AddUnit(Record(104, UnitType::CameraBounds, GridRect({0, 0}, {31, 17})));
    level.AddUnit(Record(105, UnitType::PlayerCheckPoint, GridRect({19, 3}, {20, 4})));
    level.AddUnit(Record(106, UnitType::PlayerKitty, GridRect(19, 3)));
    level.AddUnit(Record(107, UnitType::PlayerToast, GridRect(3, 3)));
    level.allUnitsbounds = level.GetAllUnitsBound();
    return level;
}

} // namespace stack_level
