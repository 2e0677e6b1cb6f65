#pragma once
// One fuzz input for the mini-games' scene data, shared by the libFuzzer target and the test that
// replays its corpus: the bytes are one `components` entry of a "scene.json". An entry whose "type"
// names a registered game goes to that game's reader; any other goes to every game's reader. A reader
// either takes the entry or refuses it with "FIELD: reason" (one line, a field named); nothing else
// may come out of it, and it answers the same twice.

#include "engine/save/SaveValue.h"
#include "game/flow/level/LevelScene.h"
#include "game/hub/minigames/MiniGames.h"
#include "game/hub/minigames/frame/MiniGameScene.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zurifuzz {

struct MiniGameSettingsOutcome {
    // Per reader asked: the refusal, none when it took the entry.
    std::vector<std::pair<std::string, std::optional<std::string>>> answers;
    std::optional<std::string> fault;
};

inline MiniGameSettingsOutcome FuzzMiniGameSettingsInput(const uint8_t* data, size_t size) {
    static const bool registered = [] {
        MiniGames::Register();
        return true;
    }();
    (void)registered;
    MiniGameSettingsOutcome outcome;
    const auto fields = engine::save::Json::parse(std::string_view(reinterpret_cast<const char*>(data), size),
                                                  nullptr, false);
    if (fields.is_discarded())
        return outcome;
    std::vector<std::string> readers;
    const auto& types = MiniGameScene::Types();
    if (fields.is_object() && fields.contains("type") && fields["type"].is_string() &&
        std::find(types.begin(), types.end(), fields["type"].get<std::string>()) != types.end())
        readers.push_back(fields["type"].get<std::string>());
    else
        readers = types;
    for (const std::string& type : readers) {
        try {
            const std::optional<std::string> first = LevelScene::CheckComponent(type, fields);
            const std::optional<std::string> second = LevelScene::CheckComponent(type, fields);
            if (first != second)
                outcome.fault = type + ": two readings differ";
            if (first && (first->find(": ") == std::string::npos || first->rfind(": ", 0) == 0 ||
                          first->find('\n') != std::string::npos))
                outcome.fault = type + ": a refusal without its field: " + *first;
            outcome.answers.emplace_back(type, first);
        } catch (const std::exception& e) {
            outcome.fault = type + ": threw: " + e.what();
        }
    }
    return outcome;
}

} // namespace zurifuzz
