/*
 * Converts play-test times between a millisecond count, calendar fields and text, and turns
 * sessions into JSON and back. A time is a wall-clock reading counted from 1970 as if it had no
 * time zone, so ToCivil and FromCivil undo each other without any zone step. Saving goes through
 * ToText and loading through Parse, which must agree on one fixed shape. On loading, an entry
 * whose time cannot be read is dropped and counted, while other damage throws and gives up the
 * whole session.
 */
#include "devtools/playtest/PlaytestEntryData.h"
#include "devtools/playtest/PlaytestSessionData.h"

#include "engine/core/LocalTime.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <chrono>
#include <climits>
#include <stdexcept>

namespace {

constexpr int64_t kMsPerDay = 86400000;

struct Civil {
    int year, month, day, hour, minute, second, millisecond;
};

Civil ToCivil(int64_t milliseconds) {
    int64_t days = milliseconds / kMsPerDay;
    int64_t rest = milliseconds % kMsPerDay;
    // Division rounds toward zero, so a time before 1970 leaves a negative rest, which has to be
    // moved into the previous day. For -1 ms the rest becomes 86399999 and the day -1, which is
    // 23:59:59.999 on the last day of 1969.
    if (rest < 0) {
        rest += kMsPerDay;
        --days;
    }
    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{days}}};
    return {int(date.year()),    int(unsigned(date.month())), int(unsigned(date.day())),
            int(rest / 3600000), int(rest / 60000 % 60),      int(rest / 1000 % 60),
            int(rest % 1000)};
}

} // namespace

// Checks no ranges; the caller must pass a real date, as Parse makes sure of first. Day 2 of
// January 1970 at 01:00 gives 86400000 + 3600000 = 90000000.
PlaytestTime PlaytestTime::FromCivil(int year, int month, int day, int hour, int minute, int second,
                                     int millisecond) {
    const std::chrono::sys_days date{std::chrono::year{year} / std::chrono::month{unsigned(month)} /
                                     std::chrono::day{unsigned(day)}};
    return {int64_t(date.time_since_epoch().count()) * kMsPerDay + int64_t(hour) * 3600000 +
            int64_t(minute) * 60000 + int64_t(second) * 1000 + millisecond};
}

// Takes the fields of the local clock and counts them as they stand, so the result is not a Unix
// time and should be compared only with other PlaytestTime values.
PlaytestTime PlaytestTime::Now() {
    const auto now = engine::LocalTime::Now();
    const int64_t unixMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    int64_t seconds = unixMs / 1000;
    int64_t ms = unixMs % 1000;
    // Keeps the milliseconds within 0 to 999 before 1970 too: -1 ms becomes second -1 and 999 ms.
    // The fraction is carried separately because ToLocal is given whole seconds.
    if (ms < 0) {
        ms += 1000;
        --seconds;
    }
    const std::tm local = engine::LocalTime::ToLocal(seconds);
    // A tm counts years from 1900 and months from 0.
    return FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                     local.tm_sec, int(ms));
}

std::optional<PlaytestTime> PlaytestTime::Parse(std::string_view text) {
    // One pass, since a play-test file holds hundreds of thousands of these: a digit wherever the
    // shape has one, its separators everywhere else.
    static constexpr std::string_view kShape = "0000-00-00T00:00:00.000";
    // Exactly 23 characters are accepted, so a zone suffix or a shorter fraction is refused. The
    // equal length also lets the loop index both texts without further checks.
    if (text.size() != kShape.size())
        return std::nullopt;
    int fields[7] = {};
    size_t field = 0;
    for (size_t i = 0; i < kShape.size(); ++i) {
        const char c = text[i];
        // Each separator moves on to the next field. The shape has six of them, so the index ends
        // at 6, the last of the seven fields, and no field gets more than four digits.
        if (kShape[i] != '0') {
            if (c != kShape[i])
                return std::nullopt;
            ++field;
        } else if (c >= '0' && c <= '9') {
            fields[field] = fields[field] * 10 + (c - '0');
        } else {
            return std::nullopt;
        }
    }
    const Civil c{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6]};
    const std::chrono::year_month_day date{std::chrono::year{c.year}, std::chrono::month{unsigned(c.month)},
                                           std::chrono::day{unsigned(c.day)}};
    // The digits alone would let through February 30 or hour 24. This has to come before
    // FromCivil, which would turn them into some other time.
    if (!date.ok() || c.hour > 23 || c.minute > 59 || c.second > 59)
        return std::nullopt;
    return FromCivil(c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond);
}

std::string PlaytestTime::ToText() const {
    const Civil c = ToCivil(milliseconds);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}", c.year, c.month, c.day, c.hour, c.minute,
                       c.second, c.millisecond);
}

