#pragma once
// The shipped squash court "Zuri Squash", built through the level model's records: one room, a floor,
// two walls and a ceiling (all on the platform layer), the pair assembled on the floor below the
// ball's start. Setting ZURI_WRITE_LEVELS=1 while running the squash tests writes it again.

#include "src/game/flow/level/LevelFiles.h"

namespace squash_level {

inline constexpr const char* kFile = "content/levels/MiniGames/Zuri Squash/main.zlv";

// The court's inside, in cells: x 32..59, y 45..54 (the floor's top is row 44).
inline constexpr int kLeft = 30;
inline constexpr int kRight = 61;
inline constexpr int kFloor = 44;
inline constexpr int kCeiling = 56;
inline constexpr int kCatX = 45;

inline LevelData Build() {
    using level_test::Record;
    using level_test::Wall;
    using level_test::WithInt;
    LevelData level;
    level.uid = 54107;
    level.timestamp = 1767225600;
    level.name = "Zuri Squash";
    level.versionNumber = VersionNumber(1, 0, 0);
    level.themeKey = "W01";
    level.AddUnit(Wall(101, GridRect({kLeft, 40}, {kRight, kFloor})));
    level.AddUnit(Wall(102, GridRect({kLeft, kFloor + 1}, {kLeft + 1, kCeiling + 1})));
    level.AddUnit(Wall(103, GridRect({kRight - 1, kFloor + 1}, {kRight, kCeiling + 1})));
    level.AddUnit(Wall(104, GridRect({kLeft + 2, kCeiling}, {kRight - 2, kCeiling + 1})));
    level.AddUnit(
        Record(105, UnitType::PlayerCheckPoint, GridRect({kCatX, kFloor + 1}, {kCatX + 1, kFloor + 2})));
    level.AddUnit(Record(106, UnitType::CameraBounds, GridRect({kLeft, 40}, {kRight, kCeiling + 1})));
    level.AddUnit(
        WithInt(Record(107, UnitType::PlayerKitty, GridRect(kCatX, kFloor + 1)), "zuri assembled", 1));
    level.AddUnit(Record(108, UnitType::PlayerToast, GridRect(kCatX + 2, kFloor + 1)));
    level.allUnitsbounds = level.GetAllUnitsBound();
    return level;
}

} // namespace squash_level
