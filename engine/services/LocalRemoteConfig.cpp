/*
 * Plays the configuration server from a local JSON file. Fetch waits a frame, reads and checks the
 * file, then either hands the values to ReceiveFetched or logs why it could not. Each reading step
 * returns nothing and fills in a reason, which ReadServerFile prefixes with the path for the log.
 */
#include "engine/services/LocalRemoteConfig.h"

#include "engine/async/Waits.h"
#include "engine/core/Log.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/SaveReadError.h"

namespace engine::services {

LocalRemoteConfig::LocalRemoteConfig(std::optional<std::filesystem::path> serverFile)
    : serverFile_(std::move(serverFile)) {}

std::optional<nlohmann::ordered_json> LocalRemoteConfig::ParseServerFile(std::string_view text,
                                                                         std::string& reason) {
    // Deeper values are dropped while parsing, so that nothing later recurses through them.
    bool tooDeep = false;
    auto values = nlohmann::ordered_json::parse(
        text,
        [&tooDeep](int depth, nlohmann::ordered_json::parse_event_t event, nlohmann::ordered_json&) {
            // The outermost object starts at depth 0, so a container starting at depth 32 still
            // passes and one at 33 sets the flag. From then on every parse event is refused.
            if (depth > kMaxDepth && (event == nlohmann::ordered_json::parse_event_t::object_start ||
                                      event == nlohmann::ordered_json::parse_event_t::array_start))
                tooDeep = true;
            return !tooDeep;
        },
        false);
    // Tested before is_discarded, because refused values can leave a discarded result too, and the
    // reason would then wrongly blame the JSON syntax.
    if (tooDeep) {
        reason = fmt::format("its values are nested deeper than {} levels", kMaxDepth);
        return std::nullopt;
    }
    if (values.is_discarded()) {
        reason = "it is not valid JSON";
        return std::nullopt;
    }
    if (!values.is_object()) {
        reason = fmt::format("it holds a JSON {}, not an object of keys and values", values.type_name());
        return std::nullopt;
    }
    return values;
}

std::optional<nlohmann::ordered_json> LocalRemoteConfig::ReadServerFile(std::string& reason) const {
    if (!serverFile_) {
        reason = "no --remote-config file was given";
        return std::nullopt;
    }
    const std::string shown = serverFile_->string();
    std::optional<std::string> text;
    try {
        text = save::ReadFileLimited(*serverFile_, kMaxFileBytes, shown);
    } catch (const save::SaveReadError& e) {
        reason = e.reason() == save::SaveReadReason::TooLarge
                     ? fmt::format("\"{}\" is larger than {} bytes", shown, kMaxFileBytes)
                     : fmt::format("\"{}\": {}", shown, e.why());
        return std::nullopt;
    }
    if (!text) {
        reason = fmt::format("\"{}\" does not exist", shown);
        return std::nullopt;
    }
    std::string why;
    auto values = ParseServerFile(*text, why);
    if (!values)
        reason = fmt::format("\"{}\": {}", shown, why);
    return values;
}

Task<void> LocalRemoteConfig::Fetch(int64_t /*maxAgeSeconds*/) {
    // The file is read every time: it is cheap, and a test may change it between fetches.
    SetFetchStatus(LastFetchStatus::Pending);
    // Pending is already set here, so other code can see the fetch in progress before the file is
    // read.
    co_await NextFrame();
    std::string reason;
    auto values = ReadServerFile(reason);
    if (!values) {
        // Running without a server file is an ordinary setup and logs as Info; a file that was
        // named but cannot be used is a Warning.
        if (serverFile_)
            Log::Warning("Remote config: the fetch failed: {}", reason);
        else
            Log::Info("Remote config: the fetch failed: {}", reason);
        SetFetchStatus(LastFetchStatus::Failure);
        co_return;
    }
    // The values are handed over before the status turns to Success, so whoever sees Success finds
    // them received. A failed fetch returns above without handing over anything.
    ReceiveFetched(std::move(*values));
    SetFetchStatus(LastFetchStatus::Success);
}

} // namespace engine::services
