#pragma once
// One level: its identity, name, format version, theme, bounds and the stored records of its units,
// with the operations on names, versions, offsets and bounds. Stored as the record "LevelData" of a
// level's "main.zlv".

#include "Vesk.LD.Runtime/model/UnitData.h"
#include "Vesk.LD.Runtime/model/VersionNumber.h"
#include "engine/math/Bounds.h"
#include "engine/math/VectorInt.h"
#include "engine/save/SaveValue.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct LevelData {
    static constexpr const char* versionKey = "Vesk LD";
    static constexpr const char* SPRITE_PATTERN_SOURCE = "#\\d+";
    static constexpr const char* SPRITE_PATTERN_SHOW = "<sprite={0}>";

    int32_t uid = 0;
    int32_t timestamp = 0;
    std::string name;
    VersionNumber versionNumber;
    std::optional<std::string> themeKey;
    std::vector<UnitData> unitDataList;
    engine::Bounds allUnitsbounds;
    // The short path of the level's folder, set by whoever loads the record; never stored.
    std::string path;

    // The format version of the level being loaded; the loaders set it before units are made.
    static VersionNumber LoadedVersion;
    // The running build's level-format version, worked out once by CheckPlayingVersion.
    static std::optional<VersionNumber> PlayingVersion;

    // A new level: a fresh uid, the current timestamp and the default name of that uid.
    LevelData();
    explicit LevelData(std::string name);
    // A record about to be read from a file draws no uid: reading leaves the run's random sequence
    // as it was, whenever and however often a file is read.
    struct Unread {};
    explicit LevelData(Unread);

    // "D307 3456": (year - 1957) as a character, the month as a hex digit, the day, a blank and four
    // characters of the uid's text from index 2. Digits are padded with zeros after the sign to six
    // characters, so short uids give "D307 0007".
    static std::string BuildLevelName(int32_t uid);
    static std::string BuildLevelName(int32_t uid, const std::tm& localDate);
    std::string BuildLevelName() const { return BuildLevelName(uid); }

    // Every "#12" tag shown as "<sprite=12>".
    static std::string GetDisplayLevelName(const std::string& levelName);
    // The "#\d+" tags in order; none (and false) without any.
    static bool GetTagsFromLevelName(const std::string& levelName,
                                     std::optional<std::vector<std::string>>& tags);

    void Clear() { unitDataList.clear(); }
    // A value copy: the containers stay shared with the given record.
    void AddUnit(const UnitData& record) { unitDataList.push_back(record); }

    static void CheckPlayingVersion();
    void UpdateVersion();
    static bool IsLowerThan(int32_t major, int32_t minor, int32_t build) {
        return LoadedVersion.IsLowerThan(major, minor, build);
    }

    // Moves every rectangle, and the points of spline bodies in x and y.
    void OffsetUnits(engine::Vector2Int offset);
    // In cell units, over every record but the level-data unit's; the zero box without any.
    engine::Bounds GetAllUnitsBound() const;
    void Print() const;

    // A level file's bytes read through the save library and the record reader: none, with exactly
    // one error naming `label`, when they are refused.
    static std::shared_ptr<LevelData> ReadFile(std::string_view bytes, const std::string& label);
    // The same, with the message in `error` instead of the log.
    static std::shared_ptr<LevelData> ReadFile(std::string_view bytes, const std::string& label,
                                               std::string& error);
    // The timestamp of a level file's bytes laid out as WriteFile lays them out (the record first,
    // its uid and timestamp leading, the file closed at its end), found without reading the units.
    // None when the bytes are laid out otherwise or are no JSON; ReadFile then has the last word. The
    // units are only scanned, not read: a file as written gives its date even when a unit record in
    // it would be refused.
    static std::optional<int32_t> ReadTimestamp(std::string_view bytes);
    // The bytes of a level file holding this record; throws SaveWriteError.
    std::string WriteFile() const;
};

// The level file's record: uid, timestamp, name, versionNumber, themeKey, unitDataList and
// allUnitsbounds, in this order. Reading starts from a new level and keeps its values for missing
// members; a wrong type, more than LevelLimits allows or a rectangle outside them throws DecodeError
// before anything is built from the level. Repeated uids get fresh ones, with a warning each.
template <>
struct engine::save::SaveRecord<LevelData> {
    static constexpr std::string_view tag = "LevelData";
    static Json ToJson(const LevelData& level);
    // The same text as ToJson's document gives, written without building it.
    static void Write(JsonWriter& writer, const LevelData& level);
    static LevelData FromJson(const Json& json);
};
