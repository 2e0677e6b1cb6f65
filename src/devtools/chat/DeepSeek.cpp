/*
 * Sends chat requests to one of several services and returns the answer whole or in pieces.
 * Provider selects an entry of the providers() table, whose service name leads to the address and
 * key in DeveloperSettings. Prepare checks these and builds the HTTP request for both paths:
 * SendChatRequestAsync waits for the complete body, while SendStreamingChatRequestAsync reads line
 * by line, parses the data lines with PieceReader and hands the text on. SendChatRequestAnimated
 * wraps the streaming path with a loading animation and turns its exceptions into a bool. Errors
 * are logged through LogError, which applies Redact.
 */
#include "devtools/chat/DeepSeek.h"

#include "devtools/DeveloperSettings.h"
#include "engine/async/Waits.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/services/HttpClient.h"
#include "engine/text/Utf8.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <exception>

using engine::services::HttpClient;
using engine::services::HttpFailure;
using engine::services::HttpMethod;
using engine::services::HttpRequest;
using engine::services::HttpSink;
using engine::services::HttpTransfer;

std::string DeepSeek::Provider = "deepseek/deepseek-chat-v3-0324";
int DeepSeek::StallSeconds = 60;

namespace {

// Repeats the initial values of the two definitions above; a changed default has to be changed in
// both places.
const bool kReset = engine::StaticReset::Register([] {
    DeepSeek::Provider = "deepseek/deepseek-chat-v3-0324";
    DeepSeek::StallSeconds = 60;
});

// A failure of one step of a request; the step's name stands in for a stack trace.
class ChatError : public std::runtime_error {
public:
    // step is kept as a pointer and not copied, so it has to be a string literal or otherwise
    // outlive the exception.
    ChatError(const std::string& message, const char* step) : std::runtime_error(message), step(step) {}
    const char* step;
};

void LogError(std::string_view text) {
    engine::Log::Error("{}", DeepSeek::Redact(text));
}

std::string Cut(std::string_view text, std::size_t limit) {
    return std::string(text.substr(0, limit));
}

bool IsLowerHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

bool IsLower(char c) {
    return c >= 'a' && c <= 'z';
}

bool IsWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
}

// The three key forms: a vendor prefix of nine characters and 64 lower-case hexadecimal digits, of
// three and 32 digits, of three and 48 lower-case letters.
bool HasKeyForm(std::string_view word) {
    // The size is compared first, so the iterator does not run past the end of a short word. The
    // prefix characters themselves are not tested. Words of 73, 35 and 51 characters can match; a
    // 40-digit commit hash cannot.
    const auto tail = [&](std::size_t prefix, std::size_t length, bool (*is)(char)) {
        return word.size() == prefix + length && std::all_of(word.begin() + prefix, word.end(), is);
    };
    return tail(9, 64, IsLowerHex) || tail(3, 32, IsLowerHex) || tail(3, 48, IsLower);
}

std::string ValidUtf8(std::string_view text) {
    if (engine::Utf8::IsValid(text))
        return std::string(text);
    std::string out;
    // Next moves at forward itself, and its result is encoded again, so the copy is valid even
    // where the input was not.
    for (std::size_t at = 0; at < text.size();)
        engine::Utf8::Encode(out, engine::Utf8::Next(text, at));
    return out;
}

bool IsLoopbackHost(std::string_view host) {
    if (host == "localhost" || host == "[::1]")
        return true;
    if (host.rfind("127.", 0) != 0)
        return false;
    // Digits and dots alone are accepted, which keeps out names that merely begin like a loopback
    // address, such as "127.0.0.1.other".
    return std::all_of(host.begin(), host.end(), [](char c) { return c == '.' || (c >= '0' && c <= '9'); });
}

