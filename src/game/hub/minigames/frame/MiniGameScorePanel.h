#pragma once
// The end panel of a round: the round's score and the best, a restart and an exit. Its start-up runs
// the first time a flow activates it: one frame later (so that every end handler, the score manager's
// included, has run) it slides from `hideAnchor` to `showAnchor` in 0.4 s, initialises its rows,
// selects `firstSelectGo` and writes its labels; the trace gets `menu score N M` as drawn. Restart
// reloads the scene and Exit loads the hub, each at most once and never while a scene load is under
// way; both answer a click or a tap.

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "tween/TweenID.h"

namespace engine::ui {
class RectTransform;
class Text;
} // namespace engine::ui
class MiniGameScoreManager;

class MiniGameScorePanel : public engine::Behaviour {
public:
    static constexpr const char* SCORE_FORMAT = "{0} {1} \n{2} {3}";
    static constexpr const char* I2_CURRENT_SCORE = "instructions/mini games current score";
    static constexpr const char* I2_HIGH_SCORE = "instructions/mini games high score";
    static constexpr const char* I2_RESTART = "instructions/mini games restart";
    static constexpr const char* I2_EXIT = "instructions/mini games exit";
    static constexpr float kShowTime = 0.4f;

    engine::Ref<engine::GameObject> firstSelectGo;
    // The panel and its two places, in the canvas's layout (anchored positions).
    engine::Ref<engine::ui::RectTransform> panelTF;
    engine::Ref<engine::ui::RectTransform> hideAnchor;
    engine::Ref<engine::ui::RectTransform> showAnchor;
    engine::Ref<MiniGameScoreManager> scoreManager;
    engine::Ref<engine::ui::Text> scoreLabel;
    engine::Ref<engine::ui::Text> restartLabel;
    engine::Ref<engine::ui::Text> exitLabel;

    // The score text as the panel writes it.
    static std::string ScoreText(int score, int bestScore);
    // A scene load asked for or under way: a second one would replace the first one's target.
    static bool LoadUnderWay();

    void Restart();
    void ExitMiniGame();
    bool shown() const { return shown_; }

    void Start() override;

private:
    engine::Task<void> Show();

    TweenID showTween_;
    bool shown_ = false;
};
