/*
 * Converts the engine's local time source into 32-bit timestamps, broken-down dates and formatted
 * text.
 */
#include "DrumelRunTime/TimeUtil.h"

#include "engine/core/LocalTime.h"

#include <algorithm>
#include <limits>

int32_t TimeUtil::GetTimestamp() {
    return GetTimestamp(engine::LocalTime::Now());
}

int32_t TimeUtil::GetTimestamp(std::chrono::system_clock::time_point date) {
    // 64-bit seconds, then clamped: past 2038 a plain narrowing would wrap (or be undefined).
    const int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(date.time_since_epoch()).count();
    // One second past the largest value, 2147483648, is stored as 2147483647 instead of turning
    // negative.
    return int32_t(std::clamp<int64_t>(seconds, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

std::tm TimeUtil::TimeStampToDate(int64_t seconds) {
    return engine::LocalTime::ToLocal(seconds);
}

std::string TimeUtil::GetTodayString() {
    return GetLocalTimeString("%Y_%m_%d");
}

std::string TimeUtil::GetLocalTimeString(const char* format) {
    const std::tm now = engine::LocalTime::NowLocal();
    char text[64];
    // strftime answers 0 when the text and its terminator do not fit into the buffer, and its
    // contents are then unspecified; building from the length gives an empty string in that case.
    const size_t length = std::strftime(text, sizeof text, format, &now);
    return std::string(text, length);
}
