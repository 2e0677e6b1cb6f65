#pragma once
// The remote configuration of this machine: the file named by `--remote-config PATH` plays the
// server, a JSON object of keys and values of at most 1 MiB. Without the file, or with a file that
// cannot be read or is not such an object, every fetch fails with its reason logged.

#include "engine/services/RemoteConfig.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::services {

class LocalRemoteConfig final : public RemoteConfig {
public:
    static constexpr size_t kMaxFileBytes = 1024 * 1024;
    static constexpr int kMaxDepth = 32;

    explicit LocalRemoteConfig(std::optional<std::filesystem::path> serverFile);

    Task<void> Fetch(int64_t maxAgeSeconds) override;

    // The server file's values, or nothing with `reason` set.
    static std::optional<nlohmann::ordered_json> ParseServerFile(std::string_view text, std::string& reason);

private:
    // The values of the server file, or nothing with `reason` set.
    std::optional<nlohmann::ordered_json> ReadServerFile(std::string& reason) const;

    std::optional<std::filesystem::path> serverFile_;
};

} // namespace engine::services
