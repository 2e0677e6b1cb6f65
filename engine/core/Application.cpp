/*
 * Answers questions about the running program from the current engine's configuration, its window
 * and a module of device facts. The facts are gathered on the first call that needs them and then
 * kept with that engine, while the device id is filled in later, when first asked for. Quitting,
 * focus and pause are passed on to the engine. Opening an address goes to an installed opener if
 * there is one, and otherwise depends on whether the run is headless.
 */
#include "engine/core/Application.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

#include "engine/core/Log.h"
#include "engine/render/Window.h"
#include "engine/save/Preferences.h"
#include "engine/save/SaveWriteError.h"

#include <SDL.h>
#include <fmt/format.h>
#include <openssl/rand.h>
#include <sys/utsname.h>

#include <cstdlib>
#include <fstream>
#include <optional>

namespace engine {

namespace {

constexpr const char* kDeviceIdKey = "DeviceId";

// Lives as an engine module, so a new engine gathers its own facts. The defaults stand when a
// query fails: empty strings from uname, 96 dots per inch from the display.
struct ApplicationFacts final : EngineModule {
    std::string model, name, os, culture, timeZone, deviceId;
    int width = 0, height = 0;
    float dpi = 96;
};

// Tries the TZ variable, then the first line of /etc/timezone, then the target of the
// /etc/localtime link, and settles for UTC. A leading colon in TZ is dropped, so ":Europe/Paris"
// gives "Europe/Paris".
std::string TimeZoneFromSystem() {
    if (const char* tz = std::getenv("TZ"); tz && *tz)
        return *tz == ':' ? std::string(tz + 1) : std::string(tz);
    if (std::ifstream file("/etc/timezone"); file) {
        std::string zone;
        if (std::getline(file, zone) && !zone.empty())
            return zone;
    }
    // With an error code, a missing file or one that is not a link raises no exception and falls
    // through to UTC.
    std::error_code ec;
    const auto target = std::filesystem::read_symlink("/etc/localtime", ec).string();
    if (!ec) {
        constexpr std::string_view kZoneInfo = "zoneinfo/";
        // The zone is what follows the marker: "/usr/share/zoneinfo/Europe/Berlin" gives
        // "Europe/Berlin".
        if (auto at = target.find(kZoneInfo); at != std::string::npos)
            return target.substr(at + kZoneInfo.size());
    }
    return "UTC";
}

// The order is the POSIX precedence, where LC_ALL overrides the rest; a variable set to empty
// counts as unset.
std::string LocaleFromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value)
            return value;
    return "";
}

// Returns nothing when the random source fails, so the caller has to handle having no id.
std::optional<std::string> NewUuid() {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        return std::nullopt;
    // The high four bits become the version, 4 for a random UUID: 0xAB turns into 0x4B. The next
    // line sets the top two bits of byte 8 to the variant 10, so 0xFF turns into 0xBF.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    std::string text;
    for (int i = 0; i < 16; ++i) {
        // Dashes before these bytes give the usual groups of 8, 4, 4, 4 and 12 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += fmt::format("{:02x}", bytes[i]);
    }
    return text;
}

// Finding the module means the facts were already gathered; only when it is absent does GetModule
// make it and the code below fill it in.
ApplicationFacts& Facts() {
    Engine& engine = Engine::Current();
    if (auto* facts = engine.FindModule<ApplicationFacts>())
        return *facts;
    auto& facts = engine.GetModule<ApplicationFacts>();
    if (utsname host{}; uname(&host) == 0) {
        facts.model = host.machine;
        facts.name = host.nodename;
        facts.os = fmt::format("{} {} {}", host.sysname, host.release, host.version);
    }
    // The configured size holds for runs without a window; a real window replaces it below.
    facts.width = engine.config().windowWidth;
    facts.height = engine.config().windowHeight;
    if (Window* window = engine.window()) {
        facts.width = window->width();
        facts.height = window->height();
        float ddpi = 0;
        if (int display = SDL_GetWindowDisplayIndex(window->sdlWindow());
            display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
            facts.dpi = ddpi;
    }
    facts.culture = Application::CultureFromLocale(LocaleFromEnvironment());
    facts.timeZone = TimeZoneFromSystem();
    return facts;
}

} // namespace

