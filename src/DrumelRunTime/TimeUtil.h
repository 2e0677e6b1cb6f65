#pragma once
// Unix timestamps and local date strings (level and map records take their creation time from here).

#include <chrono>
#include <cstdint>
#include <ctime>
#include <string>

class TimeUtil {
public:
    TimeUtil() = delete;

    // Whole seconds since 1970-01-01 00:00:00, saturated into the 32-bit record the files keep.
    static int32_t GetTimestamp();
    static int32_t GetTimestamp(std::chrono::system_clock::time_point date);
    // The seconds as Unix time, in local date and time.
    static std::tm TimeStampToDate(int64_t seconds);
    // Today's local date as "yyyy_MM_dd".
    static std::string GetTodayString();
};
