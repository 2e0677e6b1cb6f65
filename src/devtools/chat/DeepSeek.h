#pragma once
// The chat client for services with an OpenAI-style chat-completions interface: the provider table,
// the current provider, and the whole, streamed and animated requests. Addresses and keys come from
// DeveloperSettings; a key is sent only over https or to a loopback address, and every text the
// client logs has the keys (configured ones and anything of a key's form) replaced by "[key]".

#include "devtools/chat/Message.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class DeepSeek {
public:
    DeepSeek() = delete;

    static constexpr std::size_t kMaxAnswerBytes = std::size_t(8) << 20;
    static constexpr std::size_t kMaxLineBytes = std::size_t(1) << 20;
    static constexpr std::size_t kMaxLoggedBody = std::size_t(1) << 20;
    static constexpr const char* kRefererSite = "https://example.invalid/";
    static constexpr const char* kTitle = "Your App Name";
    // A service that stays below one byte a second this long fails the request (tests lower it).
    static int StallSeconds;

    struct LLMProvider {
        enum class Kind { Plain, DeepSeek, QWen, OpenRouter };
        Kind kind = Kind::Plain;
        std::string model;
        // The DeveloperSettings service whose address and key it uses.
        std::string service;
        std::string apiKey() const;
        std::string apiUrl() const;
    };

    // The request body: "model", "messages" and "stream", in that order.
    struct ChatRequest {
        std::string model;
        std::vector<Message> messages;
        bool stream = true;
        std::string ToJson() const;
    };

    // One streamed piece.
    struct StreamResponse {
        struct Delta {
            std::string role;
            std::string content;
        };
        struct Choice {
            Delta delta;
            int index = 0;
            std::string finish_reason;
        };
        std::string id;
        std::string model;
        std::string created;
        // None when the piece has no "choices" array.
        std::optional<std::vector<Choice>> choices;
        // Throws std::runtime_error for a text the JSON reader cannot read as an object.
        static StreamResponse Parse(std::string_view text);
    };

    // The eight keys in table order.
    static const std::vector<std::pair<std::string, LLMProvider>>& providers();
    static const LLMProvider* Find(std::string_view key);
    // The current provider's key.
    static std::string Provider;
    static bool isOpenRouter();

    static engine::Task<std::optional<std::string>> SendChatRequestAsync(std::string systemPrompt,
                                                                         std::string userMessage);
    // The whole body of a success, or none (logged) on any failure; never raises.
    static engine::Task<std::optional<std::string>> SendChatRequestAsync(std::vector<Message> messages);
    // onStart once the service has answered with a success status, then onChunk per piece of text;
    // raises (after logging) on any failure, OperationCanceled on the token.
    static engine::Task<void> SendStreamingChatRequestAsync(std::string systemPrompt, std::string userMessage,
                                                            std::function<void()> onStart,
                                                            std::function<void(const std::string&)> onChunk,
                                                            engine::CancellationToken token);
    // Dots until the service answers, then the pieces; every failure becomes a notice and false.
    static engine::Task<bool>
    SendChatRequestAnimated(std::string systemPrompt, std::string userMessage,
                            std::function<void(const std::string&, bool)> onProgress,
                            engine::CancellationToken token);
    static engine::Task<void> ShowLoadingAnimation(engine::CancellationToken token,
                                                   std::function<void(const std::string&)> onResult);

    // The text with the configured keys, and every word of a key's form, replaced by "[key]".
    static std::string Redact(std::string_view text);
    // "NotFound", "Unauthorized", ...; the number for a status without a name.
    static std::string StatusName(long status);
};
