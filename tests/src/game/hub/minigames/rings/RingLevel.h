#pragma once
// The shipped level of the ring-threat game, built through the level model's records: one room, a
// pit one cell wide at the arena's centre with the pair assembled in it, so that the cat stays within
// the rings' end radius. Setting ZURI_WRITE_LEVELS=1 while running the ring tests writes it.

#include "src/game/flow/level/LevelFiles.h"

namespace ring_level {

inline constexpr const char* kFile = "content/levels/MiniGames/Ring Threat/main.zlv";

inline LevelData Build() {
    using level_test::Record;
    using level_test::Wall;
    using level_test::WithInt;
    LevelData level;
    level.uid = 54103;
    level.timestamp = 1767225600;
    level.name = "Ring Threat";
    level.versionNumber = VersionNumber(1, 0, 0);
    level.themeKey = "W05";
    level.AddUnit(Record(101, UnitType::CameraBounds, GridRect({35, 43}, {66, 60})));
    level.AddUnit(Wall(102, GridRect({47, 50}, {52, 50})));
    level.AddUnit(Wall(103, GridRect({48, 51}, {48, 52})));
    level.AddUnit(Wall(104, GridRect({51, 51}, {51, 52})));
    level.AddUnit(WithInt(Record(105, UnitType::PlayerCheckPoint, GridRect({50, 51}, {50, 51})),
                          "check point type", 1));
    level.AddUnit(WithInt(Record(106, UnitType::PlayerKitty, GridRect(50, 51)), "zuri assembled", 1));
    level.AddUnit(Record(107, UnitType::PlayerToast, GridRect(50, 52)));
    level.allUnitsbounds = level.GetAllUnitsBound();
    return level;
}

} // namespace ring_level
