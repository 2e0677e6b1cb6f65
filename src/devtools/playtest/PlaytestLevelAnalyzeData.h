#pragma once
// The analysis of one level play of a session: deaths, resets and play time, in total and per room
// (element k for room k + 1), and its report text.

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct PlaytestLevelAnalyzeData {
    using Span = std::chrono::milliseconds;

    std::string levelName;
    int32_t totalDeathCount = 0;
    int32_t totalResetCount = 0;
    Span totalPlayTime{0};
    std::vector<int32_t> boundDeathCountList;
    std::vector<int32_t> boundResetCountList;
    std::vector<Span> boundPlayTimeList;

    // "{m}m {s}s" from a span of at least a minute, else "{s}s"; hours are not shown, and the
    // components truncate toward zero.
    static std::string GetTimeStr(Span span);
    std::string ToString() const;
    std::map<std::string, std::string> GetAnalyticsData() const;
};
