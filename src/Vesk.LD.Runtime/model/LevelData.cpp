/*
 * Keeps the rules for a level's name, format version, units and bounds, and turns a level into
 * file bytes and back. ReadFile first decodes the text directly and, when that yields nothing,
 * goes through the save library's document; both ways end in FinishRead, which fills in a missing
 * uid and name and renews repeated uids. WriteFile streams the record first and falls back to the
 * document in the same manner. ReadTimestamp leans on the member order that Write and ToJson
 * produce, so the writers, both readers and the head and tail checks have to change together. The
 * two version statics are shared by all levels and are put back by a registered reset.
 */
#include "Vesk.LD.Runtime/model/LevelData.h"

#include "DrumelRunTime/GameUtil.h"
#include "DrumelRunTime/TimeUtil.h"
#include "Vesk.LD.Runtime/model/LevelDataReader.h"
#include "Vesk.LD.Runtime/model/LevelLimits.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/save/JsonCursor.h"
#include "engine/save/SaveFile.h"
#include "engine/save/SaveReadError.h"
#include "engine/text/ShownName.h"
#include "version/Version.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <unordered_set>

VersionNumber LevelData::LoadedVersion;
std::optional<VersionNumber> LevelData::PlayingVersion;

namespace {

// Registered while this file's statics are initialized; the constant exists only to make the call
// happen. The reset empties PlayingVersion, so the next CheckPlayingVersion looks the version up
// again.
const bool kReset = engine::StaticReset::Register([] {
    LevelData::LoadedVersion = VersionNumber();
    LevelData::PlayingVersion.reset();
});

// Compares against ASCII digits only: std::isdigit depends on the locale and is undefined for the
// negative char values that UTF-8 bytes can have.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Calls `found(begin, end)` for each sprite tag ('#' and one or more digits), left to right and not
// overlapping. A scanner, not a regular expression: names come from files and folders with no length
// bound, and the standard library's matcher recurses once per character.
template <class Found>
void ForEachTag(const std::string& text, Found&& found) {
    size_t at = text.find('#');
    while (at != std::string::npos) {
        // `end` stops one past the last digit. In "##12" the first '#' has no digit, so the search
        // resumes at index 1 and reports [1, 4); "#12#3" reports [0, 3) and then [3, 5).
        size_t end = at + 1;
        while (end < text.size() && IsDigit(text[end]))
            ++end;
        if (end > at + 1) {
            found(at, end);
            at = text.find('#', end);
        } else {
            at = text.find('#', at + 1);
        }
    }
}

} // namespace

LevelData::LevelData() : timestamp(TimeUtil::GetTimestamp()) {
    // The uid has to be drawn before the name, which is built from it.
    uid = GameUtil::GenerateUID();
    name = BuildLevelName(uid);
}

// The timestamp is the current one, so a file that stores none keeps it. The uid stays 0 and the
// name empty until the reader or FinishRead sets them.
LevelData::LevelData(Unread) : timestamp(TimeUtil::GetTimestamp()) {}

// Delegates to the default constructor, so a uid is drawn here too; only the default name is
// replaced.
LevelData::LevelData(std::string levelName) : LevelData() {
    name = std::move(levelName);
}

std::string LevelData::BuildLevelName(int32_t uid) {
    return BuildLevelName(uid, TimeUtil::TimeStampToDate(TimeUtil::GetTimestamp()));
}

std::string LevelData::BuildLevelName(int32_t uid, const std::tm& localDate) {
    const int year = localDate.tm_year + 1900;
    // 2025 gives 68, which is 'D', and 2026 gives 69, which is 'E'.
    const char era = static_cast<char>(year - 1957);
    std::string digits = std::to_string(uid);
    // Zeros go in after a minus sign, so the sign stays at index 0, outside the four characters
    // taken below: -7 becomes "-00007" and gives "0007", as 7 does.
    const size_t sign = uid < 0 ? 1 : 0;
    // Six characters are the least that let substr(2, 4) return four. Longer texts are cut, not
    // padded: 123456789 gives "3456".
    if (digits.size() < 6)
        digits.insert(sign, 6 - digits.size(), '0');
    // tm_mon counts from 0, hence the + 1: October is 10 and prints as "A", so the month takes one
    // character all year.
    return fmt::format("{0}{1:X}{2:02} {3}", era, localDate.tm_mon + 1, localDate.tm_mday,
                       digits.substr(2, 4));
}

