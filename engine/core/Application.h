#pragma once
// The running program: its data folder, platform, name and version, the facts about the device it
// runs on, quitting and opening addresses.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class Platform { Desktop, Phone };

class Application {
public:
    static const std::filesystem::path& dataPath();
    static Platform platform();
    static bool isPhone() { return platform() == Platform::Phone; }
    static bool isHeadless();
    static std::string productName() { return "Zuri"; }
    // The application identifier (package id).
    static std::string identifier() { return "com.vesk.zuri"; }
    // The game version of the build-version numbers.
    static std::string version();

    // Device facts, taken once per engine on first use (main thread): uname's machine and node name
    // and its system, release and version; the screen in pixels (headless: the software surface) and
    // its dots per inch (headless: 96); the culture ("en_US.UTF-8" gives "en-US") and time zone.
    static std::string deviceModel();
    static std::string deviceName();
    static std::string operatingSystem();
    static int screenWidth();
    static int screenHeight();
    static float screenDpi();
    static std::string cultureName();
    static std::string timeZoneName();
    // A random UUID kept in the preferences as "DeviceId": the same on every run with this data folder,
    // and never taken from the hardware or the game's seeded generator.
    static std::string deviceUniqueIdentifier();
    // The culture name of a POSIX locale name ("en_US.UTF-8" gives "en-US"; "C", "POSIX" and empty
    // give "en-US").
    static std::string CultureFromLocale(std::string_view locale);

    // Ends the run after the current frame.
    static void Quit();
    static bool quitRequested();

    using UrlOpener = std::function<void(const std::string&)>;
    static void OpenURL(const std::string& url);
    // Replaces how addresses are opened (tests record them).
    static void SetUrlOpener(UrlOpener opener);

    // Delivered to every active behaviour.
    static void SendFocus(bool focus);
    static void SendPause(bool paused);
};

} // namespace engine
