/*
 * Turns a session's list of entries into figures per level and into report texts. AnalyzeSession
 * cuts the entries into runs at each Start, AnalyzeLevel totals one run, and the text functions
 * format the results, which the Print, List and AnalyzeAll operations send to the log. Single
 * sessions are fetched through PlaytestRecorder, while the summary over many sessions reads
 * PlaytestRecords once and looks up each key there. Entries number rooms from 1 and the per-room
 * lists are indexed from 0, so reports add 1 back.
 */
#include "devtools/playtest/PlaytestAnalyzer.h"

#include "devtools/playtest/PlaytestRecorder.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <algorithm>

using Span = PlaytestLevelAnalyzeData::Span;

// Integer division drops the part below a second: 59999 ms gives "59s" and 125000 ms gives "2m
// 5s". A negative span keeps its sign in both parts, so -61000 ms gives "-1m -1s".
std::string PlaytestLevelAnalyzeData::GetTimeStr(Span span) {
    const int64_t ms = span.count();
    const int64_t minutes = ms / 60000 % 60;
    const int64_t seconds = ms / 1000 % 60;
    if (ms >= 60000 || ms <= -60000)
        return fmt::format("{}m {}s", minutes, seconds);
    return fmt::format("{}s", seconds);
}

std::string PlaytestLevelAnalyzeData::ToString() const {
    std::string text = fmt::format("Level: {}\n\n", levelName);
    text += fmt::format("Total Death: {}, Total Reset: {}, Total Play Time: {}\n", totalDeathCount,
                        totalResetCount, GetTimeStr(totalPlayTime));
    text += "-- Playtime\n";
    for (size_t k = 0; k < boundPlayTimeList.size(); ++k)
        text += fmt::format("---- Bound {}: {}\n", k + 1, GetTimeStr(boundPlayTimeList[k]));
    // Skips rooms with a zero count but keeps their numbers: the list 0, 2, 0, 1 prints only Bound
    // 2 and Bound 4. The title still appears when every count is zero, and is left out only when
    // the list is empty.
    auto counts = [&text](const char* title, const std::vector<int32_t>& list) {
        if (list.empty())
            return;
        text += title;
        text += "\n";
        for (size_t k = 0; k < list.size(); ++k)
            if (list[k] > 0)
                text += fmt::format("---- Bound {}: {}\n", k + 1, list[k]);
    };
    counts("-- Death", boundDeathCountList);
    counts("-- Reset", boundResetCountList);
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

// The play time is given in seconds with its fraction, so 1500 ms becomes "1.5"; the counts are
// plain integers.
std::map<std::string, std::string> PlaytestLevelAnalyzeData::GetAnalyticsData() const {
    return {{"LevelName", levelName},
            {"TotalDeath", std::to_string(totalDeathCount)},
            {"TotalReset", std::to_string(totalResetCount)},
            {"TotalPlayTime", fmt::format("{}", double(totalPlayTime.count()) / 1000)}};
}

// Goes over the run three times: to find the highest room, to count deaths and resets, and to
// share out the time. The first pass must come first because it sizes the three lists that the
// others index.
PlaytestLevelAnalyzeData PlaytestAnalyzer::AnalyzeLevel(std::span<const PlaytestEntryData> entries) {
    PlaytestLevelAnalyzeData data;
    if (entries.empty())
        return data;
    data.levelName = entries.front().levelName;
    int32_t rooms = 0;
    bool damaged = false;
    for (const PlaytestEntryData& entry : entries) {
        // The lists are as long as the highest index, so one damaged value near the top of the
        // 32-bit range would otherwise ask for billions of elements. The flag also keeps the
        // warning to one per run, however many entries are damaged.
        if (entry.boundIndex > kMaxBoundIndex)
            damaged = true;
        else
            rooms = std::max(rooms, entry.boundIndex);
    }
    if (damaged)
        engine::Log::Warning("A play-test record of {} names a room above {}; it counts in the totals only",
                             data.levelName, kMaxBoundIndex);
    data.boundDeathCountList.assign(size_t(rooms), 0);
    data.boundResetCountList.assign(size_t(rooms), 0);
    data.boundPlayTimeList.assign(size_t(rooms), Span{0});
    // Maps a room number to its list index, or to -1 for zero, negative and over-limit numbers.
    // With 3 rooms, 3 gives 2, while 0 and 4 give -1; callers then update the totals only.
    auto roomOf = [rooms](int32_t boundIndex) {
        return boundIndex >= 1 && boundIndex <= rooms ? boundIndex - 1 : -1;
    };
    for (const PlaytestEntryData& entry : entries) {
        const int room = roomOf(entry.boundIndex);
        if (entry.type == PlaytestEntryType::Reset) {
            ++data.totalResetCount;
            if (room >= 0)
                ++data.boundResetCountList[size_t(room)];
        } else if (entry.type == PlaytestEntryType::Death) {
            ++data.totalDeathCount;
            if (room >= 0)
                ++data.boundDeathCountList[size_t(room)];
        }
    }
    int64_t last = PlaytestTime::Now().milliseconds;
    int current = rooms > 0 ? 0 : -1;
    // Time goes to the room being left, not the one entered. Start in room 1 at 0 ms, EnterBound 2
    // at 5000 and Finish at 8000 give room 1 5000 ms, room 2 3000 ms and a total of 8000 ms.
    // Deaths and resets do not split the time, and whatever follows the last of these three entry
    // types is not counted.
    for (const PlaytestEntryData& entry : entries) {
        if (entry.type != PlaytestEntryType::EnterBound && entry.type != PlaytestEntryType::Finish &&
            entry.type != PlaytestEntryType::Start)
            continue;
        // A Start only sets the room and the time from which the next span is measured.
        if (entry.type != PlaytestEntryType::Start) {
            const Span spent{entry.dateTime.milliseconds - last};
            data.totalPlayTime += spent;
            if (current >= 0)
                data.boundPlayTimeList[size_t(current)] += spent;
        }
        current = roomOf(entry.boundIndex);
        last = entry.dateTime.milliseconds;
    }
    return data;
}

std::vector<PlaytestLevelAnalyzeData> PlaytestAnalyzer::AnalyzeSession(const PlaytestSessionData& session) {
    // Each level is the run of entries from one Start to the next, read in place.
    std::vector<PlaytestLevelAnalyzeData> result;
    const std::span<const PlaytestEntryData> entries(session.entries);
    size_t begin = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        // A Start closes the run before it, if that run has entries, and opens its own. Start,
        // Death, Start, Finish gives two levels of two entries each. Entries ahead of the first
        // Start form a run of their own, and a Start that is the very last entry adds no level.
        if (entries[i].type == PlaytestEntryType::Start) {
            if (i > begin)
                result.push_back(AnalyzeLevel(entries.subspan(begin, i - begin)));
            begin = i;
        } else if (i + 1 == entries.size()) {
            result.push_back(AnalyzeLevel(entries.subspan(begin)));
        }
    }
    return result;
}