std::string LevelData::GetDisplayLevelName(const std::string& levelName) {
    std::string out;
    // `last` is the end of the text already copied. For "a#12b" the visitor appends "a" and
    // "<sprite=12>" and sets `last` to 4; the append after the scan adds "b".
    size_t last = 0;
    ForEachTag(levelName, [&](size_t begin, size_t end) {
        out.append(levelName, last, begin - last);
        // begin + 1 leaves out the '#', so just the digits enter the pattern. fmt::runtime moves
        // the check of the pattern from compile time to this call, where a malformed one would
        // throw.
        out += fmt::format(fmt::runtime(SPRITE_PATTERN_SHOW), levelName.substr(begin + 1, end - begin - 1));
        last = end;
    });
    // Copies what follows the last tag, or the whole name when there was no tag and `last` is
    // still 0.
    out.append(levelName, last, std::string::npos);
    return out;
}

bool LevelData::GetTagsFromLevelName(const std::string& levelName,
                                     std::optional<std::vector<std::string>>& tags) {
    // Tags keep their '#', and repeated ones are all listed. Collecting into a local first means
    // `tags` is replaced as a whole, and a name without tags clears what the caller had in it.
    std::vector<std::string> found;
    ForEachTag(levelName,
               [&](size_t begin, size_t end) { found.push_back(levelName.substr(begin, end - begin)); });
    if (found.empty()) {
        tags.reset();
        return false;
    }
    tags = std::move(found);
    return true;
}

void LevelData::CheckPlayingVersion() {
    // A value already found stays until the static reset, so calling this again costs nothing.
    if (PlayingVersion)
        return;
    if (const BuildVersionNumber* extra = Version::GetExtraVersion(versionKey)) {
        PlayingVersion = VersionNumber(*extra);
        return;
    }
    // Without it no build can tell which format it wrote, so levels say so rather than claim one.
    engine::Log::Warning("The build has no level-format version \"{0}\": levels are saved as V0_0_0",
                         versionKey);
    // Storing the default also marks the lookup as done, so the warning isn't repeated for each
    // level saved.
    PlayingVersion = VersionNumber();
}

void LevelData::UpdateVersion() {
    // Must come before the dereference: every path through CheckPlayingVersion leaves
    // PlayingVersion set.
    CheckPlayingVersion();
    versionNumber = *PlayingVersion;
}

// Shifts the records only; the stored allUnitsbounds keeps its old value.
void LevelData::OffsetUnits(engine::Vector2Int offset) {
    for (UnitData& record : unitDataList) {
        record.gridRect.MoveByOffset(offset);
        // vector3s may be null, which is a state of its own beside an empty list, so it is tested
        // before the loop.
        if (!UnitTypeExtensions::IsSplineBody(record.type) || !record.vector3s)
            continue;
        // The points are changed in place inside the shared container, so a copy of the record
        // made by AddUnit, which holds the same container, sees the move as well. z is left alone,
        // since the offset has no third part.
        for (engine::Vector3& point : *record.vector3s) {
            point.x += static_cast<float>(offset.x);
            point.y += static_cast<float>(offset.y);
        }
    }
}

// Computed anew from the records at each call and only returned; the allUnitsbounds member is
// neither read nor updated.
engine::Bounds LevelData::GetAllUnitsBound() const {
    GridRectBounds bounds;
    for (const UnitData& record : unitDataList)
        if (record.type != UnitType::LevelData)
            bounds.Add(record.gridRect);
    return bounds.box;
}

void LevelData::Print() const {
    engine::Log::Info("Level: {0}", name);
    for (const UnitData& record : unitDataList)
        record.Print();
}

using engine::save::Json;
using engine::save::SaveCodec;
using engine::save::SaveRecord;

// Names, order and null handling have to match Write member for member, because both give the text
// of the same record.
Json SaveRecord<LevelData>::ToJson(const LevelData& level) {
    Json out = Json::object();
    // Appending to the underlying container keeps the members in the order written here and skips
    // the lookup for an existing key, so each name must be added just once.
    auto& members = out.get_ref<Json::object_t&>();
    members.reserve(7);
    members.emplace_back("uid", level.uid);
    members.emplace_back("timestamp", level.timestamp);
    members.emplace_back("name", level.name);
    members.emplace_back("versionNumber", SaveRecord<VersionNumber>::ToJson(level.versionNumber));
    // A level without a theme still stores the key, with null as its value; both readers turn that
    // null back into no theme.
    members.emplace_back("themeKey", level.themeKey ? Json(*level.themeKey) : Json());
    Json units = Json::array();
    auto& items = units.get_ref<Json::array_t&>();
    items.reserve(level.unitDataList.size());
    for (const UnitData& record : level.unitDataList)
        items.push_back(SaveRecord<UnitData>::ToJson(record));
    members.emplace_back("unitDataList", std::move(units));
    members.emplace_back("allUnitsbounds", SaveCodec<engine::Bounds>::Encode(level.allUnitsbounds));
    return out;
}

