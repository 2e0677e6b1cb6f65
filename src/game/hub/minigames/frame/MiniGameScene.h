#pragma once
// How a mini-game becomes a level scene: its flow is a `components` entry of the scene's
// "scene.json", registered here by type with the reader of its fields and its builder. The reader
// runs when the scene table scans the scene (a refused field leaves the scene out, one error naming
// file and field) and again when the scene is built. Before the game's builder runs, the frame puts
// its parts into the scene (score label, title, score panel, the start check where the game has one,
// the touch handler); after it, the game's flow is tied to them, the level flow stops respawning the
// players on a kill (a death ends the round) and the container flow leaves entering play to the game.
//
// A game's settings struct holds the frame's own fields as `frame` (read with `FrameSettings::Read`).

#include "game/flow/level/LevelScene.h"
#include "game/hub/minigames/frame/MiniGameFields.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class MiniGameCheckStart;
class MiniGameFlow;
class MiniGameScoreManager;
class MiniGameScorePanel;
class MiniGameTitleLabel;
class MiniGameTouchHandler;

namespace MiniGameScene {

// The title's term of a game without a "title" field.
inline constexpr const char* kTitleTermFormat = "instructions/mini games title {}";

// The frame's fields of every game's entry.
struct FrameSettings {
    // The game's key in the score file.
    std::string miniGameKey;
    // The title's localisation term; by default "instructions/mini games title <miniGameKey>".
    std::string title;
    float scoreBlinkScale = 1.3f;
    std::string tickSFX = "Play_sfx_dialog_tick";

    // "miniGameKey" (required, a non-empty name), "title", "scoreBlinkScale", "tickSFX".
    static FrameSettings Read(const MiniGameFields& fields);
};

// What the frame put into the scene.
struct Frame {
    // A root object of the level scene for the game's own objects.
    engine::Ref<engine::GameObject> root;
    engine::Ref<MiniGameScoreManager> scoreManager;
    engine::Ref<MiniGameScorePanel> scorePanel;
    engine::Ref<MiniGameTitleLabel> titleLabel;
    // None where the game starts its rounds itself.
    engine::Ref<MiniGameCheckStart> checkStart;
    engine::Ref<MiniGameTouchHandler> touchHandler;
    engine::Ref<ZuriPlayerManager> playerManager;
};

// Builds the frame's parts into the level scene being built.
Frame BuildFrame(LevelScene::Context& context, const FrameSettings& settings, bool withCheckStart);
// Ties the flow to the frame and the level scene (see the header's first lines).
void Attach(MiniGameFlow& flow, const Frame& frame, LevelScene::Context& context);

// "FIELD: reason" of the first refused field, none when every field reads.
template <class Settings>
std::optional<std::string> Check(Settings (*read)(const MiniGameFields&), const engine::save::Json& fields) {
    try {
        (void)read(MiniGameFields(fields));
        return std::nullopt;
    } catch (const MiniGameFields::Refusal& refusal) {
        return refusal.field + ": " + refusal.what();
    }
}

// The game flows' component types registered so far, in registration order.
const std::vector<std::string>& Types();
void RememberType(const std::string& type);

// Registers a game's flow component. `withCheckStart`: the round starts at the start check's press.
template <class Settings>
void Register(std::string type, bool withCheckStart, Settings (*read)(const MiniGameFields&),
              std::function<MiniGameFlow*(LevelScene::Context&, const Settings&, const Frame&)> build) {
    RememberType(type);
    LevelScene::RegisterComponent(
        type,
        [type, withCheckStart, read, build](LevelScene::Context& context, const engine::save::Json& fields) {
            const Settings settings = read(MiniGameFields(fields));
            const Frame frame = BuildFrame(context, settings.frame, withCheckStart);
            if (MiniGameFlow* flow = build(context, settings, frame))
                Attach(*flow, frame, context);
        },
        [read](const engine::save::Json& fields) { return Check(read, fields); });
}

// Registers the frame's templates; the games' registrations follow (MiniGames::Register).
void RegisterFrame();

} // namespace MiniGameScene
