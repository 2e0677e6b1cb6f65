#pragma once
// One entry of a play-test session: what happened (a level start, a room entered, a reset, a death
// or a finish), when, in which level and in which room. Times are local wall time to the
// millisecond, kept as text "2024-03-05T14:07:09.000" in the records.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Milliseconds of local wall time counted from 1970-01-01 00:00:00.000, without a zone: the records
// hold what the device's clock showed.
struct PlaytestTime {
    int64_t milliseconds = 0;

    // The local date and time now (the injected source's).
    static PlaytestTime Now();
    static PlaytestTime FromCivil(int year, int month, int day, int hour, int minute, int second,
                                  int millisecond);
    // "yyyy-MM-ddTHH:mm:ss.fff"; none for any other text or an impossible date.
    static std::optional<PlaytestTime> Parse(std::string_view text);
    std::string ToText() const;
    // "yyMMdd_HHmmss" and "HH:mm:ss".
    std::string SessionStamp() const;
    std::string ClockText() const;

    auto operator<=>(const PlaytestTime&) const = default;
};

enum class PlaytestEntryType : int32_t { Start = 0, EnterBound = 1, Reset = 2, Death = 3, Finish = 4 };

// "Start", "EnterBound", …; a stored number outside the kinds reads as itself.
std::string ToString(PlaytestEntryType type);

struct PlaytestEntryData {
    static constexpr const char* TIME_STRING_FORMAT = "HH:mm:ss";

    PlaytestEntryType type = PlaytestEntryType::Start;
    PlaytestTime dateTime;
    std::string levelName;
    int32_t boundIndex = 1;

    // "Level: {0}, {1}, {2} at {3}": the level, the time of day, the kind and the room.
    std::string ToString() const;

    bool operator==(const PlaytestEntryData&) const = default;
};