// The member order is part of the file's contract: ReadTimestamp expects uid and timestamp to
// lead, and EndsClosed expects the bounds to come last.
void SaveRecord<LevelData>::Write(JsonWriter& writer, const LevelData& level) {
    writer.BeginObject();
    writer.Key("uid");
    writer.Int(level.uid);
    writer.Key("timestamp");
    writer.Int(level.timestamp);
    writer.Key("name");
    writer.String(level.name);
    writer.Key("versionNumber");
    // The version, like the bounds below, is small enough to go through its document form; the
    // units, which make up the bulk, are streamed one by one.
    writer.Value(SaveRecord<VersionNumber>::ToJson(level.versionNumber));
    writer.Key("themeKey");
    if (level.themeKey)
        writer.String(*level.themeKey);
    else
        writer.Null();
    writer.Key("unitDataList");
    writer.BeginArray();
    for (const UnitData& record : level.unitDataList)
        SaveRecord<UnitData>::Write(writer, record);
    writer.EndArray();
    // Has to remain the last member. A member added after it would change the closing that
    // EndsClosed counts, and ReadTimestamp would return none for every file written.
    writer.Key("allUnitsbounds");
    writer.Value(SaveCodec<engine::Bounds>::Encode(level.allUnitsbounds));
    writer.EndObject();
}

namespace {

constexpr const char* kUnitsProperty = "unitDataList";

// Used both by the count in ReadUnits and by the early stop in ReadFile, so either way the refusal
// carries the same text. It never returns, because Fail throws.
[[noreturn]] void FailTooManyUnits(const LevelDataReader& reader, std::size_t count) {
    reader.Fail(kUnitsProperty,
                fmt::format("{0} unit records, more than {1}", count, LevelLimits::kMaxUnitRecords));
}

std::vector<UnitData> ReadUnits(const LevelDataReader& reader, const std::string& property,
                                const Json& value) {
    const Json& items = reader.Array(property, value);
    // Counted before a single record is decoded; files read through ReadFile stop at the limit even
    // before their parse is over.
    if (items.size() > size_t(LevelLimits::kMaxUnitRecords))
        FailTooManyUnits(reader, items.size());
    std::vector<UnitData> units;
    units.reserve(items.size());
    // A sum of rectangle areas, so overlapping units count once each. It is 64 bits wide, and the
    // width is widened before multiplying: 50000 by 50000 is 2500000000, past the 32-bit maximum
    // of 2147483647.
    int64_t cells = 0;
    for (const Json& item : items) {
        // The argument is evaluated before the push, so the number passed is the record's own
        // index, starting at 0.
        units.push_back(SaveRecord<UnitData>::FromJson(item, int(units.size())));
        cells += int64_t(units.back().gridRect.width()) * units.back().gridRect.height();
    }
    // Tested after the loop so that the message can give the full total.
    if (cells > LevelLimits::kMaxLevelCells)
        reader.Fail(property, fmt::format("the units cover {0} cells, more than {1}", cells,
                                          LevelLimits::kMaxLevelCells));
    return units;
}

// The grid keeps one unit per uid, so a repeat would silently drop units from the next save.
void RenewRepeatedUids(std::vector<UnitData>& units) {
    // Filled with every uid before a new one is drawn, so that a fresh uid can't collide with a
    // record further down the list.
    std::unordered_set<int32_t> all;
    all.reserve(units.size());
    bool repeated = false;
    // `|=` doesn't short-circuit, so the insert runs for each record even after a repeat has been
    // found.
    for (const UnitData& record : units)
        repeated |= !all.insert(record.uid).second;
    if (!repeated)
        return;
    // Decides who keeps a uid: the first record in list order. With 5, 7, 5 the third record gets
    // a new one. parentUid and refUIDs are not rewritten, so a link to 5 then names the first
    // record.
    std::unordered_set<int32_t> seen;
    for (size_t i = 0; i < units.size(); ++i) {
        UnitData& record = units[i];
        if (seen.insert(record.uid).second)
            continue;
        int32_t fresh = 0;
        do
            fresh = GameUtil::GenerateUID();
        while (fresh == 0 || all.contains(fresh));
        // Without this, a later repeat could draw the same fresh uid again.
        all.insert(fresh);
        seen.insert(fresh);
        engine::Log::Warning("Level record {0}: the uid {1} is repeated; the record gets the new uid {2}", i,
                             record.uid, fresh);
        record.uid = fresh;
    }
}

void FinishRead(LevelData& level, bool haveUid, bool haveName) {
    // A file that stores no uid or name gets what a new level would have.
    if (!haveUid)
        level.uid = GameUtil::GenerateUID();
    // Comes after the uid is settled, because the default name is derived from it.
    if (!haveName)
        level.name = LevelData::BuildLevelName(level.uid);
    RenewRepeatedUids(level.unitDataList);
}

// The level file as the program writes it, decoded straight from its text: one member "LevelData"
// holding the record, no encryption, nothing the record reader would refuse. Building the whole
// document first and freeing it after cost more than the rest of the read. Anything else (a refusal,
// another member, a repeated one that only the last occurrence decides) is left to the general
// reader, which gives the same level, or the refusal with its message.
class PlainLevelText {
public:
    explicit PlainLevelText(std::string_view bytes) : cursor_(bytes, engine::save::kMaxNesting) {}

