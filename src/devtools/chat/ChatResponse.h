#pragma once
// The shape of a whole (non-streamed) chat answer, for callers that parse the body it returns.

#include "devtools/chat/Message.h"

#include <optional>
#include <string_view>
#include <vector>

struct ChatResponse {
    struct Choice {
        Message message;
    };
    std::vector<Choice> choices;

    // None when the text is not a JSON object; missing or odd members read as empty.
    static std::optional<ChatResponse> Parse(std::string_view text);
};
