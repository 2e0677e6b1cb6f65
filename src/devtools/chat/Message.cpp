/*
 * Converts a chat message to JSON and back, reading leniently so that a damaged entry gives empty
 * texts instead of an exception.
 */
#include "devtools/chat/Message.h"

#include <nlohmann/json.hpp>

namespace {

std::string Text(const nlohmann::json& json, const char* name) {
    auto found = json.find(name);
    return found != json.end() && found->is_string() ? found->get<std::string>() : std::string();
}

} // namespace

nlohmann::ordered_json Message::ToJson() const {
    nlohmann::ordered_json json;
    json["role"] = role;
    json["content"] = content;
    json["showContent"] = showContent;
    return json;
}

Message Message::FromJson(const nlohmann::json& json) {
    // A number or a list yields a message with three empty texts.
    if (!json.is_object())
        return {};
    return {Text(json, "role"), Text(json, "content"), Text(json, "showContent")};
}