    // None when the text is not such a file.
    std::optional<LevelData> Read() {
        // Inside the class every refusal is an exception, which unwinds the nested visitors at
        // once. These three kinds end in none and no message, since the general reader then words
        // the refusal; anything else thrown passes through to the caller.
        try {
            std::optional<LevelData> level;
            Object([&](std::string_view key) {
                if (key != "LevelData")
                    throw NotPlain();
                level = Member();
            });
            cursor_.Finish();
            // Only now: the uids a repeat or a missing one draws, and the warnings they give, come
            // once, from the reader that keeps the level.
            if (level)
                FinishRead(*level, haveUid_, haveName_);
            // Still empty when the text is an object without members: nothing was thrown, yet
            // ReadFile goes on to the general reader.
            return level;
        } catch (const NotPlain&) {
        } catch (const engine::save::JsonReader::SyntaxError&) {
        } catch (const engine::save::JsonReader::NestingError&) {
        }
        return std::nullopt;
    }

private:
    using Kind = engine::save::JsonCursor::Kind;
    // Private and without a message: it is thrown and caught only within this class.
    struct NotPlain {};

    void Require(bool plain) {
        if (!plain)
            throw NotPlain();
    }

    template <class Visit>
    void Object(Visit&& visit) {
        // Peek is asked first so that a value of another kind becomes NotPlain. Here as in Array,
        // the visitor must consume exactly one value per call, or the cursor would be out of step
        // at the next key or item.
        Require(cursor_.Peek() == Kind::Object);
        cursor_.BeginObject();
        std::string_view key;
        while (cursor_.NextKey(key))
            visit(key);
    }

    template <class Visit>
    void Array(Visit&& visit) {
        Require(cursor_.Peek() == Kind::Array);
        cursor_.BeginArray();
        while (cursor_.NextItem())
            visit();
    }

    // True for null, which the caller then takes as "none".
    bool TakeNull() {
        // Consumes the value only when it is null; otherwise the cursor still stands before it and
        // the caller reads it as usual.
        if (cursor_.Peek() != Kind::Null)
            return false;
        cursor_.Null();
        return true;
    }

    // {"type": "LevelData", "value": {...}}, in either order.
    LevelData Member() {
        // The tag may follow the value, so the record is decoded at once and the verdict waits
        // until the object has ended.
        std::optional<LevelData> level;
        bool tagged = false;
        Object([&](std::string_view key) {
            if (key == "type") {
                Require(cursor_.Peek() == Kind::String && cursor_.ReadString() == SaveRecord<LevelData>::tag);
                tagged = true;
            } else if (key == "value") {
                level = Record();
            } else {
                throw NotPlain();
            }
        });
        // Both halves are needed; a value without its type tag is not accepted as a level.
        Require(tagged && level);
        return std::move(*level);
    }

    int32_t Int() {
        Require(cursor_.Peek() == Kind::Number);
        const engine::save::JsonCursor::Number number = cursor_.ReadNumber();
        using NumberKind = engine::save::JsonCursor::Number::Kind;
        if (number.kind == NumberKind::Unsigned) {
            // Checked before the cast, which would otherwise wrap: 2147483647 passes and
            // 2147483648 is refused.
            Require(number.unsignedValue <= uint64_t(std::numeric_limits<int32_t>::max()));
            return int32_t(number.unsignedValue);
        }
        // A number held as a double is neither kind and is refused here.
        Require(number.kind == NumberKind::Negative &&
                number.negative >= std::numeric_limits<int32_t>::min());
        return int32_t(number.negative);
    }

