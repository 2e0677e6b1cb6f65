#pragma once
// The injected source of the local date and time, beside the frame clock: the wall clock in windowed
// play, one fixed moment (read as UTC) in headless runs and tests, so that level names, timestamps
// and commit messages repeat exactly from run to run. Nothing else reads the wall clock's date.

#include <chrono>
#include <cstdint>
#include <ctime>
#include <optional>

namespace engine {

class LocalTime {
public:
    LocalTime() = delete;

    // 2026-01-01 12:00:00 UTC.
    static constexpr int64_t kFixedSeconds = 1767268800;

    static std::chrono::system_clock::time_point Now();
    // The moment as a local calendar date; while fixed, as UTC, whatever the machine's zone.
    static std::tm ToLocal(int64_t unixSeconds);
    static std::tm NowLocal();
    // A fixed moment for the runs that must repeat; none gives the wall clock back.
    static void Fix(std::optional<std::chrono::system_clock::time_point> moment);
    static bool isFixed();
};

} // namespace engine
