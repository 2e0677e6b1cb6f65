/*
 * Registers the console's chat commands and carries one chat request at a time from the typed text
 * to the stored answer. The commands and the coroutines share one ChatState. Chat marks it busy,
 * lets DeepSeek report progress into a Progress object and a console row, and at the end stores
 * the answer in the history and in lastAnswer. chat_run scans lastAnswer again with
 * Vesky::FindTags, so its numbers are those Chat listed when the answer ended.
 */
#include "devtools/chat/ChatConsole.h"

#include "devtools/Vesky.h"
#include "devtools/chat/DeepSeek.h"
#include "devtools/chat/MessagesObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/StaticReset.h"
#include "engine/services/ConsoleCommands.h"
#include "engine/services/LogConsole.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// cancel is set just while a request runs, so chat_cancel does nothing at other times. Apart from
// a reset, lastAnswer changes only when a request succeeds, so after a failure chat_run still
// refers to the answer before.
struct ChatState {
    std::optional<MessagesObject> history;
    bool chatting = false;
    std::shared_ptr<engine::CancellationTokenSource> cancel;
    std::string lastAnswer;
};

ChatState& State() {
    static ChatState state;
    return state;
}

const bool kReset = engine::StaticReset::Register([] { State() = ChatState(); });

// Loads the history on first use, and again after a reset has emptied the optional.
MessagesObject& History() {
    ChatState& state = State();
    if (!state.history)
        state.history = MessagesObject::Load();
    return *state.history;
}

// What the answer's row shows and what the answer is, as the progress comes in.
struct Progress {
    uint64_t row = 0;
    std::string shown;
    std::string answer;
    // Separates the two uses of a piece without signal: before the service answered it is an
    // animation dot, afterwards a part of the answer.
    bool started = false;
    int pieces = 0;
};

engine::Task<void> Chat(std::string text) {
    ChatState& state = State();
    MessagesObject& history = History();
    history.AddUserMessage(text);
    const std::string systemPrompt =
        history.messages.empty() ? std::string() : history.messages.front().content;
    // The local pointer keeps the source alive after state.cancel is dropped below, since the
    // failure branch still asks it whether the request was cancelled.
    auto cancel = std::make_shared<engine::CancellationTokenSource>();
    state.cancel = cancel;
    state.chatting = true;
    engine::PlayTrace::Write("chat", "start " + engine::PlayTrace::Quote(DeepSeek::Provider));
    auto progress = std::make_shared<Progress>();
    progress->row = engine::LogConsole::Buffer().AddRow("");
    std::function<void(const std::string&, bool)> onProgress = [progress](const std::string& piece,
                                                                          bool signal) {
        if (signal && piece.empty()) {
            // The service answered: the dots give way to the answer.
            progress->started = true;
            progress->shown.clear();
        } else if (!signal && progress->started) {
            const std::string safe = DeepSeek::Redact(piece);
            progress->answer += safe;
            progress->shown += safe;
            ++progress->pieces;
            engine::PlayTrace::Write("chat", "piece " + engine::PlayTrace::Quote(safe));
        } else {
            // Dots come here, and so do the closing texts for a cancel or a failure, which arrive
            // with signal set but are not empty. They change the row but not the answer.
            progress->shown += piece;
        }
        engine::LogConsole::Buffer().SetRow(progress->row, progress->shown);
    };
    engine::Task<bool> request =
        DeepSeek::SendChatRequestAnimated(systemPrompt, text, onProgress, cancel->Token());
    const bool answered = co_await request;
    // Released before the outcome is looked at, so a new chat can start after a failure as well.
    state.chatting = false;
    state.cancel.reset();
    if (!answered) {
        engine::PlayTrace::Write("chat", cancel->IsCancellationRequested() ? "cancelled" : "failed");
        co_return;
    }
    history.AddAssistantMessage(progress->answer);
    state.lastAnswer = progress->answer;
    const std::vector<Vesky::Tag> tags = Vesky::FindTags(state.lastAnswer);
    for (std::size_t i = 0; i < tags.size(); ++i)
        engine::Log::Info("Tagged command {}: {}", i + 1, tags[i].command);
    engine::PlayTrace::Write("chat", "done " + std::to_string(progress->pieces));
}

// The parameters are values because the coroutine can outlive the caller's strings across its
// co_await.
engine::Task<void> RunTagged(std::string command, std::string line) {
    engine::Task<std::optional<std::string>> run = Vesky::RunCommand(std::move(command), std::move(line));
    const std::optional<std::string> text = co_await run;
    if (text)
        engine::Log::Info("{}", *text);
}

} // namespace

bool ChatConsole::IsChatting() {
    return State().chatting;
}

void ChatConsole::RegisterCommands(engine::ConsoleCommands& commands) {
    using engine::ConsoleArgs;
    using engine::ConsoleParam;
    commands.Register("chat", "send a chat message", {ConsoleParam::String}, [](const ConsoleArgs& args) {
        if (State().chatting) {
            engine::Log::Warning("A chat request is already running");
            return;
        }
        Chat(args.String(0)).Forget();
    });
    commands.Register("chat_cancel", "cancel the chat request", {}, [](const ConsoleArgs&) {
        if (State().cancel)
            State().cancel->Cancel();
    });
    commands.Register("chat_provider", "set chat provider", {}, [](const ConsoleArgs&) {
        for (const auto& [key, provider] : DeepSeek::providers())
            engine::Log::Info("{} {}", key == DeepSeek::Provider ? "*" : " ", key);
    });
    commands.Register("chat_provider", "set chat provider", {ConsoleParam::String},
                      [](const ConsoleArgs& args) {
                          const std::string& key = args.String(0);
                          if (!DeepSeek::Find(key)) {
                              engine::Log::Warning("There is no chat provider \"{}\"; the provider stays {}",
                                                   key, DeepSeek::Provider);
                              return;
                          }
                          DeepSeek::Provider = key;
                          engine::Log::Info("Chat provider: {}", key);
                      });
    commands.Register("chat_clear", "clear chat history", {}, [](const ConsoleArgs&) {
        History().ClearMessages();
        engine::Log::Info("Chat history cleared");
    });
    commands.Register(
        "chat_run", "run a tagged command of the last answer", {ConsoleParam::Int},
        [](const ConsoleArgs& args) {
            const std::string& answer = State().lastAnswer;
            const std::vector<Vesky::Tag> tags = Vesky::FindTags(answer);
            const int number = args.Int(0);
            // Numbers start at 1, as in Chat's list. With 0 the index below would wrap around, so
            // it is refused along with numbers past the end.
            if (number < 1 || std::size_t(number) > tags.size()) {
                engine::Log::Warning("The last answer has no tagged command {}", number);
                return;
            }
            const Vesky::Tag& tag = tags[std::size_t(number - 1)];
            // RunCommand gets the whole line of the tag: for a pair around "git" followed by "
            // status --short", it strips the pair and runs git with the rest.
            RunTagged(tag.command, answer.substr(tag.lineBegin, tag.lineEnd - tag.lineBegin)).Forget();
        });
}
