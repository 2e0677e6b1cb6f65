#pragma once
// The stove's grid of fire cells: lights the cells one pattern marks, plays a pattern list one after
// another (each starting when the one before reaches its `toNextPatternTime`), and puts every cell
// out at once. Cells are numbered column by column, top to bottom within a column, so entry k of a
// mask lights column k div rows, row k mod rows.

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"

#include <memory>
#include <vector>

class BossStoveFirePattern;
class BossStoveFirePatternVisual;
namespace engine {
class Transform;
}

class BossStoveFirePatternControl : public engine::Behaviour {
public:
    static constexpr const char* FullName = "BossStoveFirePatternControl";
    static constexpr int32_t PLAY_TASK = 1;

    engine::Ref<BossStoveFirePattern> patternUsing;
    std::vector<engine::Ref<BossStoveFirePattern>> patternList;
    std::vector<engine::Ref<BossStoveFirePatternVisual>> patternVisualList;
    engine::Ref<engine::Transform> patternRoot;
    std::shared_ptr<engine::Template> patternVisualPrefab;
    int patternRows = 5;
    int patternColumns = 7;
    float patternWidth = 7.8f;
    float patternHeight = 5.4f;

    // Rebuilds the cells below `patternRoot` from the template.
    void GeneratePattern();
    void PlayPattern();
    void PlayPattern(BossStoveFirePattern* newPattern);
    // The root's active patterns (the root included) in depth-first hierarchy order, parents first.
    std::vector<engine::Ref<BossStoveFirePattern>> GetPatternsByRoot(engine::Transform* root);
    engine::Task<void> PlayPatternByRoot(engine::Transform* root);
    engine::Task<void> PlayPatternList();
    void PlayRepeatPattern();
    void ResetPatterns();

private:
    // A mask longer than the grid would light cells that do not exist: its extra entries are
    // skipped, with one warning per pattern.
    std::vector<const BossStoveFirePattern*> warnedLongMasks_;
};