const std::filesystem::path& Application::dataPath() {
    return Engine::Current().config().dataDir;
}

Platform Application::platform() {
    return Engine::Current().config().platform;
}

bool Application::isHeadless() {
    return Engine::Current().config().headless;
}

std::string Application::version() {
    return ZURI_VERSION;
}

std::string Application::deviceModel() {
    return Facts().model;
}

std::string Application::deviceName() {
    return Facts().name;
}

std::string Application::operatingSystem() {
    return Facts().os;
}

int Application::screenWidth() {
    // A window's size moves with full screen and resizes; the facts keep only the first one.
    if (Window* window = Engine::Current().window())
        return window->width();
    return Facts().width;
}

int Application::screenHeight() {
    if (Window* window = Engine::Current().window())
        return window->height();
    return Facts().height;
}

float Application::screenDpi() {
    return Facts().dpi;
}

std::string Application::cultureName() {
    return Facts().culture;
}

std::string Application::timeZoneName() {
    return Facts().timeZone;
}

// Looks in the facts, then in the preferences, and only then makes a new id, so that later calls
// skip the preferences.
std::string Application::deviceUniqueIdentifier() {
    ApplicationFacts& facts = Facts();
    if (!facts.deviceId.empty())
        return facts.deviceId;
    std::string stored = save::Preferences::GetString(kDeviceIdKey);
    if (!stored.empty()) {
        facts.deviceId = stored;
        return stored;
    }
    auto made = NewUuid();
    if (!made) {
        // Without randomness no id can be made that is not guessable or shared; none is better.
        Log::Error("No device id could be made: the system's random source failed");
        return "";
    }
    // Cached before saving, so a failed write still leaves one id for the rest of this engine's
    // life.
    facts.deviceId = *made;
    save::Preferences::SetString(kDeviceIdKey, *made);
    try {
        save::Preferences::Save();
    } catch (const save::SaveWriteError& e) {
        Log::Error("The device id could not be stored: {}", e.what());
    }
    return facts.deviceId;
}

std::string Application::CultureFromLocale(std::string_view locale) {
    // "language_TERRITORY.codeset@modifier": the culture is language-TERRITORY.
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale.empty() || locale == "C" || locale == "POSIX")
        return "en-US";
    std::string culture(locale);
    // "de_DE@euro" has been cut to "de_DE" by now and becomes "de-DE"; a bare "fr" stays as it is.
    for (char& c : culture)
        if (c == '_')
            c = '-';
    return culture;
}

void Application::Quit() {
    Engine::Current().RequestQuit();
}

bool Application::quitRequested() {
    return Engine::Current().quitRequested();
}

void Application::OpenURL(const std::string& url) {
    Engine& engine = Engine::Current();
    // The installed opener goes first, so it also receives addresses in headless runs, which
    // otherwise only log them.
    if (engine.urlOpener_) {
        engine.urlOpener_(url);
        return;
    }
    if (engine.config().headless) {
        Log::Info("Open URL {}", url);
        return;
    }
    if (SDL_OpenURL(url.c_str()) != 0)
        Log::Warning("Could not open {}: {}", url, SDL_GetError());
}

// An empty function removes the opener and brings back the default handling in OpenURL.
void Application::SetUrlOpener(UrlOpener opener) {
    Engine::Current().urlOpener_ = std::move(opener);
}

void Application::SendFocus(bool focus) {
    Engine::Current().Broadcast("OnApplicationFocus", [focus](Component& c) { c.OnApplicationFocus(focus); });
}

void Application::SendPause(bool paused) {
    Engine::Current().Broadcast("OnApplicationPause",
                                [paused](Component& c) { c.OnApplicationPause(paused); });
}

} // namespace engine