std::optional<std::vector<PlaytestLevelAnalyzeData>>
PlaytestAnalyzer::AnalyzeSession(const std::string& sessionKey) {
    // No value means the session was not found; a session without entries gives an empty list
    // instead.
    const std::optional<PlaytestSessionData> session = PlaytestRecorder::GetSessionData(sessionKey);
    if (!session)
        return std::nullopt;
    return AnalyzeSession(*session);
}

std::map<std::string, int64_t> PlaytestAnalyzer::AnalyzeDemo(const PlaytestSessionData& session) {
    // The three counters are set up front so that their keys are present even when the session has
    // no such entry.
    std::map<std::string, int64_t> data{{"TotalReset", 0}, {"TotalDeath", 0}, {"LevelFinishCount", 0}};
    for (const PlaytestEntryData& entry : session.entries) {
        if (entry.type == PlaytestEntryType::Reset)
            ++data["TotalReset"];
        else if (entry.type == PlaytestEntryType::Death)
            ++data["TotalDeath"];
        else if (entry.type == PlaytestEntryType::Finish)
            ++data["LevelFinishCount"];
    }
    // Whole minutes from the session's start to this call, unlike the per-level totals, which are
    // milliseconds between entries.
    data["TotalPlayTime"] = session.GetPassMinutes();
    return data;
}

