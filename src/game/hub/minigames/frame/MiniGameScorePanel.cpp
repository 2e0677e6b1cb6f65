/*
 * Drives the end panel as a coroutine launched from Start. Show waits one frame, launches the
 * slide and, without waiting for it to finish, sets up the rows, the selection and the labels,
 * then marks the panel as shown and writes the trace. The scores are read once at that point, so a
 * later change does not reach the labels. Restart and exit share one guard, LoadUnderWay, tested
 * before either asks for a load.
 */
#include "game/hub/minigames/frame/MiniGameScorePanel.h"

#include "Drumel.Common/GameLauncher.h"
#include "Drumel.Common/LoadingManager.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Transform.h"
#include "engine/text/Localization.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hub/minigames/frame/MiniGameScoreManager.h"
#include "game/ui/settings/rows/ISettingEntry.h"
#include "tween/TweenExt.h"

#include <fmt/format.h>

#include <algorithm>

// The round's score is capped at the best: 12 against a best of 10 is written as 10 and 10.
// fmt::runtime skips the compile-time format check, so the four arguments must be kept in step
// with {0} to {3} by hand.
std::string MiniGameScorePanel::ScoreText(int score, int bestScore) {
    return fmt::format(fmt::runtime(SCORE_FORMAT), engine::Localization::TranslateOrTerm(I2_CURRENT_SCORE),
                       std::min(score, bestScore), engine::Localization::TranslateOrTerm(I2_HIGH_SCORE),
                       bestScore);
}

bool MiniGameScorePanel::LoadUnderWay() {
    return GameLauncher::InLoadingState || LoadingManager::LoadingScreenRequested;
}

void MiniGameScorePanel::Start() {
    GameUtil::Run(Show());
}

engine::Task<void> MiniGameScorePanel::Show() {
    co_await GameUtil::WaitForNextFrame(this);
    engine::ui::RectTransform* panel = panelTF.Get();
    if (panel && hideAnchor && showAnchor) {
        const engine::Vector2 from = hideAnchor.Get()->anchoredPosition;
        // Placed at the start by hand, so the panel does not sit at its old position until the
        // tween's first update.
        panel->anchoredPosition = from;
        engine::Ref<engine::ui::RectTransform> target(panel);
        TweenExt::setTweenId(TweenExt::Tween(this, from, showAnchor.Get()->anchoredPosition)
                                 .SetTime(kShowTime)
                                 .SetEase(engine::Easing::OutCubic)
                                 .SetOnUpdateVector2([target](engine::Vector2 at) {
                                     if (engine::ui::RectTransform* rect = target.Get())
                                         rect->anchoredPosition = at;
                                 }),
                             showTween_);
    }
    // Rows inactive at this moment are skipped, and Show does not come back to them.
    for (engine::Component* component : GetComponentsInChildren<engine::Component>())
        if (auto* row = dynamic_cast<ISettingEntry*>(component); row && row->isActiveAndEnabled())
            row->OnInit(false, nullptr);
    if (engine::GameObject* first = firstSelectGo.Get())
        engine::ui::EventSystem::Get().SetSelectedGameObject(first);
    // Without a manager both numbers are written as 0.
    const MiniGameScoreManager* manager = scoreManager.Get();
    const int score = manager ? manager->Score() : 0;
    const int best = manager ? manager->BestScore() : 0;
    if (engine::ui::Text* label = scoreLabel.Get())
        label->text = ScoreText(score, best);
    if (engine::ui::Text* label = restartLabel.Get())
        label->text = engine::Localization::TranslateOrTerm(I2_RESTART);
    if (engine::ui::Text* label = exitLabel.Get())
        label->text = engine::Localization::TranslateOrTerm(I2_EXIT);
    shown_ = true;
    // Capped the same way as in ScoreText, so the trace agrees with the label.
    engine::PlayTrace::Write("menu", fmt::format("score {} {}", std::min(score, best), best));
}

void MiniGameScorePanel::Restart() {
    if (LoadUnderWay())
        return;
    LoadingManager::ReloadScene();
}

void MiniGameScorePanel::ExitMiniGame() {
    if (LoadUnderWay())
        return;
    GameLauncher::LoadWorldBase();
}
