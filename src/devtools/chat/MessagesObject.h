#pragma once
// A chat history. Its first message (the system prompt of the shipped history) survives ClearMessages.

#include "devtools/chat/Message.h"

#include <string>
#include <vector>

class MessagesObject {
public:
    static constexpr const char* kAsset = "settings/Developer/MessagesObject.json";

    std::vector<Message> messages;

    // A message shown only: its showContent is the text and its content stays empty.
    void AddMessage(const std::string& role, const std::string& content);
    void AddUserMessage(const std::string& content);
    // showContent is the given text, or content when none is given.
    void AddAssistantMessage(const std::string& content, const std::string& showContent = {});
    void ClearMessages();

    // The shipped history asset; an asset that cannot be read is reported and gives an empty history.
    static MessagesObject Load();
};
