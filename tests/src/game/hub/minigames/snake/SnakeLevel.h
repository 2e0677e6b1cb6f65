#pragma once
// The snake game's level "Zuri Snake", built through the level model's records: one room the size of
// the view, the grid laid over it by the scene's flow. The cat and the toast the level must hold
// stand on a ledge in the room's corner, where the view starts; the snake game hides them and never
// puts them in play. Setting ZURI_WRITE_LEVELS=1 while running the snake tests writes it again.

#include "src/game/flow/level/LevelFiles.h"

namespace snake_level {

inline constexpr const char* kFile = "content/levels/MiniGames/Zuri Snake/main.zlv";

inline LevelData Build() {
    using level_test::Record;
    LevelData level;
    level.uid = 54901;
    level.timestamp = 1767225600;
    level.name = "Zuri Snake";
    level.versionNumber = VersionNumber(1, 0, 0);
    level.themeKey = "W02";
    level.AddUnit(Record(101, UnitType::CameraBounds, GridRect({0, 0}, {31, 17})));
    // A blueprint wall: hidden in play.
    level.AddUnit(Record(102, UnitType::Wall, GridRect({0, 0}, {5, 0})));
    level.AddUnit(Record(103, UnitType::PlayerCheckPoint, GridRect({2, 1}, {3, 2})));
    level.AddUnit(Record(104, UnitType::PlayerKitty, GridRect(1, 1)));
    level.AddUnit(Record(105, UnitType::PlayerToast, GridRect(4, 1)));
    level.allUnitsbounds = level.GetAllUnitsBound();
    return level;
}

} // namespace snake_level
