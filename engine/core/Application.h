#pragma once
// The running program: its data folder, platform, name and version, quitting and opening addresses.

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
    static std::string version();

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