// The key may go to this address: https, or plain http to this machine.
bool KeyMayGo(std::string_view url) {
    std::string lower(url.substr(0, std::min<std::size_t>(url.size(), 8)));
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return char(std::tolower(c)); });
    if (lower.rfind("https://", 0) == 0)
        return true;
    if (lower.rfind("http://", 0) != 0)
        return false;
    std::string_view rest = url.substr(7);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    // Text before '@' is user information and the host follows it. In "localhost:x@other" the cut
    // at ':' below would give "localhost", though the request would go to "other".
    if (rest.find('@') != std::string_view::npos)
        return false;
    std::string_view host = rest;
    // An IPv6 address holds colons itself, so it is cut after its bracket. Without a closing
    // bracket find gives npos, npos + 1 is 0, and the empty host is refused.
    if (!host.empty() && host.front() == '[')
        host = host.substr(0, host.find(']') + 1);
    else
        host = host.substr(0, host.find(':'));
    return IsLoopbackHost(host);
}

struct Prepared {
    HttpRequest request;
    bool openRouter = false;
};

// Everything is checked before anything is sent.
Prepared Prepare(std::vector<Message> messages, bool stream, bool extraHeaders) {
    const DeepSeek::LLMProvider* provider = DeepSeek::Find(DeepSeek::Provider);
    if (!provider)
        throw ChatError(
            fmt::format("The chat provider \"{}\" is not in the provider table", DeepSeek::Provider),
            "provider");
    const std::string url = provider->apiUrl();
    const std::string key = provider->apiKey();
    if (url.empty())
        throw ChatError(fmt::format("No address configured for {}", DeepSeek::Provider), "provider");
    if (key.empty())
        throw ChatError(fmt::format("No key configured for {}", provider->service), "provider");
    if (!KeyMayGo(url))
        throw ChatError(
            fmt::format("The address of {} is neither https nor this machine, so its key is not sent",
                        provider->service),
            "provider");
    Prepared prepared;
    prepared.openRouter = provider->kind == DeepSeek::LLMProvider::Kind::OpenRouter;
    HttpRequest& request = prepared.request;
    request.method = HttpMethod::Post;
    // For OpenRouter the configured address is a base to which the path is added; for the other
    // kinds it is used as it stands.
    request.url = prepared.openRouter ? url + "/chat/completions" : url;
    request.headers = {{"Authorization", "Bearer " + key},
                       {"Content-Type", "application/json; charset=utf-8"}};
    if (extraHeaders && prepared.openRouter) {
        request.headers.emplace_back("HTTP-Referer", DeepSeek::kRefererSite);
        request.headers.emplace_back("X-Title", DeepSeek::kTitle);
    }
    DeepSeek::ChatRequest body{provider->model, std::move(messages), stream};
    request.body = body.ToJson();
    // A streamed answer is delivered line by line, as SendStreamingChatRequestAsync reads it;
    // otherwise the body is collected for SendChatRequestAsync to take whole.
    request.sink = stream ? HttpSink::Lines : HttpSink::Memory;
    request.sizeCap = DeepSeek::kMaxAnswerBytes;
    request.lineCap = DeepSeek::kMaxLineBytes;
    request.lowSpeedSeconds = DeepSeek::StallSeconds;
    return prepared;
}

std::string TransferError(const HttpTransfer& transfer) {
    // The limits stand here in words, so a change of the caps that Prepare sets needs a change of
    // this text.
    if (transfer.failure() == HttpFailure::TooLarge)
        return "the answer is larger than 8 MiB or has a line longer than 1 MiB";
    return transfer.error();
}

bool Success(long status) {
    return status >= 200 && status <= 299;
}

std::string StatusFailure(long status) {
    return fmt::format("Response status code does not indicate success: {} ({})", status,
                       DeepSeek::StatusName(status));
}

std::vector<Message> TwoMessages(std::string systemPrompt, std::string userMessage) {
    return {{Message::SYSTEM, std::move(systemPrompt), ""}, {Message::USER, std::move(userMessage), ""}};
}

} // namespace

// Empty when DeveloperSettings has no entry for the service; Prepare turns that into a ChatError.
std::string DeepSeek::LLMProvider::apiKey() const {
    const auto* settings = DeveloperSettings::Get().Chat(service);
    return settings ? settings->key : std::string();
}

std::string DeepSeek::LLMProvider::apiUrl() const {
    const auto* settings = DeveloperSettings::Get().Chat(service);
    return settings ? settings->url : std::string();
}