    float Float() {
        Require(cursor_.Peek() == Kind::Number);
        const engine::save::JsonCursor::Number number = cursor_.ReadNumber();
        using NumberKind = engine::save::JsonCursor::Number::Kind;
        // Whole numbers are valid coordinates too, so all three kinds are widened to double first.
        const double wide = number.kind == NumberKind::Unsigned   ? double(number.unsignedValue)
                            : number.kind == NumberKind::Negative ? double(number.negative)
                                                                  : number.value;
        const float narrow = float(wide);
        // Both widths are tested because narrowing can overflow: 1e39 is finite as a double but
        // infinite as a float.
        Require(std::isfinite(wide) && std::isfinite(narrow));
        return narrow;
    }

    std::string_view String() {
        Require(cursor_.Peek() == Kind::String);
        return cursor_.ReadString();
    }

    engine::Vector2Int Cell() {
        // A coordinate missing from the object keeps the default of the type, and unknown keys are
        // skipped; Point does the same.
        engine::Vector2Int cell;
        Object([&](std::string_view key) {
            if (key == "x")
                cell.x = Int();
            else if (key == "y")
                cell.y = Int();
            else
                cursor_.Skip();
        });
        return cell;
    }

    engine::Vector3 Point() {
        engine::Vector3 point;
        Object([&](std::string_view key) {
            if (key == "x")
                point.x = Float();
            else if (key == "y")
                point.y = Float();
            else if (key == "z")
                point.z = Float();
            else
                cursor_.Skip();
        });
        return point;
    }

    LevelData Record() {
        LevelData level{LevelData::Unread{}};
        // The flags describe the record being decoded, so they are cleared at its start and not
        // carried over from an earlier one.
        haveUid_ = false;
        haveName_ = false;
        Object([&](std::string_view key) {
            if (key == "uid") {
                level.uid = Int();
                haveUid_ = true;
            } else if (key == "timestamp") {
                level.timestamp = Int();
            } else if (key == "name") {
                const std::string_view name = String();
                // The limit counts bytes, not characters, and is tested before the text is copied
                // into the level.
                Require(name.size() <= LevelLimits::kMaxNameBytes);
                level.name = name;
                haveName_ = true;
            } else if (key == "versionNumber") {
                // Built apart and assigned when complete, so a part the object doesn't name takes
                // the default. The bounds are read the same way.
                VersionNumber version;
                Object([&](std::string_view part) {
                    if (part == "Major")
                        version.Major = Int();
                    else if (part == "Minor")
                        version.Minor = Int();
                    else if (part == "Build")
                        version.Build = Int();
                    else
                        cursor_.Skip();
                });
                level.versionNumber = version;
            } else if (key == "themeKey") {
                if (TakeNull())
                    level.themeKey.reset();
                else
                    level.themeKey = std::string(String());
            } else if (key == kUnitsProperty) {
                level.unitDataList = Units();
            } else if (key == "allUnitsbounds") {
                engine::Bounds box;
                Object([&](std::string_view part) {
                    if (part == "center")
                        box.center = Point();
                    else if (part == "extents")
                        box.extents = Point();
                    else
                        cursor_.Skip();
                });
                level.allUnitsbounds = box;
            } else {
                // An unknown member doesn't stop the read, but it isn't kept either: the writers
                // know only the seven members above.
                cursor_.Skip();
            }
        });
        return level;
    }

    std::vector<UnitData> Units() {
        std::vector<UnitData> units;
        int64_t cells = 0;
        Array([&] {
            // Tested before decoding, so the first record past the limit is refused without being
            // read.
            Require(units.size() < size_t(LevelLimits::kMaxUnitRecords));
            units.push_back(Unit());
            cells += int64_t(units.back().gridRect.width()) * units.back().gridRect.height();
        });
        // The same limit and the same sum as in ReadUnits; if the two drifted apart, this path
        // could accept a level that the general reader refuses.
        Require(cells <= LevelLimits::kMaxLevelCells);
        return units;
    }

