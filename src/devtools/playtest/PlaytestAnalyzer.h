#pragma once
// Reports over the play-test sessions the file holds: per level play of a session, and a summary of
// plays, average durations, deaths and resets over every session. The console's play-test commands
// call it; every report goes to the log.

#include "devtools/playtest/PlaytestLevelAnalyzeData.h"
#include "devtools/playtest/PlaytestRecords.h"
#include "devtools/playtest/PlaytestSessionData.h"

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

class PlaytestAnalyzer {
public:
    PlaytestAnalyzer() = delete;

    // The rooms a level can have: the level reader's limit of unit records. A larger index is
    // damage; it counts in the totals only.
    static constexpr int32_t kMaxBoundIndex = 20000;

    static void PrintLast();
    static void PrintSession(const std::string& sessionKey);
    // Every stored key, newest first, one per line.
    static void ListAll();
    static void AnalyzeAll();
    // The texts the operations above log; none where they log nothing.
    static std::optional<std::string> ListAllText();
    static std::optional<std::string> AnalyzeAllText(const std::vector<std::string>& sessionKeys);
    static std::optional<std::string> AnalyzeAllText(const std::vector<std::string>& sessionKeys,
                                                     const PlaytestRecords& records);
    static std::vector<std::string> PrintSessionTexts(const PlaytestSessionData& session);

    static std::vector<PlaytestLevelAnalyzeData> AnalyzeSession(const PlaytestSessionData& session);
    static std::optional<std::vector<PlaytestLevelAnalyzeData>> AnalyzeSession(const std::string& sessionKey);
    static PlaytestLevelAnalyzeData AnalyzeLevel(std::span<const PlaytestEntryData> entries);
    static PlaytestLevelAnalyzeData AnalyzeLevel(const std::vector<PlaytestEntryData>& entries) {
        return AnalyzeLevel(std::span<const PlaytestEntryData>(entries));
    }
    static std::map<std::string, int64_t> AnalyzeDemo(const PlaytestSessionData& session);
    static std::string GetTimeStr(PlaytestLevelAnalyzeData::Span span) {
        return PlaytestLevelAnalyzeData::GetTimeStr(span);
    }
};
