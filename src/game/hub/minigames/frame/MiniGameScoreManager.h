#pragma once
// The round's score and the game's best: counts the points on its label (hidden before and after a
// round), blinks the label and ticks on each point, and at the round's end keeps a score that beats
// the best (strictly) as the new best, written to the score file at once. Writes the round to the
// trace: `minigame "KEY" start`, `score N` on each change, `over N best M` after its end handler.

#include "engine/events/EventListener.h"
#include "game/hub/minigames/frame/MiniGameScoreFile.h"
#include "tween/TweenID.h"

#include <string>
#include <string_view>

namespace engine::ui {
class Text;
}

class MiniGameScoreManager : public engine::EventListener {
public:
    static constexpr const char* FILE_PATH = MiniGameScoreFile::FILE_PATH;
    static constexpr const char* HIGH_SCORE_KEY_FORMAT = MiniGameScoreFile::HIGH_SCORE_KEY_FORMAT;
    static constexpr float kBlinkTime = 0.2f;

    engine::Ref<engine::ui::Text> scoreLabel;
    std::string tickSFX = "Play_sfx_dialog_tick";
    float scoreBlinkScale = 1;
    std::string miniGameKey;
    TweenID blinkTween;

    int Score() const { return score_; }
    int BestScore() const { return bestScore_; }

    void AddScore(int score);
    // Without sound or blink.
    void MinusScore();
    void ClearScore();
    void ShowScore();
    void HideScore();
    void UpdateScore(int score);
    // The label jumps to `scoreBlinkScale` and goes back to 1 in 0.2 s; a new blink replaces a running one.
    void BlinkScore();

    // A trace line of this game: `minigame "KEY" TEXT` (a game's own kinds, "obstacles N" and the like).
    void WriteTrace(std::string_view text) const;

    static int ReadHighScore(const std::string& miniGameKey);
    // True when the file on disk holds the value.
    static bool SaveHighScore(const std::string& miniGameKey, int value);

    void Start() override;

    void OnMiniGameStart();
    void OnMiniGameGameOver();

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    void SetScore(int score);

    int score_ = 0;
    int bestScore_ = 0;
};