    UnitData Unit() {
        UnitData record;
        Object([&](std::string_view key) {
            if (key == "uid") {
                record.uid = Int();
            } else if (key == "parentUid") {
                record.parentUid = Int();
            } else if (key == "type") {
                record.type = static_cast<UnitType>(Int());
            } else if (key == "gridRect") {
                GridRect rect;
                Object([&](std::string_view corner) {
                    if (corner == "start")
                        rect.start = Cell();
                    else if (corner == "end")
                        rect.end = Cell();
                    else
                        cursor_.Skip();
                });
                // The corners may come in either order, so the rectangle is tested only after its
                // object has ended, and it reaches the record only if it passes.
                Require(LevelLimits::RectWithin(rect.start.x, rect.start.y, rect.end.x, rect.end.y));
                record.gridRect = rect;
            } else if (key == "refUIDs") {
                if (TakeNull()) {
                    record.refUIDs = nullptr;
                    // Leaves the visitor for this key, not Unit: the walk continues with the
                    // record's next member.
                    return;
                }
                // Null and an empty list stay distinct: null leaves the pointer empty, while []
                // gives a container with nothing in it.
                auto refs = std::make_shared<std::vector<int32_t>>();
                Array([&] { refs->push_back(Int()); });
                record.refUIDs = std::move(refs);
            } else if (key == "intDict") {
                if (TakeNull()) {
                    record.intDict = nullptr;
                    return;
                }
                auto dict = std::make_shared<UnitIntDict>();
                Object([&](std::string_view name) {
                    // The key is copied before the value is read, so the entry doesn't depend on
                    // the view staying valid once the cursor moves on.
                    std::string entry(name);
                    // A name that comes twice keeps its last value.
                    dict->insert_or_assign(std::move(entry), Int());
                });
                record.intDict = std::move(dict);
            } else if (key == "stringDict") {
                if (TakeNull()) {
                    record.stringDict = nullptr;
                    return;
                }
                auto dict = std::make_shared<UnitStringDict>();
                Object([&](std::string_view name) {
                    std::string entry(name);
                    dict->insert_or_assign(std::move(entry), std::string(String()));
                });
                record.stringDict = std::move(dict);
            } else if (key == "vector3s") {
                if (TakeNull()) {
                    record.vector3s = nullptr;
                    return;
                }
                auto points = std::make_shared<std::vector<engine::Vector3>>();
                Array([&] {
                    // Refuses the first point past the limit before it is decoded, as Units does
                    // with records.
                    Require(points->size() < size_t(LevelLimits::kMaxPointsPerRecord));
                    points->push_back(Point());
                });
                record.vector3s = std::move(points);
            } else {
                cursor_.Skip();
            }
        });
        return record;
    }

    engine::save::JsonCursor cursor_;
    // Set by Record and read by Read after the whole text has been accepted, to tell FinishRead
    // what is still missing.
    bool haveUid_ = false;
    bool haveName_ = false;
};

} // namespace

// The general counterpart of PlainLevelText::Record. It has to take the same members under the
// same limits; the difference is that a refusal here throws with a message. Names it doesn't know
// fall through the chain and are ignored.
LevelData SaveRecord<LevelData>::FromJson(const Json& json) {
    const LevelDataReader reader(json, "LevelData");
    LevelData level{LevelData::Unread{}};
    bool haveUid = false;
    bool haveName = false;
    reader.Walk([&](const std::string& name, const Json& value) {
        if (name == "uid") {
            level.uid = reader.Int(name, value);
            haveUid = true;
        } else if (name == "timestamp") {
            level.timestamp = reader.Int(name, value);
        } else if (name == "name") {
            level.name = reader.NameText(name, value);
            haveName = true;
        } else if (name == "versionNumber") {
            level.versionNumber = SaveRecord<VersionNumber>::Read(LevelDataReader(value, reader, name));
        } else if (name == "themeKey") {
            if (value.is_null())
                level.themeKey.reset();
            else
                level.themeKey = reader.String(name, value);
        } else if (name == kUnitsProperty) {
            level.unitDataList = ReadUnits(reader, name, value);
        } else if (name == "allUnitsbounds") {
            level.allUnitsbounds = reader.Box(name, value);
        }
    });
    // Waits for the end of the walk because members may come in any order: a missing uid is
    // certain only now.
    FinishRead(level, haveUid, haveName);
    return level;
}

namespace {

// Walks the fixed head of a level file; any step that does not find what the writer puts there
// stops the walk, and the caller reads the file whole instead.
class HeadReader {
public:
    // Keeps bare pointers into the caller's bytes, which must outlive the reader.
    explicit HeadReader(std::string_view bytes) : p_(bytes.data()), end_(bytes.data() + bytes.size()) {}

