/*
 * Builds the grid of fire cells and plays patterns on it by matching mask entries to cells by
 * index. GeneratePattern fills patternVisualList, which PlayPattern reads; GetPatternsByRoot fills
 * patternList, which PlayPatternList steps through with a timed wait after each pattern. Cells run
 * their own tasks once lit, so the list only times the starts, and ResetPatterns has to stop both
 * the cells and the list.
 */
#include "game/bosses/stove/BossStoveFirePatternControl.h"

#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/bosses/stove/BossStoveFirePattern.h"
#include "game/bosses/stove/BossStoveFirePatternVisual.h"

#include <algorithm>
#include <functional>

void BossStoveFirePatternControl::GeneratePattern() {
    // Cleared before the checks, so a missing root or template leaves an empty grid on which
    // PlayPattern lights nothing.
    patternVisualList.clear();
    engine::Transform* root = patternRoot.Get();
    if (!root || !patternVisualPrefab)
        return;
    GameUtil::DestroyAllChildren(root);
    // Columns form the outer loop, which fixes the index as c * patternRows + r. With 5 rows,
    // entry 12 is column 2, row 2, placed at (15.6, -10.8) for the default spacing.
    for (int c = 0; c < patternColumns; ++c)
        for (int r = 0; r < patternRows; ++r) {
            engine::GameObject* cell = engine::Instantiate(*patternVisualPrefab, root);
            cell->SetActive(true);
            cell->transform()->SetLocalPosition({patternWidth * float(c), -patternHeight * float(r), 0});
            auto* visual = cell->GetComponent<BossStoveFirePatternVisual>();
            if (visual)
                visual->Hide();
            // Added even when the component is missing: a skipped entry would shift the later
            // cells against the mask.
            patternVisualList.emplace_back(visual);
        }
    GameUtil::MarkDirty(this);
}

void BossStoveFirePatternControl::PlayPattern() {
    BossStoveFirePattern* pattern = patternUsing.Get();
    if (!pattern)
        return;
    const std::vector<bool>& mask = pattern->boolMatrix.flatArray;
    if (mask.size() > patternVisualList.size() &&
        std::find(warnedLongMasks_.begin(), warnedLongMasks_.end(), pattern) == warnedLongMasks_.end()) {
        warnedLongMasks_.push_back(pattern);
        engine::Log::Warning("Fire pattern \"{}\" marks {} cells, the grid has {}: the rest are skipped",
                             pattern->gameObject()->name, mask.size(), patternVisualList.size());
    }
    const size_t count = std::min(mask.size(), patternVisualList.size());
    for (size_t k = 0; k < count; ++k)
        if (mask[k])
            if (BossStoveFirePatternVisual* cell = patternVisualList[k].Get())
                cell->Show(*pattern, 0).Forget();
}

void BossStoveFirePatternControl::PlayPattern(BossStoveFirePattern* newPattern) {
    patternUsing = newPattern;
    PlayPattern();
}

std::vector<engine::Ref<BossStoveFirePattern>>
BossStoveFirePatternControl::GetPatternsByRoot(engine::Transform* root) {
    std::vector<engine::Ref<BossStoveFirePattern>> list;
    // An inactive node ends the walk for its whole subtree, so active patterns below it are left
    // out too.
    const std::function<void(engine::Transform*)> walk = [&](engine::Transform* node) {
        if (!node->gameObject()->activeSelf())
            return;
        for (BossStoveFirePattern* pattern : node->gameObject()->GetComponents<BossStoveFirePattern>())
            list.emplace_back(pattern);
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->GetChild(i));
    };
    if (root)
        walk(root);
    // Kept as well as returned, because PlayPatternByRoot ignores the result and plays
    // patternList.
    patternList = list;
    return list;
}

engine::Task<void> BossStoveFirePatternControl::PlayPatternByRoot(engine::Transform* root) {
    GetPatternsByRoot(root);
    co_await PlayPatternList();
}

engine::Task<void> BossStoveFirePatternControl::PlayPatternList() {
    const engine::CancellationToken token = GameUtil::GetToken(this, PLAY_TASK);
    // Indexed, with the size read again each round, because patternList can be replaced during the
    // wait.
    for (size_t i = 0; i < patternList.size(); ++i) {
        patternUsing = patternList[i];
        BossStoveFirePattern* pattern = patternUsing.Get();
        if (!pattern)
            continue;
        PlayPattern();
        // With showUpTime 1, sustainTime 2 and the disappear flag off, the next pattern starts at
        // 3 s, while these flames are still shrinking.
        co_await GameUtil::TaskDelay(pattern->toNextPatternTime(), token);
    }
}

void BossStoveFirePatternControl::PlayRepeatPattern() {
    PlayPatternList().Forget();
}

void BossStoveFirePatternControl::ResetPatterns() {
    // Each cell waits on its own token, so cancelling only the list's would leave lit cells
    // burning.
    for (auto& ref : patternVisualList)
        if (BossStoveFirePatternVisual* cell = ref.Get())
            cell->ResetState();
    GameUtil::CancelToken(this, PLAY_TASK);
}
