/*
 * Turns the JSON body of a chat answer into a ChatResponse, reporting malformed JSON as none.
 */
#include "devtools/chat/ChatResponse.h"

#include <nlohmann/json.hpp>

std::optional<ChatResponse> ChatResponse::Parse(std::string_view text) {
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;
    ChatResponse response;
    auto choices = json.find("choices");
    if (choices == json.end() || !choices->is_array())
        return response;
    for (const nlohmann::json& choice : *choices) {
        Choice entry;
        if (choice.is_object())
            if (auto message = choice.find("message"); message != choice.end())
                entry.message = Message::FromJson(*message);
        // An element that is not an object, or has no message, still gets an entry, so positions
        // match the array.
        response.choices.push_back(std::move(entry));
    }
    return response;
}