    // Consumes leading blanks and then the token. On a mismatch only the blanks are gone, and the
    // comparison never looks past the end.
    bool Token(std::string_view token) {
        Space();
        if (size_t(end_ - p_) < token.size() || std::string_view(p_, token.size()) != token)
            return false;
        p_ += token.size();
        return true;
    }
    bool Member(std::string_view key) { return Token(key) && Token(":"); }
    // Meaningful only for the same view the reader was built with, since it subtracts that view's
    // start.
    size_t Offset(std::string_view bytes) const { return size_t(p_ - bytes.data()); }
    // A JSON integer in the 32-bit range, as the record reader takes it.
    std::optional<int32_t> Int() {
        Space();
        const char* start = p_;
        if (p_ != end_ && *p_ == '-')
            ++p_;
        // Marks the first digit after an optional minus, so that the length and leading-zero tests
        // leave the sign out.
        const char* digits = p_;
        while (p_ != end_ && *p_ >= '0' && *p_ <= '9')
            ++p_;
        // JSON allows no leading zero; a fraction or exponent makes it no integer for the record.
        if (p_ == digits || (*digits == '0' && p_ - digits > 1) || p_ - digits > 10)
            return std::nullopt;
        if (p_ != end_ && (*p_ == '.' || *p_ == 'e' || *p_ == 'E'))
            return std::nullopt;
        // At most ten digits get this far, so the value is no more than 9999999999 and can't
        // overflow 64 bits.
        int64_t value = 0;
        for (const char* c = digits; c != p_; ++c)
            value = value * 10 + (*c - '0');
        if (*start == '-')
            value = -value;
        // Ten digits can still exceed 32 bits. The sign is applied first, so -2147483648 passes
        // while 2147483648 doesn't.
        if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
            return std::nullopt;
        return int32_t(value);
    }

private:
    void Space() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t'))
            ++p_;
    }
    const char* p_;
    const char* end_;
};

// The quotes belong to the search text, so a longer word that merely contains it doesn't match. A
// string value spelled the same does match, which only costs a full read.
constexpr std::string_view kTimestampKey = "\"timestamp\"";
constexpr std::string_view kRecordKey = "\"LevelData\"";

// The writer ends the file with the bounds' last number and then five objects closing: its two
// points, the bounds, the record, its member and the file. A file cut short or carrying more after
// its end is read whole, so that it fails as it did.
bool EndsClosed(std::string_view bytes) {
    int closed = 0;
    // Walks backwards over blanks and braces to the first other character. "0.5}}}}}" counts five
    // and stops at the digit, which is accepted; with four braces the count is short, and a sixth
    // brace is itself the stopping character and no digit.
    for (size_t i = bytes.size(); i-- > 0;) {
        const char c = bytes[i];
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t')
            continue;
        if (closed < 5 && c == '}')
            ++closed;
        else
            return closed == 5 && c >= '0' && c <= '9';
    }
    // Reached when the text is empty or holds nothing but blanks and at most five braces.
    return false;
}

} // namespace

std::optional<int32_t> LevelData::ReadTimestamp(std::string_view bytes) {
    // The steps run from cheap to costly: the tail, the fixed head, the two searches, and last the
    // JSON check over the whole text.
    if (!EndsClosed(bytes))
        return std::nullopt;
    HeadReader head(bytes);
    // Evaluated left to right, each step moving the reader past what it matched, so this chain
    // spells out the start that Write and the save file produce. The uid is parsed only to get
    // past it.
    if (!head.Token("{") || !head.Member("\"LevelData\"") || !head.Token("{") || !head.Member("\"type\"") ||
        !head.Token("\"LevelData\"") || !head.Token(",") || !head.Member("\"value\"") || !head.Token("{") ||
        !head.Member("\"uid\"") || !head.Int() || !head.Token(",") || !head.Member("\"timestamp\""))
        return std::nullopt;
    const std::optional<int32_t> timestamp = head.Int();
    // The next member must follow: a record that ended here was not written by WriteFile.
    if (!timestamp || !head.Token(","))
        return std::nullopt;
    // A later timestamp or a second record would replace this one: such a file is read whole.
    const std::string_view rest = bytes.substr(head.Offset(bytes));
    // Searched with skips: a plain find stops at every quote, and the text is mostly quotes.
    static const std::boyer_moore_horspool_searcher laterTimestamp(kTimestampKey.begin(),
                                                                   kTimestampKey.end());
    // Static, so the skip tables are built once; the searchers keep iterators into the key
    // constants, which live as long as the program.
    static const std::boyer_moore_horspool_searcher laterRecord(kRecordKey.begin(), kRecordKey.end());
    // The searched part begins after the timestamp's comma, so the head's own keys can't be found
    // here.
    if (std::search(rest.begin(), rest.end(), laterTimestamp) != rest.end() ||
        std::search(rest.begin(), rest.end(), laterRecord) != rest.end())
        return std::nullopt;
    // Text that would not read as JSON at all fails as it did, though nothing of it is kept.
    try {
        engine::save::JsonReader::Check(bytes, engine::save::kMaxNesting);
    } catch (const engine::save::JsonReader::SyntaxError&) {
        return std::nullopt;
    } catch (const engine::save::JsonReader::NestingError&) {
        return std::nullopt;
    }
    return timestamp;
}

