// The one source of local time: fixed on the fixed clock (as UTC, whatever the machine's zone), the
// wall clock again when released, and the dates read from it.

#include "engine/core/LocalTime.h"
#include "DrumelRunTime/TimeUtil.h"
#include "support/EngineTest.h"

#include <cstdlib>

namespace {

class LocalTimeTest : public engine::testing::EngineTest {};

TEST_F(LocalTimeTest, TheFixedClockFixesTheDateAndTheZoneDoesNotMatter) {
    ASSERT_TRUE(engine::LocalTime::isFixed());
    EXPECT_EQ(TimeUtil::GetTimestamp(), int32_t(engine::LocalTime::kFixedSeconds));
    EXPECT_EQ(TimeUtil::GetTodayString(), "2026_01_01");
    EXPECT_EQ(TimeUtil::GetLocalTimeString("%m-%d %H:%M"), "01-01 12:00");
    const char* zone = std::getenv("TZ");
    const std::string saved = zone ? zone : "";
    setenv("TZ", "Pacific/Kiritimati", 1);
    tzset();
    EXPECT_EQ(TimeUtil::GetLocalTimeString("%m-%d %H:%M"), "01-01 12:00");
    if (zone)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();

    engine::LocalTime::Fix(std::nullopt);
    EXPECT_FALSE(engine::LocalTime::isFixed());
    EXPECT_GT(TimeUtil::GetTimestamp(), int32_t(engine::LocalTime::kFixedSeconds));
    engine::LocalTime::Fix(std::chrono::system_clock::time_point(std::chrono::seconds(86400)));
    EXPECT_EQ(TimeUtil::GetTodayString(), "1970_01_02");
}

} // namespace
