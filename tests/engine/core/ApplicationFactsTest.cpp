/*
 * Checks what the application reports about its surroundings: culture, screen, host and a device
 * id that lasts. Host facts are compared with what uname returns on the machine running the test,
 * so no machine name is fixed here. The device id is tied to the preferences: the first request
 * stores a new one unless one is already there.
 */
#include "engine/core/Application.h"
#include "engine/save/Preferences.h"
#include "support/EngineTest.h"

#include <sys/utsname.h>

#include <fstream>
#include <regex>
#include <sstream>

namespace engine {
namespace {

// Inside namespace engine, `testing` means engine::testing, not gtest's own namespace.
class ApplicationFacts : public testing::EngineTest {};

// The encoding and modifier after the dot are cut off and the underscore becomes a hyphen. A bare
// language stays as it is, while C, POSIX and an empty name fall back to en-US, C also with an
// encoding behind it.
TEST_F(ApplicationFacts, CultureFromLocaleNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"en_US.UTF-8", "en-US"},
        {"de_DE", "de-DE"},
        {"pt_BR.utf8@euro", "pt-BR"},
        {"fr", "fr"},
        {"C", "en-US"},
        {"POSIX", "en-US"},
        {"", "en-US"},
        {"C.UTF-8", "en-US"},
    };
    for (const auto& [locale, culture] : cases)
        EXPECT_EQ(Application::CultureFromLocale(locale), culture) << locale;
}

TEST_F(ApplicationFacts, HeadlessScreenAndHost) {
    EXPECT_EQ(Application::screenWidth(), engine().config().windowWidth);
    EXPECT_EQ(Application::screenHeight(), engine().config().windowHeight);
    EXPECT_EQ(Application::screenDpi(), 96.0f);
    utsname host{};
    // Asserted, as the fields of `host` mean nothing if the call fails.
    ASSERT_EQ(uname(&host), 0);
    EXPECT_EQ(Application::deviceModel(), host.machine);
    EXPECT_EQ(Application::deviceName(), host.nodename);
    // Only the start is compared; the text may go on after the system's name.
    EXPECT_EQ(Application::operatingSystem().rfind(host.sysname, 0), 0u) << Application::operatingSystem();
    EXPECT_FALSE(Application::timeZoneName().empty());
    EXPECT_FALSE(Application::cultureName().empty());
}

TEST_F(ApplicationFacts, DeviceIdIsARandomUuidKeptInThePreferences) {
    const std::string id = Application::deviceUniqueIdentifier();
    // The fixed 4 and the digit out of 8, 9, a and b mark a version 4 UUID, the random kind.
    EXPECT_TRUE(std::regex_match(
        id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << id;
    EXPECT_EQ(Application::deviceUniqueIdentifier(), id);
    EXPECT_EQ(save::Preferences::GetString("DeviceId"), id);
    // Reads the file itself: the id must be on disk by now, not just in memory.
    std::ifstream file(dataDir() / "Preferences.json");
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find(id), std::string::npos) << text.str();
}

TEST_F(ApplicationFacts, StoredDeviceIdIsKept) {
    // Stored before the first request, so a new id would show up as a difference.
    save::Preferences::SetString("DeviceId", "0f0e0d0c-0b0a-4908-8706-050403020100");
    EXPECT_EQ(Application::deviceUniqueIdentifier(), "0f0e0d0c-0b0a-4908-8706-050403020100");
}

} // namespace
} // namespace engine
