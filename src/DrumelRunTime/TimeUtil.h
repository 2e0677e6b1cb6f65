#pragma once
// Unix timestamps and local date strings (level and map records take their creation time from here),
// all read from the engine's one source of local time, which headless runs fix.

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
    // The local time now in a strftime format ("%m-%d %H:%M").
    static std::string GetLocalTimeString(const char* format);
};
