/*
 * Drives a grid of fire cells and the patterns that light them, from a stored mask up to a
 * repeating list of patterns. The fixture builds a control with 35 cells from a template made in
 * code, and patterns whose 7 by 5 mask comes from a list of flat indices. A test plays one
 * pattern, or fills patternList and plays that, then steps frames and reads collider and flame of
 * single cells. Masks and grid share one numbering, so flag k of a mask and entry k of
 * patternVisualList mean the same cell.
 */
#include "support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/bosses/stove/BoolMatrix.h"
#include "game/bosses/stove/BossStoveFirePattern.h"
#include "game/bosses/stove/BossStoveFirePatternControl.h"
#include "game/bosses/stove/BossStoveFirePatternVisual.h"

#include <memory>
#include <vector>

using namespace engine;

namespace {

// A cell like the shipped one: a flame child, a collider child and a renderer with two materials.
std::shared_ptr<Template> CellTemplate() {
    // The lambda captures nothing and builds from `made` alone, so each run gives a cell its own
    // flame, collider and materials.
    return std::make_shared<Template>(Template{
        "Fire Cell", [](GameObject& made) {
            GameObject* cell = &made;
            auto* flame = GameObject::Create("Flame");
            flame->transform()->SetParent(cell->transform(), false);
            auto* collider = GameObject::Create("Collider");
            collider->transform()->SetParent(cell->transform(), false);
            auto* renderer = cell->AddComponent<MeshRenderer>();
            // Two separate materials: the warm-up test expects index 1 to change while index 0
            // does not follow, which one shared object could not show.
            renderer->SetSharedMaterials({std::make_shared<Material>(), std::make_shared<Material>()});
            auto* visual = cell->AddComponent<BossStoveFirePatternVisual>();
            visual->fireVisual = flame->transform();
            visual->mainCollider = collider;
            visual->mainRenderer = renderer;
        }});
}

// `Burning` tells whether a cell can hurt and `Flame` how large its fire looks. The two end at
// different times, so the tests read them apart.
class FirePatterns : public engine::testing::EngineTest {
protected:
    // The root and the template must be in place before GeneratePattern, which makes the cells
    // from them. Size and spacings stay at the control's own defaults.
    BossStoveFirePatternControl* MakeGrid() {
        auto* object = GameObject::Create("Fire Control");
        auto* grid = object->AddComponent<BossStoveFirePatternControl>();
        auto* root = GameObject::Create("Cells");
        root->transform()->SetParent(object->transform(), false);
        grid->patternRoot = root->transform();
        grid->patternVisualPrefab = CellTemplate();
        grid->GeneratePattern();
        return grid;
    }
    // `cells` holds flat indices from 0 to 34; an empty list marks nothing. With `useDisappear`
    // false, the next pattern in a list does not wait for this one's dying out.
    static BossStoveFirePattern* MakePattern(const char* name, std::vector<int> cells, float showUp,
                                             float sustain, float disappear, bool useDisappear,
                                             Transform* parent = nullptr) {
        auto* object = GameObject::Create(name);
        if (parent)
            object->transform()->SetParent(parent, false);
        auto* pattern = object->AddComponent<BossStoveFirePattern>();
        BoolArray2D mask(7, 5);
        // Index 6 goes to row 6 / 5 = 1, column 6 % 5 = 1, and the flat form puts it back at 1 * 5
        // + 1 = 6. A mask row is therefore a column of the grid on screen.
        for (int k : cells)
            mask.Set(k / 5, k % 5, true);
        pattern->boolMatrix = BoolMatrix(mask);
        pattern->showUpTime = showUp;
        pattern->sustainTime = sustain;
        pattern->disappearTime = disappear;
        pattern->useDisappearTimeForNextPattern = useDisappear;
        return pattern;
    }
    static BossStoveFirePatternVisual* Cell(BossStoveFirePatternControl* grid, int k) {
        return grid->patternVisualList[static_cast<size_t>(k)].Get();
    }
    static bool Burning(BossStoveFirePatternVisual* cell) { return cell->mainCollider.Get()->activeSelf(); }
    static float Flame(BossStoveFirePatternVisual* cell) { return cell->fireVisual.Get()->localScale().x; }
};

// Cells go down each column before the next column starts, 7.8 apart across and 5.4 down.
TEST_F(FirePatterns, GridIsGeneratedColumnByColumnAtItsSpacings) {
    BossStoveFirePatternControl* grid = MakeGrid();
    // Ends the test on a wrong count, since the loop below reads up to index 34.
    ASSERT_EQ(grid->patternVisualList.size(), 35u);
    // Covers both ends of the first column, the wrap to the second, a middle cell and the last
    // one. Cell 12 is 2 across and 2 down: x 15.6, y -10.8.
    for (int k : {0, 1, 4, 5, 12, 34}) {
        const Vector3 p = Cell(grid, k)->transform()->localPosition();
        EXPECT_FLOAT_EQ(p.x, 7.8f * float(k / 5)) << "cell " << k;
        EXPECT_FLOAT_EQ(p.y, -5.4f * float(k % 5)) << "cell " << k;
        EXPECT_EQ(Flame(Cell(grid, k)), 0.0f) << "generated cells are hidden";
    }
    EXPECT_EQ(grid->patternRoot.Get()->childCount(), 35);
}

TEST(BoolMatrixForm, RoundTripsRowMajorIncludingZeroDimensions) {
    struct Case {
        int rows, columns;
    };
    for (Case c : {Case{2, 3}, Case{7, 5}, Case{0, 4}, Case{4, 0}, Case{0, 0}}) {
        BoolArray2D source(c.rows, c.columns);
        // A checkerboard. At 2 by 3 the rows are 1 0 1 and 0 1 0, stored row by row as 1 0 1 0 1
        // 0; column by column would read 1 0 0 1 1 0, so a swapped order shows.
        for (int r = 0; r < c.rows; ++r)
            for (int col = 0; col < c.columns; ++col)
                source.Set(r, col, (r * 3 + col) % 2 == 0);
        const BoolMatrix matrix(source);
        EXPECT_EQ(matrix.rows, c.rows);
        EXPECT_EQ(matrix.columns, c.columns);
        // With a zero dimension there are no flags and the loops do nothing, but the other
        // dimension must still survive, such as the 4 of a 0 by 4 mask.
        ASSERT_EQ(matrix.flatArray.size(), size_t(c.rows * c.columns));
        for (int r = 0; r < c.rows; ++r)
            for (int col = 0; col < c.columns; ++col)
                EXPECT_EQ(matrix.flatArray[size_t(r * c.columns + col)], source.Get(r, col));
        const BoolArray2D back = matrix.To2DArray();
        EXPECT_EQ(back.GetLength(0), c.rows);
        EXPECT_EQ(back.GetLength(1), c.columns);
        for (int r = 0; r < c.rows; ++r)
            for (int col = 0; col < c.columns; ++col)
                EXPECT_EQ(back.Get(r, col), source.Get(r, col));
        std::string error;
        auto stored = BoolMatrix::FromJson(matrix.ToJson(), error);
        ASSERT_TRUE(stored) << error;
        EXPECT_EQ(stored->flatArray, matrix.flatArray);
    }
    std::string error;
    // A 2 by 2 mask needs four flags and gets one, so the text is refused as a whole.
    EXPECT_FALSE(
        BoolMatrix::FromJson(save::Json::parse(R"({"flatArray":[true],"rows":2,"columns":2})"), error));
    EXPECT_EQ(error, "a mask of 2 × 2 cells holds 1 flags");
    // The count fits here, but a flag must be a JSON boolean; the number 1 is not converted.
    EXPECT_FALSE(BoolMatrix::FromJson(save::Json::parse(R"({"flatArray":[1],"rows":1,"columns":1})"), error));
}

TEST_F(FirePatterns, RootListsItsActivePatternsDepthFirstParentsFirst) {
    BossStoveFirePatternControl* grid = MakeGrid();
    BossStoveFirePattern* root = MakePattern("root", {}, 1, 1, 1, false);
    Transform* r = root->transform();
    BossStoveFirePattern* a = MakePattern("a", {}, 1, 1, 1, false, r);
    BossStoveFirePattern* a1 = MakePattern("a1", {}, 1, 1, 1, false, a->transform());
    BossStoveFirePattern* off = MakePattern("off", {}, 1, 1, 1, false, r);
    MakePattern("below off", {}, 1, 1, 1, false, off->transform());
    // The child of `off` keeps its own active flag, yet it must drop out of the list along with
    // its inactive parent.
    off->gameObject()->SetActive(false);
    BossStoveFirePattern* b = MakePattern("b", {}, 1, 1, 1, false, r);
    const auto list = grid->GetPatternsByRoot(r);
    std::vector<BossStoveFirePattern*> order;
    for (auto& p : list)
        order.push_back(p.Get());
    EXPECT_EQ(order, (std::vector<BossStoveFirePattern*>{root, a, a1, b}));
    // The call also leaves its result in patternList, the list that PlayRepeatPattern plays.
    EXPECT_EQ(grid->patternList.size(), 4u);
    EXPECT_TRUE(grid->GetPatternsByRoot(GameObject::Create("empty root")->transform()).empty());
}

// The collider burns only between warm-up and dying out; the warm-up runs the second material.
TEST_F(FirePatterns, CellWarmsUpThenBurnsThenDiesOut) {
    BossStoveFirePatternControl* grid = MakeGrid();
    StepFrames(1);
    // The frame counts fit 64 frames a second: warm-up ends at frame 64, burning at 96, dying out
    // at 128. The checks come at frames 32, 66, 98 and 138.
    grid->PlayPattern(MakePattern("p", {6}, 1.0f, 0.5f, 0.5f, true));
    BossStoveFirePatternVisual* cell = Cell(grid, 6);
    auto warm = cell->mainRenderer.Get()->sharedMaterials()[1];
    StepFrames(32);
    // Half of the warm-up gives half of the colour; a frame adds about 0.016, so the tolerance
    // allows some three frames.
    EXPECT_NEAR(warm->GetFloat("_Color"), 0.5f, 0.05f);
    EXPECT_FALSE(Burning(cell));
    EXPECT_NE(cell->mainRenderer.Get()->sharedMaterials()[0]->GetFloat("_Color"), 0.5f);
    StepFrames(34);
    EXPECT_TRUE(Burning(cell));
    EXPECT_FALSE(Burning(Cell(grid, 5))) << "unmarked cells stay idle";
    StepFrames(32);
    EXPECT_FALSE(Burning(cell));
    EXPECT_EQ(warm->GetFloat("_Color"), 0.0f);
    EXPECT_GT(Flame(cell), 0.0f) << "the flame is still shrinking, harmless";
    StepFrames(40);
    EXPECT_EQ(Flame(cell), 0.0f);
}

// Without counting its dying out, the next pattern lights while the first one's flames still shrink.
TEST_F(FirePatterns, ListStartsTheNextPatternAtToNextPatternTime) {
    BossStoveFirePatternControl* grid = MakeGrid();
    StepFrames(1);
    BossStoveFirePattern* first = MakePattern("first", {0}, 0.5f, 0.5f, 1.0f, false);
    BossStoveFirePattern* second = MakePattern("second", {1}, 0.5f, 0.5f, 1.0f, false);
    grid->patternList = {first, second};
    grid->PlayRepeatPattern();
    // The first pattern lasts 0.5 + 0.5 s, or 64 frames, up to its dying out. Eight frames later
    // it is still shrinking and the second is warming up; had the dying out counted, the second
    // would start at frame 128.
    StepFrames(64 + 8);
    EXPECT_GT(Flame(Cell(grid, 0)), 0.0f);
    EXPECT_FALSE(Burning(Cell(grid, 0)));
    EXPECT_EQ(grid->patternUsing.Get(), second);
    EXPECT_GT(Cell(grid, 1)->attackMat->GetFloat("_Color"), 0.0f);
}

// A reset puts every flame out within 0.1 s and stops the list, at any time.
TEST_F(FirePatterns, ResetPutsEverythingOutWithinATenthAndStopsTheList) {
    BossStoveFirePatternControl* grid = MakeGrid();
    // A reset before the first frame, with nothing playing, must not disturb the play that
    // follows.
    grid->ResetPatterns();
    StepFrames(1);
    grid->patternList = {MakePattern("a", {0, 1, 2}, 0.25f, 2, 1, true),
                         MakePattern("b", {3}, 0.25f, 2, 1, true)};
    grid->PlayRepeatPattern();
    StepFrames(32);
    ASSERT_TRUE(Burning(Cell(grid, 0)));
    grid->ResetPatterns();
    // No frame has passed since the reset: the colliders go off within the call, and only the
    // flames take time to shrink.
    for (int k : {0, 1, 2})
        EXPECT_FALSE(Burning(Cell(grid, k)));
    StepFrames(7);
    for (int k : {0, 1, 2})
        EXPECT_EQ(Flame(Cell(grid, k)), 0.0f) << "out within 0.1 s";
    // Without the stop, "b" would start at 0.25 + 2 + 1 = 3.25 s and still show a flame at this
    // check, about 5.6 s after the start.
    StepSeconds(5);
    EXPECT_EQ(Flame(Cell(grid, 3)), 0.0f) << "the list stopped";
    EXPECT_FALSE(Burning(Cell(grid, 0))) << "the stopped show does not come back";
}

// A mask longer than the grid lights only the cells that exist and warns once.
TEST_F(FirePatterns, MaskLongerThanTheGridSkipsTheRestWithOneWarning) {
    BossStoveFirePatternControl* grid = MakeGrid();
    StepFrames(1);
    auto* pattern = MakePattern("too long", {34}, 0.1f, 1, 0.1f, false);
    // resize keeps the first 35 flags, of which only 34 is set, and adds five set ones. Eight rows
    // of 5 match the 40 flags, so only the grid is too small.
    pattern->boolMatrix.flatArray.resize(40, true);
    pattern->boolMatrix.rows = 8;
    grid->PlayPattern(pattern);
    // Played a second time to show that the warning is not repeated.
    grid->PlayPattern(pattern);
    StepFrames(10);
    EXPECT_TRUE(Burning(Cell(grid, 34)));
    // The message counts the mask's 40 flags, set or not; only six of them are set.
    EXPECT_EQ(CountLogs("Fire pattern \"too long\" marks 40 cells, the grid has 35: the rest are skipped",
                        LogLevel::Warning),
              1);
    ClearLogs();
}

} // namespace