std::shared_ptr<LevelData> LevelData::ReadFile(std::string_view bytes, const std::string& label) {
    std::string error;
    auto level = ReadFile(bytes, label, error);
    // The message is passed as an argument and not as the format, so braces in a label are printed
    // as they are.
    if (!level)
        engine::Log::Error("{}", error);
    return level;
}

// Tries the direct read first and returns on success without touching `error`. Texts over the size
// limit, those with the cipher's magic and those starting with byte 0xEF go straight to the save
// library, as does whatever the direct read declines.
std::shared_ptr<LevelData> LevelData::ReadFile(std::string_view bytes, const std::string& label,
                                               std::string& error) {
    using engine::save::SaveFile;
    // A text opening with a byte order mark, whole or broken, is the document path's: its refusal names
    // the byte, and the direct read's cursor would refuse it before any try could take the refusal.
    if (bytes.size() <= SaveFile::kMaxFileSize && !engine::save::SaveCipher::HasMagic(bytes) &&
        (bytes.empty() || static_cast<unsigned char>(bytes.front()) != 0xEF))
        if (std::optional<LevelData> level = PlainLevelText(bytes).Read())
            return std::make_shared<LevelData>(std::move(*level));
    // The path from the file's root to the unit array: the record's key, which is spelled like its
    // tag, then "value", then the units. It lets the parse stop at the limit instead of building
    // every record first.
    static const engine::save::JsonReader::ItemLimit kUnitLimit{
        {std::string(SaveRecord<LevelData>::tag), "value", kUnitsProperty},
        size_t(LevelLimits::kMaxUnitRecords)};
    try {
        // Called on the spot, so that `file` can be const while the item limit's exception is
        // turned into a SaveReadError, which the outer handler words like any other refusal.
        const SaveFile file = [&] {
            try {
                return SaveFile::FromBytes(bytes, engine::save::SaveSettings::Raw(label), &kUnitLimit);
            } catch (const engine::save::JsonReader::TooManyItems& many) {
                // The same refusal as the record's own count gives once the file is parsed.
                try {
                    // The reader over an empty object is there only to word the failure; the call
                    // always throws, so the lambda has no path without a result.
                    FailTooManyUnits(LevelDataReader(Json::object(), "LevelData"), many.count());
                } catch (const engine::save::DecodeError& error) {
                    throw engine::save::SaveReadError(label, engine::save::SaveReadReason::DamagedJson,
                                                      "key 'LevelData': " + std::string(error.what()));
                }
            }
        }();
        // A missing key, another tag and an empty value are told apart before or after loading,
        // and each gives its own return with `error` set, so a null result always comes with a
        // message.
        if (!file.KeyExists("LevelData")) {
            error = fmt::format("The level file \"{0}\" holds no level record", label);
            return nullptr;
        }
        if (const std::string_view tag = file.TagOf("LevelData"); tag != SaveRecord<LevelData>::tag) {
            error = fmt::format("The level file \"{0}\" holds no level record: its \"LevelData\" is {1}",
                                label, tag);
            return nullptr;
        }
        auto level = file.Load<std::optional<LevelData>>("LevelData", std::nullopt);
        if (level)
            return std::make_shared<LevelData>(std::move(*level));
        error = fmt::format("The level file \"{0}\" holds no level record", label);
        return nullptr;
    } catch (const engine::save::SaveReadError& e) {
        error = fmt::format("The level file \"{0}\" is refused: {1}", engine::ShownName(label), e.why());
        return nullptr;
    }
}

// Writes the members as they stand: neither versionNumber nor allUnitsbounds is refreshed here, so
// a caller that wants the running build's version calls UpdateVersion first.
std::string LevelData::WriteFile() const {
    // About 500 bytes per record in the typical mix; room the text does not use is never touched.
    const size_t estimate = 1024 + 640 * unitDataList.size();
    // An empty result means the streamed form was refused; the code below then saves the same
    // record through a SaveFile, which throws the error.
    if (auto bytes = engine::save::SaveFile::SerializeOne(
            "LevelData", SaveRecord<LevelData>::tag, estimate,
            [&](engine::save::JsonWriter& writer) { SaveRecord<LevelData>::Write(writer, *this); }))
        return std::move(*bytes);
    // What the save library refuses to store is refused the usual way, with its usual error.
    engine::save::SaveFile file = engine::save::SaveFile::New(engine::save::SaveSettings::Raw("main.zlv"));
    file.Save("LevelData", *this);
    return file.Serialize();
}
