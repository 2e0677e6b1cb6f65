#include "engine/ui/GridScroller.h"
#include "engine/core/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "support/EngineTest.h"
#include "support/UiDriver.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace engine::ui {
namespace {

// A 470 x 330 viewport (two rows of 150-px cells with 10-px gaps in view) over a grid of three to a row.
class GridScrollerTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* canvas = testing::UiDriver::MakeCanvas();
        GameObject* view = testing::UiDriver::MakeImage("View", canvas, {400, 360}, {470, 330});
        view->AddComponent<RectMask2D>();
        scroll_ = view->AddComponent<ScrollRect>();
        GameObject* content = GameObject::Create("Content", view->transform());
        auto* rect = content->AddComponent<RectTransform>();
        rect->anchorMin = rect->anchorMax = {0, 1};
        rect->pivot = {0, 1};
        rect->sizeDelta = {470, 0};
        scroll_->content = rect;
        grid_ = view->AddComponent<GridScroller>();
        grid_->scrollRect = scroll_;
        grid_->cellTemplate = std::make_shared<Template>(Template{"Cell", [](GameObject& cell) {
                                                                      cell.AddComponent<RectTransform>();
                                                                      cell.AddComponent<Image>();
                                                                  }});
        grid_->cellsPerRow = 3;
        grid_->cellSize = {150, 150};
        grid_->spacing = {10, 10};
    }

    // Every generated event so far: index → how often.
    void Generate(int count) {
        made_ = 0;
        grid_->Generate(count, [this](GameObject& cell) {
            ++made_;
            cell.GetComponent<GridScrollerCell>()->onGenerated.Add(
                [this](int index) { ++generated_[index]; });
        });
    }
    std::set<int> Shown() const {
        std::set<int> shown;
        for (GridScrollerCell* cell : grid_->Cells())
            if (cell->index >= 0 && cell->gameObject()->activeSelf())
                shown.insert(cell->index);
        return shown;
    }

    ScrollRect* scroll_ = nullptr;
    GridScroller* grid_ = nullptr;
    int made_ = 0;
    std::map<int, int> generated_;
};

TEST_F(GridScrollerTest, KeepsOnlyTheRowsInViewPlusOneAlive) {
    Generate(300);
    StepFrames(1);
    // Two full rows and a part of the third are in view: three rows, and one more.
    EXPECT_EQ(grid_->liveCells(), 12);
    EXPECT_EQ(made_, 12);
    EXPECT_EQ(Shown(), (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(generated_.size(), 12u);

    // A grid shorter than the view makes only its own cells.
    Generate(4);
    StepFrames(1);
    EXPECT_EQ(grid_->liveCells(), 4);
    EXPECT_EQ(grid_->count(), 4);
}

TEST_F(GridScrollerTest, ARecycledCellIsGeneratedAgainWithItsNewIndex) {
    Generate(30);
    StepFrames(1);
    generated_.clear();
    // Row 4 (indices 12..14) on screen at the bottom: the view's top moves down to row 2, so rows 0
    // and 1 hand their cells to rows 4 and 5.
    grid_->JumpTo(13, GridScroller::JumpMode::OnScreen);
    StepFrames(1);
    EXPECT_TRUE(Shown().count(13));
    EXPECT_FALSE(Shown().count(0));
    std::vector<int> again;
    for (const auto& [index, times] : generated_)
        again.push_back(index);
    EXPECT_EQ(again, (std::vector<int>{12, 13, 14, 15, 16, 17}));
    EXPECT_EQ(grid_->liveCells(), 12);
}

TEST_F(GridScrollerTest, JumpsClampAtBothEnds) {
    Generate(30);
    StepFrames(1);
    grid_->JumpTo(1000, GridScroller::JumpMode::Centred);
    StepFrames(1);
    EXPECT_FLOAT_EQ(scroll_->verticalNormalizedPosition(), 0);
    EXPECT_TRUE(Shown().count(29));
    grid_->JumpTo(-5, GridScroller::JumpMode::OnScreen);
    StepFrames(1);
    EXPECT_FLOAT_EQ(scroll_->verticalNormalizedPosition(), 1);
    EXPECT_TRUE(Shown().count(0));
    // Centred: row 5 (index 16) in the middle of the view.
    grid_->JumpTo(16, GridScroller::JumpMode::Centred);
    StepFrames(1);
    const float offset = (1 - scroll_->verticalNormalizedPosition()) * scroll_->ScrollableHeight();
    EXPECT_NEAR(offset, 5 * 160 + 75 - 165, 0.01f);
    grid_->Clear();
    StepFrames(1);
    EXPECT_EQ(grid_->liveCells(), 0);
    EXPECT_EQ(grid_->count(), 0);
}

} // namespace
} // namespace engine::ui
