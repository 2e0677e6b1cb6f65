#pragma once
// The play-test instructions per gadget kind that the map designer's test table pastes under each
// level ("Misc/Level Test Unit Settings"), and the table's block for one level.

#include "Vesk.LD.Runtime/model/UnitType.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct LevelData;

struct LevelTestUnitSettingsEntry {
    UnitType unitType = UnitType::None;
    std::string testRawString;
};

class LevelTestUnitSettings {
public:
    static constexpr const char* kResourcePath = "Misc/Level Test Unit Settings";
    static constexpr const char* kContentFile = "settings/Misc/Level Test Unit Settings.json";
    static constexpr const char* TEST_LEVEL_FORMAT = "{0} {1}";
    static constexpr const char* TEST_CAMERABOUNDS = "镜头框数：{0}";

    std::vector<LevelTestUnitSettingsEntry> entries;

    // The shipped asset; none (with one log line) when it is missing or damaged.
    static std::shared_ptr<LevelTestUnitSettings> ReadFromDisk();
    // A damaged file or an unknown kind gives none and one error; a second entry for a kind is left
    // out with a warning, so the first one holds.
    static std::shared_ptr<LevelTestUnitSettings> Parse(std::string_view json, const std::string& label);

    void Init();
    bool TryGetTestRawString(UnitType type, std::string& text) const;

    // An empty line, "{key} {title}", the camera-area count, then each listed kind's text once, in
    // the order the level's records first name the kind.
    void AppendLevelTest(std::string& text, const std::string& mapKey, const std::string& title,
                         const LevelData& level) const;

private:
    std::map<UnitType, size_t> dict_;
};