std::string DeepSeek::ChatRequest::ToJson() const {
    nlohmann::ordered_json json;
    json["model"] = model;
    json["messages"] = nlohmann::ordered_json::array();
    for (const Message& message : messages)
        json["messages"].push_back(message.ToJson());
    json["stream"] = stream;
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

namespace {

// Reads a streamed piece as the JSON reader hands its events on, building no document: the pieces
// come tens of thousands to an answer. Members read as the document would have them (the last of a
// repeated name wins); a member of another kind than expected reads as empty.
class PieceReader : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit PieceReader(DeepSeek::StreamResponse& piece) : piece_(piece) {}

    bool null() override { return Scalar(std::string(), false, std::nullopt); }
    bool boolean(bool value) override { return Scalar(value ? "true" : "false", false, std::nullopt); }
    bool number_integer(number_integer_t value) override {
        return Scalar(std::to_string(value), false, value);
    }
    // A value above INT64_MAX keeps its text but passes no integer, so as an index it reads as 0.
    bool number_unsigned(number_unsigned_t value) override {
        return Scalar(std::to_string(value), false,
                      value <= std::uint64_t(INT64_MAX) ? std::optional<std::int64_t>(std::int64_t(value))
                                                        : std::nullopt);
    }
    bool number_float(number_float_t, const string_t& text) override {
        return Scalar(text, false, std::nullopt);
    }
    bool string(string_t& value) override { return Scalar(value, true, std::nullopt); }
    bool binary(binary_t&) override { return Scalar(std::string(), false, std::nullopt); }
    bool key(string_t& name) override {
        key_ = name;
        return true;
    }
    bool start_object(std::size_t) override { return Open(true); }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(false); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    // Where the reader stands. Elsewhere covers containers whose contents are ignored; whatever is
    // nested in them is Elsewhere too, so a "content" deep inside an unknown member is not taken
    // for the answer's text.
    enum class Place { Top, Choices, Choice, Delta, Elsewhere };
    struct Level {
        Place place;
        std::string key;
    };

    // Valid only at Choice and Delta, which are entered after an entry has been appended to
    // choices.
    DeepSeek::StreamResponse::Choice& LastChoice() { return piece_.choices->back(); }

    // A value of the member named `key_` in the innermost object, or an element of an array.
    void Member(Place place, const std::string& text, std::optional<std::int64_t> integer) {
        if (place == Place::Top) {
            if (key_ == "id")
                piece_.id = text;
            else if (key_ == "model")
                piece_.model = text;
            else if (key_ == "created")
                piece_.created = text;
        } else if (place == Place::Choice) {
            // An index that is no integer, or does not fit an int, becomes 0. A delta that is a
            // plain value such as null empties what an earlier delta of the same choice set.
            if (key_ == "finish_reason")
                LastChoice().finish_reason = text;
            else if (key_ == "index")
                LastChoice().index =
                    integer && *integer >= INT_MIN && *integer <= INT_MAX ? int(*integer) : 0;
            else if (key_ == "delta")
                LastChoice().delta = {};
        } else if (place == Place::Delta) {
            if (key_ == "role")
                LastChoice().delta.role = text;
            else if (key_ == "content")
                LastChoice().delta.content = text;
        }
    }

    bool Scalar(const std::string& text, bool, std::optional<std::int64_t> integer) {
        // A lone value such as 42 has no enclosing object and is refused.
        if (levels_.empty())
            return false;
        const Place place = levels_.back().place;
        if (place == Place::Choices) {
            piece_.choices->emplace_back();
            return true;
        }
        if (place == Place::Top && key_ == "choices") {
            // A plain value in place of the array means no choices, also when an earlier member of
            // the same name had some.
            piece_.choices.reset();
            return true;
        }
        Member(place, text, integer);
        return true;
    }

    // For {"choices":[{"delta":{"content":"Hi"}}]} the calls push Top, Choices, Choice and Delta
    // in turn. The array makes choices present but empty, its object appends an entry, and the
    // string then reaches Member at Delta under the key "content". Four calls of Close pop the
    // levels again.
    bool Open(bool object) {
        if (levels_.empty()) {
            if (!object)
                return false;
            levels_.push_back({Place::Top, {}});
            return true;
        }
        const Place parent = levels_.back().place;
        // The key is kept with the parent because the members of the new level overwrite key_;
        // Close puts it back.
        levels_.back().key = key_;
        Place place = Place::Elsewhere;
        if (parent == Place::Top && key_ == "choices") {
            if (object)
                piece_.choices.reset();
            else
                piece_.choices.emplace();
            place = object ? Place::Elsewhere : Place::Choices;
        } else if (parent == Place::Choices) {
            piece_.choices->emplace_back();
            place = object ? Place::Choice : Place::Elsewhere;
        } else if (parent == Place::Choice && key_ == "delta") {
            LastChoice().delta = {};
            place = object ? Place::Delta : Place::Elsewhere;
        } else {
            // A member that should hold text or a number holds an object or an array instead.
            Member(parent, std::string(), std::nullopt);
        }
        levels_.push_back({place, {}});
        key_.clear();
        return true;
    }

    bool Close() {
        levels_.pop_back();
        if (!levels_.empty())
            key_ = levels_.back().key;
        return true;
    }

    DeepSeek::StreamResponse& piece_;
    std::vector<Level> levels_;
    std::string key_;
};

} // namespace

