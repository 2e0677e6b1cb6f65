#pragma once
// One message of a chat history: who said it, the text sent to the service and, optionally, the text
// shown to the user instead.

#include <nlohmann/json_fwd.hpp>

#include <string>

struct Message {
    static constexpr const char* USER = "user";
    static constexpr const char* ASSISTANT = "assistant";
    static constexpr const char* SYSTEM = "system";

    std::string role;
    std::string content;
    std::string showContent;

    bool isUser() const { return role == USER; }
    bool isAssistant() const { return role == ASSISTANT; }
    bool isSystem() const { return role == SYSTEM; }
    // showContent, or content when nothing else is to be shown.
    const std::string& GetShowContent() const { return showContent.empty() ? content : showContent; }

    // "role", "content" and "showContent", in that order.
    nlohmann::ordered_json ToJson() const;
    // Members that are missing or not texts read as empty.
    static Message FromJson(const nlohmann::json& json);
};
