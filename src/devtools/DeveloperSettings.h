#pragma once
// The developer's configuration, read once on first use: built-in defaults, then the plain JSON file
// "<data>/developer/settings.json" when it is there, then the environment. Nothing writes it; a
// value that cannot be used is reported and the one before it stays.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

class DeveloperSettings {
public:
    static constexpr int32_t kDefaultDeveloperCode = 315;
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;
    static constexpr const char* kFile = "developer/settings.json";
    static constexpr const char* kCodeVariable = "ZURI_DEVELOPER_CODE";

    // The code `cheat` and `uncheat` ask for.
    int32_t developerCode = kDefaultDeveloperCode;

    // ---- Tools that reach outside the game
    static constexpr const char* kLevelPackVariable = "ZURI_LEVEL_PACK_URL";
    // The level pack's address (file member "levelPackUrl"); none is built in.
    std::string levelPackUrl;
    // The chat services' addresses and keys: file members chat.SERVICE.url and chat.SERVICE.key,
    // variables ZURI_CHAT_SERVICE_URL and ZURI_CHAT_SERVICE_KEY (SERVICE in upper case). A file that
    // holds a key and that others may read has its keys ignored. No key is ever logged.
    struct ChatService {
        std::string url;
        std::string key;
    };
    static constexpr const char* kChatServices[] = {"openrouter", "deepseek", "qwen", "siliconflow"};
    std::map<std::string, ChatService, std::less<>> chat;
    const ChatService* Chat(std::string_view service) const;

    // Read from the program's data folder and environment at the first call.
    static const DeveloperSettings& Get();
    // The same reading from the given folder and the value of the variable (null: not set).
    static DeveloperSettings Read(const std::filesystem::path& dataFolder, const char* codeVariable);
};