DeepSeek::StreamResponse DeepSeek::StreamResponse::Parse(std::string_view text) {
    StreamResponse piece;
    PieceReader reader(piece);
    // False comes from malformed JSON as well as from PieceReader refusing a top level that is no
    // object.
    if (!nlohmann::json::sax_parse(text.begin(), text.end(), &reader))
        throw std::runtime_error("a piece of the answer is not a JSON object");
    return piece;
}

const std::vector<std::pair<std::string, DeepSeek::LLMProvider>>& DeepSeek::providers() {
    using Kind = LLMProvider::Kind;
    // The first text is the name a user selects; then come the kind, the model sent to the service
    // and the DeveloperSettings entry. "deepseek-v3" thus sends the model "deepseek-chat" with the
    // "deepseek" settings.
    static const std::vector<std::pair<std::string, LLMProvider>> table = {
        {"deepseek/deepseek-chat-v3-0324",
         {Kind::OpenRouter, "deepseek/deepseek-chat-v3-0324", "openrouter"}},
        {"thudm/glm-4-32b", {Kind::OpenRouter, "thudm/glm-4-32b", "openrouter"}},
        {"mistralai/devstral-small", {Kind::OpenRouter, "mistralai/devstral-small", "openrouter"}},
        {"google/gemini-2.0-flash-001", {Kind::OpenRouter, "google/gemini-2.0-flash-001", "openrouter"}},
        {"deepseek-v3", {Kind::DeepSeek, "deepseek-chat", "deepseek"}},
        {"deepseek-r1", {Kind::DeepSeek, "deepseek-reasoner", "deepseek"}},
        {"deepseek-silicon-flow", {Kind::Plain, "deepseek-ai/DeepSeek-V3", "siliconflow"}},
        {"qwen-max-latest", {Kind::QWen, "qwen-max-latest", "qwen"}},
    };
    return table;
}

// The pointer leads into the static table, so callers may keep it without owning it; an unknown
// name gives null.
const DeepSeek::LLMProvider* DeepSeek::Find(std::string_view key) {
    for (const auto& [name, provider] : providers())
        if (name == key)
            return &provider;
    return nullptr;
}

bool DeepSeek::isOpenRouter() {
    const LLMProvider* provider = Find(Provider);
    return provider && provider->kind == LLMProvider::Kind::OpenRouter;
}

std::string DeepSeek::StatusName(long status) {
    switch (status) {
    case 400:
        return "BadRequest";
    case 401:
        return "Unauthorized";
    case 402:
        return "PaymentRequired";
    case 403:
        return "Forbidden";
    case 404:
        return "NotFound";
    case 405:
        return "MethodNotAllowed";
    case 408:
        return "RequestTimeout";
    case 413:
        return "RequestEntityTooLarge";
    case 429:
        return "TooManyRequests";
    case 500:
        return "InternalServerError";
    case 501:
        return "NotImplemented";
    case 502:
        return "BadGateway";
    case 503:
        return "ServiceUnavailable";
    case 504:
        return "GatewayTimeout";
    default:
        return std::to_string(status);
    }
}

