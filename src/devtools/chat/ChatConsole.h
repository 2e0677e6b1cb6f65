#pragma once
// The chat client's front end in the developer console: chat, chat_cancel, chat_provider, chat_clear
// and chat_run. The answer grows in one console row (dots until the service answers, then the
// pieces); its tagged commands are listed and run only on chat_run.

namespace engine {
class ConsoleCommands;
}

class ChatConsole {
public:
    ChatConsole() = delete;

    static void RegisterCommands(engine::ConsoleCommands& commands);
    static bool IsChatting();
};
