#include "DrumelRunTime/TimeUtil.h"

#include <algorithm>
#include <limits>

int32_t TimeUtil::GetTimestamp() {
    return GetTimestamp(std::chrono::system_clock::now());
}

int32_t TimeUtil::GetTimestamp(std::chrono::system_clock::time_point date) {
    // 64-bit seconds, then clamped: past 2038 a plain narrowing would wrap (or be undefined).
    const int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(date.time_since_epoch()).count();
    return int32_t(std::clamp<int64_t>(seconds, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

std::tm TimeUtil::TimeStampToDate(int64_t seconds) {
    const std::time_t time = std::time_t(seconds);
    std::tm local{};
    localtime_r(&time, &local);
    return local;
}

std::string TimeUtil::GetTodayString() {
    const std::tm today = TimeStampToDate(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
    char text[32];
    std::strftime(text, sizeof text, "%Y_%m_%d", &today);
    return text;
}