std::string DeepSeek::Redact(std::string_view text) {
    std::string out(text);
    for (const auto& [name, service] : DeveloperSettings::Get().chat) {
        // An empty key would be found at every position, and the loop would insert its replacement
        // without end.
        if (service.key.empty())
            continue;
        // The search resumes 5 characters on, the length of "[key]", so the replacement itself is
        // not searched.
        for (std::size_t at = out.find(service.key); at != std::string::npos;
             at = out.find(service.key, at + 5))
            out.replace(at, service.key.size(), "[key]");
    }
    std::string redacted;
    redacted.reserve(out.size());
    for (std::size_t at = 0; at < out.size();) {
        if (!IsWordChar(out[at])) {
            redacted += out[at++];
            continue;
        }
        // Takes the longest run of word characters, since HasKeyForm compares whole words: in
        // "Bearer X," the run is X without the comma. This pass also catches words in a key's form
        // that are not in the settings.
        std::size_t end = at;
        while (end < out.size() && IsWordChar(out[end]))
            ++end;
        const std::string_view word(out.data() + at, end - at);
        redacted += HasKeyForm(word) ? std::string_view("[key]") : word;
        at = end;
    }
    return redacted;
}

engine::Task<std::optional<std::string>> DeepSeek::SendChatRequestAsync(std::string systemPrompt,
                                                                        std::string userMessage) {
    return SendChatRequestAsync(TwoMessages(std::move(systemPrompt), std::move(userMessage)));
}

engine::Task<std::optional<std::string>> DeepSeek::SendChatRequestAsync(std::vector<Message> messages) {
    // Read before the wait, so that a provider changed meanwhile does not change how this answer
    // and its errors are handled.
    const bool openRouter = isOpenRouter();
    std::string failure;
    const char* step = "send";
    try {
        Prepared prepared = Prepare(std::move(messages), false, true);
        HttpTransfer transfer = HttpClient::Send(std::move(prepared.request));
        co_await transfer.Done();
        step = "read";
        if (transfer.failure() != HttpFailure::None)
            throw ChatError(TransferError(transfer), step);
        const long status = transfer.status();
        // The kinds of service part here: for OpenRouter the error body is read and logged, for
        // the others the status alone is reported.
        if (!openRouter && !Success(status))
            throw ChatError(StatusFailure(status), step);
        if (Success(status))
            co_return transfer.body();
        const std::string body = Cut(transfer.body(), kMaxLoggedBody);
        LogError("[DeepSeek] Error Response: " + body);
        throw ChatError(fmt::format("API request failed with status {}: {}", StatusName(status), body), step);
    } catch (const ChatError& error) {
        failure = error.what();
        // The step carried by the error replaces the local one, since Prepare fails with
        // "provider" while step still says "send".
        step = error.step;
    } catch (const std::exception& error) {
        failure = error.what();
    }
    if (openRouter)
        LogError("[DeepSeek] Exception during non-streaming request: " + failure + "\nStackTrace: " + step);
    else
        LogError("API request failed: " + failure);
    co_return std::nullopt;
}

