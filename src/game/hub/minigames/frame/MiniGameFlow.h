#pragma once
// What every mini-game's flow shares: the round's states and the frame's steps around the game's own.
// A round is waiting (title shown) → running (`MiniGameStart`) → over (the first `MiniGameGameOver`,
// or each one where the game takes them all) → panel (shown after the game's delay) → the scene
// reloaded (Restart, the pause menu's restart) or the hub loaded (Exit).
//
// The steps, each once per scene start:
//   1. first frame: accessibility slow motion off and its input toggle disallowed (announced with
//      `SlowMotionToggle`); the game's start-check mode set when it has one; one frame's wait;
//   2. `Prepare` (the game builds what it needs), then the characters leave and enter play once, here
//      (the scene's container flow leaves them alone), `SetMusic`, the game's control set;
//   3. `MiniGameStart` → `OnRoundStart`;
//   4. `MiniGameGameOver` → the pause menu stops reading input, `OnRoundOver`, the panel after the
//      delay;
//   5. `ResetEntireLevel` → a reload, unless a scene load is under way (the level flow guards too).
// A game's flow sets its `rules` in its constructor and overrides the hooks it needs; a game that
// listens to more events lists them after `FrameListeners()` in its own table.

#include "engine/async/Task.h"
#include "engine/events/EventListener.h"

#include <optional>

class MiniGameScoreManager;
class MiniGameScorePanel;
class ZuriPlayerManager;
enum class TouchControllerScheme : int;

class MiniGameFlow : public engine::EventListener {
public:
    enum class RoundState { Waiting, Running, Over, Panel };

    struct Rules {
        // The start check's mode this game sets; none leaves the last game's value.
        std::optional<bool> useDirectionalJump;
        // The control set sent once the characters are in play; none keeps the one entering play sets.
        std::optional<TouchControllerScheme> controlScheme;
        // Seconds from the round's end to the panel.
        float panelDelay = 0.5f;
        // Whether only the first `MiniGameGameOver` ends the round (the others are ignored).
        bool gameOverOnce = true;
        // Whether the pause menu's restart reloads the scene from this flow.
        bool resetReloads = true;
    };

    Rules rules;
    engine::Ref<ZuriPlayerManager> playerManager;
    engine::Ref<MiniGameScorePanel> scorePanel;
    engine::Ref<MiniGameScoreManager> scoreManager;

    RoundState roundState() const { return state_; }
    bool isGameStarted() const { return state_ != RoundState::Waiting; }
    bool isGameOvered() const { return state_ == RoundState::Over || state_ == RoundState::Panel; }
    // Whether the common steps 1 and 2 are done (the characters stand in play).
    bool isReady() const { return ready_; }

    // Starts the round from the game's own rule (a first press the start check does not read): sends
    // `MiniGameStart` while the round waits; nothing otherwise.
    void StartRound();
    // Ends the round by the game's own rule: sends `MiniGameGameOver` while the round runs.
    void EndRound();

    void Start() override;
    void OnDestroy() override;

    void OnMiniGameStart();
    void OnMiniGameGameOver();
    void OnResetEntireLevel();

protected:
    // The frame's handlers, for a game's own table to begin with.
    static const engine::ListenerTable& FrameListeners();
    // The frame's handlers followed by the game's.
    static engine::ListenerTable WithFrame(std::initializer_list<engine::Listen> own);
    const engine::ListenerTable& Listeners() const override;

    // Step 2, before the characters enter play: the game's first obstacles, models and the like.
    virtual engine::Task<void> Prepare();
    virtual void SetMusic() {}
    // After step 2.
    virtual void OnReady() {}
    virtual void OnRoundStart() {}
    // The game's effects at the end of the round, before the panel's delay starts.
    virtual void OnRoundOver() {}

private:
    engine::Task<void> StartUp();
    engine::Task<void> ShowPanelLater();

    RoundState state_ = RoundState::Waiting;
    bool ready_ = false;
    bool inputTakenOff_ = false;
};