// Two-digit year and no milliseconds: 7:08:09 on 5 March 2024 gives "240305_070809". GetKey builds
// the session key from it, so changing this form changes the keys.
std::string PlaytestTime::SessionStamp() const {
    const Civil c = ToCivil(milliseconds);
    return fmt::format("{:02}{:02}{:02}_{:02}{:02}{:02}", c.year % 100, c.month, c.day, c.hour, c.minute,
                       c.second);
}

std::string PlaytestTime::ClockText() const {
    const Civil c = ToCivil(milliseconds);
    return fmt::format("{:02}:{:02}:{:02}", c.hour, c.minute, c.second);
}

std::string ToString(PlaytestEntryType type) {
    switch (type) {
    case PlaytestEntryType::Start:
        return "Start";
    case PlaytestEntryType::EnterBound:
        return "EnterBound";
    case PlaytestEntryType::Reset:
        return "Reset";
    case PlaytestEntryType::Death:
        return "Death";
    case PlaytestEntryType::Finish:
        return "Finish";
    }
    // Reached for a number that matches no enumerator, which a loaded file can contain because
    // FromJson casts the stored integer without checking it.
    return std::to_string(int32_t(type));
}

std::string PlaytestEntryData::ToString() const {
    // The leading :: is needed because the member ToString hides the free function of that name.
    return fmt::format("Level: {}, {}, {} at {}", levelName, dateTime.ClockText(), ::ToString(type),
                       boundIndex);
}

std::string PlaytestSessionData::GetKey() const {
    return fmt::format(SESSION_KEY_FORMAT, dateTime.SessionStamp());
}

std::string PlaytestSessionData::PrintText() const {
    std::string text = GetKey();
    for (const PlaytestEntryData& entry : entries)
        text += "\n" + entry.ToString();
    return text;
}

void PlaytestSessionData::Print() const {
    engine::Log::Info("{}", PrintText());
}

int64_t PlaytestSessionData::GetPassMinutes() const {
    // Runs up to the present moment, not to the last entry, and drops the started minute: 119999
    // ms gives 1.
    return (PlaytestTime::Now().milliseconds - dateTime.milliseconds) / 60000;
}

using engine::save::Json;

Json engine::save::SaveRecord<PlaytestSessionData>::ToJson(const PlaytestSessionData& session) {
    Json entries = Json::array();
    for (const PlaytestEntryData& entry : session.entries)
        entries.push_back(Json{{"type", int32_t(entry.type)},
                               {"dateTime", entry.dateTime.ToText()},
                               {"levelName", entry.levelName},
                               {"boundIndex", entry.boundIndex}});
    return Json{{"dateTime", session.dateTime.ToText()}, {"entries", std::move(entries)}};
}

namespace {

// A missing member, one that is not a text and an unreadable time all give no value; the caller
// decides how serious that is.
std::optional<PlaytestTime> TimeOf(const Json& record) {
    auto it = record.find("dateTime");
    if (it == record.end() || !it->is_string())
        return std::nullopt;
    return PlaytestTime::Parse(it->get_ref<const std::string&>());
}

int32_t Int32Of(const Json& record, const char* name) {
    // Throws when the member is missing, which ends the reading of the session just as the error
    // below does.
    const Json& value = record.at(name);
    if (value.is_number_integer()) {
        // Unsigned values are compared as unsigned because a huge one would wrap if read as
        // int64_t: 18446744073709551615 would become -1 and pass the range test. Numbers with a
        // fraction part, even 3.0, are refused.
        if (value.is_number_unsigned()) {
            if (value.get<uint64_t>() <= uint64_t(INT32_MAX))
                return int32_t(value.get<uint64_t>());
        } else if (const int64_t number = value.get<int64_t>(); number >= INT32_MIN && number <= INT32_MAX) {
            return int32_t(number);
        }
    }
    throw std::runtime_error(fmt::format("\"{}\" is not a 32-bit integer", name));
}

} // namespace

PlaytestSessionData engine::save::SaveRecord<PlaytestSessionData>::FromJson(const Json& json) {
    if (!json.is_object())
        throw std::runtime_error("a session is not an object");
    PlaytestSessionData session;
    const std::optional<PlaytestTime> start = TimeOf(json);
    if (!start)
        throw std::runtime_error("the session's time cannot be read");
    session.dateTime = *start;
    const Json& entries = json.at("entries");
    if (!entries.is_array())
        throw std::runtime_error("the entries are not a list");
    for (const Json& item : entries) {
        if (!item.is_object())
            throw std::runtime_error("an entry is not an object");
        const std::optional<PlaytestTime> time = TimeOf(item);
        // Skips the entry before its other members are read, so damage in those does not throw for
        // an entry that is dropped anyway.
        if (!time) {
            ++session.droppedEntries;
            continue;
        }
        PlaytestEntryData entry;
        entry.type = PlaytestEntryType(Int32Of(item, "type"));
        entry.dateTime = *time;
        entry.levelName = item.at("levelName").get<std::string>();
        entry.boundIndex = Int32Of(item, "boundIndex");
        session.entries.push_back(std::move(entry));
    }
    return session;
}
