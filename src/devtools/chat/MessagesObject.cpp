/*
 * Builds a chat history from messages added in code or read from an asset. Load goes through
 * Message::FromJson entry by entry, so one bad entry becomes an empty message and the rest are
 * kept.
 */
#include "devtools/chat/MessagesObject.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <nlohmann/json.hpp>

void MessagesObject::AddMessage(const std::string& role, const std::string& content) {
    messages.push_back({role, "", content});
}

void MessagesObject::AddUserMessage(const std::string& content) {
    messages.push_back({Message::USER, content, ""});
}

void MessagesObject::AddAssistantMessage(const std::string& content, const std::string& showContent) {
    messages.push_back({Message::ASSISTANT, content, showContent.empty() ? content : showContent});
}

void MessagesObject::ClearMessages() {
    // The size test matters: on an empty history, resize(1) would add a blank message.
    if (messages.size() > 1)
        messages.resize(1);
}

MessagesObject MessagesObject::Load() {
    MessagesObject history;
    const std::optional<std::string> text = engine::Resources::ReadContentText(kAsset);
    if (!text) {
        engine::Log::Error("The chat history {} cannot be read", kAsset);
        return history;
    }
    // With false as the last argument, broken JSON comes back as a discarded value instead of
    // throwing, and the check below catches it.
    const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    auto list = json.is_object() ? json.find("messages") : json.end();
    if (json.is_discarded() || !json.is_object() || list == json.end() || !list->is_array()) {
        engine::Log::Error("The chat history {} holds no list of messages", kAsset);
        return history;
    }
    for (const nlohmann::json& entry : *list)
        history.messages.push_back(Message::FromJson(entry));
    return history;
}
