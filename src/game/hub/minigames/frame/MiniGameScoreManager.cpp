/*
 * Counts a round's points, shows them on a label and keeps the game's best. Point changes go
 * through `SetScore`, which updates the label and the trace; `AddScore` adds the sound and the
 * blink. The best is read once in `Start` and then held in `bestScore_`, and the game-over handler
 * compares against that copy and writes the score file only when it is beaten.
 */
#include "game/hub/minigames/frame/MiniGameScoreManager.h"

#include "Drumel.Common/GameEvent.h"
#include "engine/audio/SoundEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/services/VeskSFXUtil.h"
#include "tween/TweenExt.h"

#include <fmt/format.h>

const engine::ListenerTable& MiniGameScoreManager::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&MiniGameScoreManager::OnMiniGameStart>("OnMiniGameStart", {GameEvent::MiniGameStart}),
        engine::On<&MiniGameScoreManager::OnMiniGameGameOver>("OnMiniGameGameOver",
                                                              {GameEvent::MiniGameGameOver}),
    };
    return table;
}

int MiniGameScoreManager::ReadHighScore(const std::string& miniGameKey) {
    return MiniGameScoreFile::Read(miniGameKey);
}

bool MiniGameScoreManager::SaveHighScore(const std::string& miniGameKey, int value) {
    return MiniGameScoreFile::Write(miniGameKey, value);
}

void MiniGameScoreManager::WriteTrace(std::string_view text) const {
    engine::PlayTrace::Write("minigame", fmt::format("{} {}", engine::PlayTrace::Quote(miniGameKey), text));
}

void MiniGameScoreManager::Start() {
    bestScore_ = ReadHighScore(miniGameKey);
    HideScore();
    score_ = 0;
    UpdateScore(0);
    // The tick of every point: ready before the first point, which comes in a frame of play.
    engine::audio::SoundEngine::Get().Prepare(tickSFX, gameObject());
}

// The label is rewritten on every call, the trace only on a real change: clearing a score that is
// already 0 adds no line.
void MiniGameScoreManager::SetScore(int score) {
    const bool changed = score != score_;
    score_ = score;
    UpdateScore(score_);
    // Formatted only for an open trace: a point scored allocates nothing otherwise.
    if (changed && engine::PlayTrace::IsOpen())
        WriteTrace(fmt::format("score {}", score_));
}

void MiniGameScoreManager::AddScore(int score) {
    SetScore(score_ + score);
    VeskSFXUtil::PlaySFX(this, tickSFX);
    BlinkScore();
}

void MiniGameScoreManager::MinusScore() {
    SetScore(score_ - 1);
}

// Only the running score goes back to 0; `bestScore_` stays.
void MiniGameScoreManager::ClearScore() {
    SetScore(0);
}

void MiniGameScoreManager::ShowScore() {
    if (engine::ui::Text* label = scoreLabel.Get())
        label->gameObject()->SetActive(true);
}

void MiniGameScoreManager::HideScore() {
    if (engine::ui::Text* label = scoreLabel.Get())
        label->gameObject()->SetActive(false);
}

void MiniGameScoreManager::UpdateScore(int score) {
    if (engine::ui::Text* label = scoreLabel.Get())
        label->text = std::to_string(score);
}

void MiniGameScoreManager::BlinkScore() {
    engine::ui::Text* label = scoreLabel.Get();
    if (!label)
        return;
    // Cancelled before the scale is set, or a blink still running would go on writing its own
    // scale over the jump. The new tween's id is kept in `blinkTween` for the next call to cancel.
    blinkTween.Cancel();
    engine::Transform* transform = label->transform();
    transform->SetLocalScale(engine::Vector3(scoreBlinkScale, scoreBlinkScale, scoreBlinkScale));
    TweenExt::setTweenId(TweenExt::TweenScale(transform, engine::Vector3::one(), kBlinkTime), blinkTween);
}

void MiniGameScoreManager::OnMiniGameStart() {
    ShowScore();
    WriteTrace("start");
}

void MiniGameScoreManager::OnMiniGameGameOver() {
    HideScore();
    // With a best of 10, a round of 10 writes nothing and a round of 11 is saved. A repeated game
    // over with the same score does not save again, since `bestScore_` has already caught up. It
    // is raised whether or not the write reaches the disk.
    if (score_ > bestScore_) {
        bestScore_ = score_;
        SaveHighScore(miniGameKey, score_);
    }
    // Written after the comparison, so the line shows the new best: 12 points against a best of 10
    // give "over 12 best 12".
    WriteTrace(fmt::format("over {} best {}", score_, bestScore_));
}
