#pragma once
// The shipped levels of the two scrolling games, built through the level model's records. Pipe
// dodging: one room, the pair assembled at its left (the scene's ledge and deadly strips come with its
// flow). Wall kick: two walls seven cells apart with the cat between them and the toast beside (the
// starting floor under them comes with the flow). Setting ZURI_WRITE_LEVELS=1 while running the scrolling
// tests writes them.

#include "src/game/flow/level/LevelFiles.h"

namespace scrolling_levels {

inline constexpr const char* kPipesFile = "content/levels/MiniGames/Flappy Zuri/main.zlv";
inline constexpr const char* kWallKickFile = "content/levels/MiniGames/Wall Kick/main.zlv";

inline LevelData Pipes() {
    using level_test::Record;
    using level_test::WithInt;
    LevelData level;
    level.uid = 54101;
    level.timestamp = 1767225600;
    level.name = "Flappy Zuri";
    level.versionNumber = VersionNumber(1, 0, 0);
    level.themeKey = "W01";
    // One screen: the camera stands still while the pipes go by.
    level.AddUnit(Record(101, UnitType::CameraBounds, GridRect({30, 43}, {61, 60})));
    level.AddUnit(WithInt(Record(102, UnitType::PlayerCheckPoint, GridRect({36, 52}, {37, 53})),
                          "check point type", 1));
    level.AddUnit(WithInt(Record(103, UnitType::PlayerKitty, GridRect(36, 52)), "zuri assembled", 1));
    level.AddUnit(Record(104, UnitType::PlayerToast, GridRect(37, 52)));
    level.allUnitsbounds = level.GetAllUnitsBound();
    return level;
}

inline LevelData WallKick() {
    using level_test::Record;
    using level_test::Wall;
    using level_test::WithInt;
    LevelData level;
    level.uid = 54102;
    level.timestamp = 1767225600;
    level.name = "Wall Kick";
    level.versionNumber = VersionNumber(1, 0, 0);
    level.themeKey = "W01";
    level.AddUnit(Record(101, UnitType::CameraBounds, GridRect({31, 40}, {62, 57})));
    // Inner faces at x 43 and 50: the rows' walls.
    level.AddUnit(Wall(102, GridRect({41, 40}, {42, 57})));
    level.AddUnit(Wall(103, GridRect({50, 40}, {51, 57})));
    level.AddUnit(Record(104, UnitType::PlayerCheckPoint, GridRect({44, 45}, {45, 46})));
    level.AddUnit(WithInt(Record(105, UnitType::PlayerCheckPoint, GridRect({47, 45}, {48, 46})),
                          "check point type", 2));
    level.AddUnit(Record(106, UnitType::PlayerKitty, GridRect(44, 45)));
    level.AddUnit(Record(107, UnitType::PlayerToast, GridRect(47, 45)));
    level.allUnitsbounds = level.GetAllUnitsBound();
    return level;
}

} // namespace scrolling_levels
