/*
 * Answers the current time from the system clock or from one stored second, chosen by an atomic
 * flag that both reading and calendar conversion consult. NowLocal chains the two and drops the
 * fraction of a second.
 */
#include "engine/core/LocalTime.h"

#include <atomic>

namespace engine {

namespace {

// Seconds since the epoch of the fixed moment, or the minimum for the wall clock.
std::atomic<int64_t> gFixed{LocalTime::kFixedSeconds};
std::atomic<bool> gIsFixed{false};

} // namespace

std::chrono::system_clock::time_point LocalTime::Now() {
    if (gIsFixed.load())
        return std::chrono::system_clock::time_point(std::chrono::seconds(gFixed.load()));
    return std::chrono::system_clock::now();
}

std::tm LocalTime::ToLocal(int64_t unixSeconds) {
    const std::time_t time = std::time_t(unixSeconds);
    std::tm calendar{};
    if (gIsFixed.load())
        gmtime_r(&time, &calendar);
    else
        localtime_r(&time, &calendar);
    return calendar;
}

std::tm LocalTime::NowLocal() {
    return ToLocal(std::chrono::duration_cast<std::chrono::seconds>(Now().time_since_epoch()).count());
}

void LocalTime::Fix(std::optional<std::chrono::system_clock::time_point> moment) {
    // The seconds are stored before the flag is raised, so a thread that sees the flag set does
    // not read the default moment instead.
    if (moment)
        gFixed.store(std::chrono::duration_cast<std::chrono::seconds>(moment->time_since_epoch()).count());
    gIsFixed.store(moment.has_value());
}

bool LocalTime::isFixed() {
    return gIsFixed.load();
}

} // namespace engine
