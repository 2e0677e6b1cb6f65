#pragma once
// The model-built levels the scene tests and scenarios play: each built through the level model's
// records and committed in the stored format. Setting ZURI_WRITE_LEVELS=1 while running the level
// scene tests writes them again.

#include "Vesk.LD.Runtime/model/LevelData.h"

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

// A floor, two walls, a check point and a room around them, with the cat and the toast on the floor.
inline LevelData WalkLevel(int32_t uid, const std::string& name) {
    LevelData level;
    level.uid = uid;
    level.timestamp = 1767225600;
    level.name = name;
    level.versionNumber = VersionNumber(1, 0, 0);
    level.themeKey = "W01";
    level.AddUnit(Record(101, UnitType::Wall, GridRect({30, 40}, {70, 44})));
    level.AddUnit(Record(102, UnitType::Wall, GridRect({30, 45}, {31, 60})));
    level.AddUnit(Record(103, UnitType::Wall, GridRect({69, 45}, {70, 60})));
    level.AddUnit(Record(104, UnitType::PlayerCheckPoint, GridRect({44, 45}, {45, 46})));
    level.AddUnit(Record(105, UnitType::CameraBounds, GridRect({30, 40}, {70, 64})));
    level.AddUnit(Record(106, UnitType::PlayerKitty, GridRect(46, 45)));
    level.AddUnit(Record(107, UnitType::PlayerToast, GridRect(54, 45)));
    level.allUnitsbounds = level.GetAllUnitsBound();
    return level;
}

inline std::vector<ModelLevel> ModelLevels() {
    return {
        {"content/levels/Sandbox/S01/main.zlv", WalkLevel(26001, "Sandbox walk")},
        {"tests/fixtures/levels/Fixture/Keys/main.zlv", WalkLevel(26002, "Fixture keys")},
    };
}

} // namespace level_test