engine::Task<void> DeepSeek::SendStreamingChatRequestAsync(std::string systemPrompt, std::string userMessage,
                                                           std::function<void()> onStart,
                                                           std::function<void(const std::string&)> onChunk,
                                                           engine::CancellationToken token) {
    std::exception_ptr failure;
    std::string message;
    const char* step = "send";
    try {
        Prepared prepared =
            Prepare(TwoMessages(std::move(systemPrompt), std::move(userMessage)), true, false);
        const bool openRouter = prepared.openRouter;
        HttpTransfer transfer = HttpClient::Send(std::move(prepared.request));
        std::optional<std::string> line = co_await transfer.Line(token);
        step = "read";
        const long status = transfer.status();
        // Status 0 stands for no answer at all. With a status the failure is left for later: a bad
        // status is reported first, and a good one reaches the check after the loop.
        if (!line && transfer.failure() != HttpFailure::None && status == 0)
            throw ChatError(TransferError(transfer), step);
        if (!Success(status)) {
            if (!openRouter)
                throw ChatError(StatusFailure(status), step);
            std::string body;
            // Reads on to the end but keeps at most kMaxLoggedBody bytes; Cut shortens the last
            // line to the room left.
            while (line) {
                if (body.size() < kMaxLoggedBody)
                    body += Cut(*line + "\n", kMaxLoggedBody - body.size());
                line = co_await transfer.Line(token);
            }
            LogError("[DeepSeek] Error Response: " + body);
            throw ChatError(fmt::format("API request failed with status {}: {}", StatusName(status), body),
                            step);
        }
        if (onStart)
            onStart();
        while (line) {
            token.ThrowIfCancellationRequested();
            const std::string& text = *line;
            // Blank lines, the closing "[DONE]" mark and lines without the "data: " prefix are
            // skipped. The mark does not end the loop; the end of the transfer does.
            if (!text.empty() && text != "data: [DONE]" && text.rfind("data: ", 0) == 0) {
                step = "parse";
                // Bytes that are not UTF-8 are replaced before the JSON reader, which refuses them.
                const StreamResponse piece =
                    StreamResponse::Parse(ValidUtf8(std::string_view(text).substr(6)));
                if (piece.choices && !piece.choices->empty()) {
                    const std::string& content = piece.choices->front().delta.content;
                    if (!content.empty() && onChunk)
                        onChunk(content);
                    // The pause takes no token, so a cancel during it is left to the next read,
                    // which gets the token, or to the check at the top of the loop.
                    co_await engine::Delay(50);
                }
                step = "read";
            }
            line = co_await transfer.Line(token);
        }
        // The lines also end when the transfer breaks off, so a truncated answer is told from a
        // complete one here, after its pieces were handed on.
        if (transfer.failure() != HttpFailure::None)
            throw ChatError(TransferError(transfer), step);
    } catch (const engine::OperationCanceled&) {
        // This handler stands before the general one, so a cancel passes to the caller without
        // being logged as an error.
        throw;
    } catch (const std::exception& error) {
        failure = std::current_exception();
        message = error.what();
    }
    if (failure) {
        LogError("[DeepSeek] Exception during request: " + message + "\nStackTrace: " + step);
        std::rethrow_exception(failure);
    }
}

engine::Task<bool> DeepSeek::SendChatRequestAnimated(std::string systemPrompt, std::string userMessage,
                                                     std::function<void(const std::string&, bool)> onProgress,
                                                     engine::CancellationToken token) {
    auto animation = std::make_shared<engine::CancellationTokenSource>();
    // Dots and answer pieces both arrive with false; the receiver tells them apart by the empty
    // call with true that onStart makes in between.
    std::function<void(const std::string&)> dots = [onProgress](const std::string& text) {
        onProgress(text, false);
    };
    ShowLoadingAnimation(animation->Token(), dots).Forget();
    std::function<void()> onStart = [animation, onProgress] {
        // The animation is cancelled before the signal, since a dot sent after it would count as
        // part of the answer.
        animation->Cancel();
        onProgress("", true);
    };
    std::function<void(const std::string&)> onChunk = [onProgress](const std::string& piece) {
        onProgress(piece, false);
    };
    bool done = false;
    try {
        engine::Task<void> request = SendStreamingChatRequestAsync(
            std::move(systemPrompt), std::move(userMessage), onStart, onChunk, token);
        co_await request;
        done = true;
    } catch (const engine::OperationCanceled&) {
        onProgress("\n\n请求已取消", true);
    } catch (const std::exception& error) {
        LogError(std::string("Streaming request failed: ") + error.what());
        onProgress("网络不太行啊💦", true);
    }
    // After a failure onStart may not have run, so the animation is stopped here too; after a
    // success this is the second Cancel.
    animation->Cancel();
    animation->Dispose();
    co_return done;
}

engine::Task<void> DeepSeek::ShowLoadingAnimation(engine::CancellationToken token,
                                                  std::function<void(const std::string&)> onResult) {
    while (!token.IsCancellationRequested()) {
        // The wait comes before the dot, so the first dot does not appear at once. The token is
        // tested by the loop and handed to the wait as well.
        co_await engine::Delay(250, false, engine::Timing::Update, token);
        onResult(".");
    }
}
