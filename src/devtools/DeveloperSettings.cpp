/*
 * Gathers the developer settings from a JSON file in the data folder and from environment
 * variables. The file is read first and the environment after it, so a variable wins over the same
 * setting in the file. A missing file is passed over in silence; an unreadable or malformed one is
 * logged and leaves the defaults. Get reads once and keeps the result until the static reset drops
 * it.
 */
#include "devtools/DeveloperSettings.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/save/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace {

std::optional<DeveloperSettings> loaded;
const bool kStaticsReset = engine::StaticReset::Register([] { loaded.reset(); });

void ReadChat(DeveloperSettings& settings, const nlohmann::json& json, const std::filesystem::path& file) {
    auto chat = json.find("chat");
    if (chat == json.end() || !chat->is_object())
        return;
    bool keys = false;
    // Only the listed services are looked up, so other names under "chat" have no effect. An entry
    // that is not an object is skipped without a warning.
    for (const char* name : DeveloperSettings::kChatServices) {
        auto service = chat->find(name);
        if (service == chat->end() || !service->is_object())
            continue;
        // This makes the entry even if neither text follows, so Chat then returns a service with
        // empty fields and not null.
        DeveloperSettings::ChatService& into = settings.chat[name];
        if (auto url = service->find("url"); url != service->end() && url->is_string())
            into.url = url->get<std::string>();
        if (auto key = service->find("key"); key != service->end() && key->is_string()) {
            into.key = key->get<std::string>();
            keys = keys || !into.key.empty();
        }
    }
    struct stat info {};
    // The mask 077 covers every permission of the group and of others: mode 0644 leaves 044 and
    // the keys are dropped, mode 0600 leaves 0 and they stay. The addresses are kept either way,
    // and keys from the environment are read later, so this does not clear them.
    if (keys && ::stat(file.c_str(), &info) == 0 && (info.st_mode & 077) != 0) {
        engine::Log::Warning("The developer settings {} can be read by others, so the chat keys in them are "
                             "ignored; make the file readable by its owner only",
                             DeveloperSettings::kFile);
        for (auto& [name, service] : settings.chat)
            service.key.clear();
    }
}

void ReadEnvironment(DeveloperSettings& settings) {
    // A variable that is set but empty still counts and replaces the file's value with an empty
    // text; only an unset one leaves it alone. The same holds for the chat variables below.
    if (const char* url = std::getenv(DeveloperSettings::kLevelPackVariable))
        settings.levelPackUrl = url;
    for (const char* name : DeveloperSettings::kChatServices) {
        std::string upper(name);
        // The cast is needed because toupper is undefined for negative values, which a plain char
        // can hold.
        for (char& c : upper)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        if (const char* url = std::getenv(("ZURI_CHAT_" + upper + "_URL").c_str()))
            settings.chat[name].url = url;
        if (const char* key = std::getenv(("ZURI_CHAT_" + upper + "_KEY").c_str()))
            settings.chat[name].key = key;
    }
}

void ReadFile(DeveloperSettings& settings, const std::filesystem::path& file) {
    std::string reason;
    std::optional<std::string> text =
        engine::save::ReadFileOrReason(file, DeveloperSettings::kMaxFileBytes, reason);
    if (!text) {
        // Having no file is the normal case and is not logged. It is told apart by the reason's
        // exact wording, so this text must match what ReadFileOrReason gives.
        if (reason != "no such file")
            engine::Log::Warning("The developer settings {} cannot be read: {}", DeveloperSettings::kFile,
                                 reason);
        return;
    }
    // With exceptions switched off, broken JSON comes back as a discarded value, which the next
    // test catches.
    const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        engine::Log::Warning("The developer settings {} are not a JSON object", DeveloperSettings::kFile);
        return;
    }
    if (auto url = json.find("levelPackUrl"); url != json.end()) {
        if (url->is_string())
            settings.levelPackUrl = url->get<std::string>();
        else
            engine::Log::Warning("The developer settings' levelPackUrl in {} is not a text",
                                 DeveloperSettings::kFile);
    }
    ReadChat(settings, json, file);
    auto code = json.find("developerCode");
    // From here on a missing or bad code leaves the function, so any further setting has to be
    // read above this point.
    if (code == json.end())
        return;
    // The range is tested on the JSON number before it is narrowed: 2147483648 is refused and does
    // not wrap to a negative code.
    if (!code->is_number_integer() || *code < std::numeric_limits<int32_t>::min() ||
        *code > std::numeric_limits<int32_t>::max()) {
        engine::Log::Warning("The developer settings' developerCode in {} is not a 32-bit integer",
                             DeveloperSettings::kFile);
        return;
    }
    settings.developerCode = code->get<int32_t>();
}

} // namespace

// The second argument is the variable's value, not its name; null means it is unset and the file's
// code stands.
DeveloperSettings DeveloperSettings::Read(const std::filesystem::path& dataFolder, const char* codeVariable) {
    DeveloperSettings settings;
    ReadFile(settings, dataFolder / kFile);
    if (codeVariable) {
        const std::string_view text(codeVariable);
        int32_t value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars stops at the first character that does not fit, so the end is checked too:
        // "-5" is taken, while "12x", "+5", " 5" and numbers beyond 32 bits are refused and leave
        // the code as it was.
        if (text.empty() || ec != std::errc() || end != text.data() + text.size())
            engine::Log::Warning("{}=\"{}\" is not a 32-bit integer; the developer code stays {}",
                                 kCodeVariable, text, settings.developerCode);
        else
            settings.developerCode = value;
    }
    ReadEnvironment(settings);
    return settings;
}

// The result points into this object's own map, so it must not outlive the settings; null means
// the service was set up nowhere.
const DeveloperSettings::ChatService* DeveloperSettings::Chat(std::string_view service) const {
    auto found = chat.find(service);
    return found == chat.end() ? nullptr : &found->second;
}

// Later changes to the file or the environment are not seen until the reset, which also ends the
// object behind references handed out earlier.
const DeveloperSettings& DeveloperSettings::Get() {
    if (!loaded)
        loaded = Read(engine::Application::dataPath(), std::getenv(kCodeVariable));
    return *loaded;
}
