#pragma once
// Starts a level scene, in whole frames from the frame its components start: the tile theme from the
// level's key (frame 0); the players placed and entered into play, the restart allowed, the rooms
// started and the "Visual" roots hidden when the player asks (frame 1); then the level announced as
// ready, the music and the play-test record (frame 2), so the announcement never shares a frame with
// the placing of the players.

#include "engine/async/Task.h"
#include "engine/events/EventListener.h"

#include <functional>
#include <string>

class LevelContainerFlow : public engine::EventListener {
public:
    static constexpr const char* VISUAL = "Visual";
    static constexpr const char* LEVELKEY_FORMAT = "{0}_{1}";

    // The key of the running level scene; kept until another flow sets it.
    static std::string LevelKey;

    // The scene's player registry: both player units back to edit, then into play (at once with
    // `forceDirectSpawn`). Unset while the scene has no registry: the players are left as they are.
    struct Players {
        std::function<void()> ExitPlayMode;
        std::function<void(bool forceDirectSpawn)> EnterPlayMode;
    };
    Players playerManager;
    // The scene's room manager start; unset when the scene has none.
    std::function<void()> cameraBoundsManager;
    // Named in the error of a scene that asks for rooms and has no room manager.
    std::string sceneName;

    // Whether the start puts the players into play; a mini-game's flow does that itself, once.
    bool entersPlayers = true;
    bool playBGM = true;
    bool stopBGM = false;
    bool playTestRecord = true;
    bool forceDirectSpawn = false;
    bool useCameraBoundsOnAwake = true;
    std::string levelKey;
    std::string extraLevelKey;

    void BuildLevelKey(const std::string& mapKey, const std::string& levelName);
    // Only the listener registration of the wake step.
    void ListenerAwake() {}

    void Awake() override;
    void Start() override;

protected:
    const engine::ListenerTable& Listeners() const override;
    virtual engine::Task<void> StartUp();
    void ThemeStep();
    void PlayersStep();
    void ReadyStep();
};