std::vector<std::string> PlaytestAnalyzer::PrintSessionTexts(const PlaytestSessionData& session) {
    std::vector<std::string> texts;
    for (const PlaytestLevelAnalyzeData& level : AnalyzeSession(session))
        texts.push_back(level.ToString());
    // The full list of entries follows the level reports, so even a session without levels gives
    // one text.
    texts.push_back(session.PrintText());
    return texts;
}

void PlaytestAnalyzer::PrintSession(const std::string& sessionKey) {
    const std::optional<PlaytestSessionData> session = PlaytestRecorder::GetSessionData(sessionKey);
    if (!session)
        return;
    for (const std::string& text : PrintSessionTexts(*session))
        engine::Log::Info("{}", text);
}

void PlaytestAnalyzer::PrintLast() {
    const PlaytestRecorder* recorder = PlaytestRecorder::Get();
    if (recorder->sessionKeyList.empty())
        return;
    // The key list runs from oldest to newest, so its back is the latest session; ListAllText
    // walks it in reverse for the same reason.
    PrintSession(recorder->sessionKeyList.back());
}

std::optional<std::string> PlaytestAnalyzer::ListAllText() {
    const std::vector<std::string>& keys = PlaytestRecorder::Get()->sessionKeyList;
    if (keys.empty())
        return std::nullopt;
    std::string text;
    for (auto it = keys.rbegin(); it != keys.rend(); ++it)
        text += (text.empty() ? "" : "\n") + *it;
    return text;
}

void PlaytestAnalyzer::ListAll() {
    if (const std::optional<std::string> text = ListAllText())
        engine::Log::Info("{}", *text);
}

std::optional<std::string> PlaytestAnalyzer::AnalyzeAllText(const std::vector<std::string>& sessionKeys) {
    // Tested before the read so that an empty key list does not touch the records.
    if (sessionKeys.empty())
        return std::nullopt;
    const std::optional<PlaytestRecords> records = PlaytestRecords::Read();
    if (!records)
        return std::nullopt;
    return AnalyzeAllText(sessionKeys, *records);
}

std::optional<std::string> PlaytestAnalyzer::AnalyzeAllText(const std::vector<std::string>& sessionKeys,
                                                            const PlaytestRecords& records) {
    if (sessionKeys.empty())
        return std::nullopt;
    struct Totals {
        int plays = 0;
        Span time{0};
        int64_t deaths = 0;
        int64_t resets = 0;
    };
    // Plain byte order of the names, whatever the locale.
    std::map<std::string, Totals> levels;
    for (const std::string& key : sessionKeys) {
        const std::optional<PlaytestSessionData> session = records.Session(key);
        // A key without a session is passed over and does not count as a play.
        if (!session)
            continue;
        for (const PlaytestLevelAnalyzeData& level : AnalyzeSession(*session)) {
            // Plays are counted per run, not per session: a level started twice in one session and
            // once in another has 3 plays if each run is reported.
            Totals& totals = levels[level.levelName];
            ++totals.plays;
            totals.time += level.totalPlayTime;
            totals.deaths += level.totalDeathCount;
            totals.resets += level.totalResetCount;
        }
    }
    std::string text = "Play total times";
    for (const auto& [name, totals] : levels)
        text += fmt::format("\n{}: {}", name, totals.plays);
    text += "\nPlay average duration";
    // A level is in the map only once a play has been added, so the divisor is at least 1. Two
    // plays totalling 9000 ms average 4500 ms, printed as "4s".
    for (const auto& [name, totals] : levels)
        text +=
            fmt::format("\n{}: {}", name, PlaytestLevelAnalyzeData::GetTimeStr(totals.time / totals.plays));
    text += "\nDeath total times";
    // Levels without deaths are left out here, as are those without resets below, but the headings
    // stay.
    for (const auto& [name, totals] : levels)
        if (totals.deaths > 0)
            text += fmt::format("\n{}: {}", name, totals.deaths);
    text += "\nReset total times";
    for (const auto& [name, totals] : levels)
        if (totals.resets > 0)
            text += fmt::format("\n{}: {}", name, totals.resets);
    return text;
}

void PlaytestAnalyzer::AnalyzeAll() {
    if (const std::optional<std::string> text = AnalyzeAllText(PlaytestRecorder::Get()->sessionKeyList))
        engine::Log::Info("{}", *text);
}
