/*
 * Checks sliders, toggles, layout groups, scroll rects and masks by working them with a simulated
 * mouse and named UI actions, then reading back their values, geometry and raised events. The
 * fixture builds a canvas and parks the mouse near a corner, away from the controls. MakeList
 * builds the scrolling list that several tests share. Its rows are placed by a layout pass, so a
 * frame or a raycast must come between changing the rows and reading their positions. Positions
 * are in pixels with y growing upwards, so rows further down a list have smaller y values.
 */
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "support/EngineTest.h"
#include "support/UiDriver.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

namespace engine::ui {
namespace {

class ControlsTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        driver_ = std::make_unique<testing::UiDriver>([this] { StepFrames(1); });
        canvas_ = testing::UiDriver::MakeCanvas();
        SetMouse({1270, 710});
        StepFrames(1);
    }
    // Makes the object cover its parent: the anchors sit on the parent's corners, and a zero
    // sizeDelta adds nothing to the span between them. An object with an Image already has a
    // RectTransform, so that one is reused.
    static RectTransform* Stretch(GameObject* object) {
        auto* rt = object->GetComponent<RectTransform>();
        if (!rt)
            rt = object->AddComponent<RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
        rt->anchoredPosition = {0, 0};
        return rt;
    }
    // A 400 x 300 viewport centred at (400, 360) with a mask, and a content hanging from its top whose
    // rows (60 px, spacing 8) the layout places.
    void MakeList(int rows) {
        GameObject* view = testing::UiDriver::MakeImage("View", canvas_, {400, 360}, {400, 300});
        scroll_ = view->AddComponent<ScrollRect>();
        view->AddComponent<RectMask2D>();
        GameObject* content = GameObject::Create("Content", view->transform());
        content_ = content->AddComponent<RectTransform>();
        // With anchors and pivot at the top, the content grows downwards, and its
        // anchoredPosition.y is the distance scrolled: 0 at the top of the list, larger further
        // down.
        content_->anchorMin = {0, 1};
        content_->anchorMax = {1, 1};
        content_->pivot = {0.5f, 1};
        content_->sizeDelta = {0, 0};
        auto* group = content->AddComponent<VerticalLayoutGroup>();
        group->spacing = 8;
        // Rows keep their own height of 60, and spare height is not shared out among them. Control
        // of the width stays at the group's default.
        group->childControlHeight = false;
        group->childForceExpandHeight = false;
        // Sets the content's height from its rows, so the 0 given above is just a start: n rows
        // give n * 60 + (n - 1) * 8.
        content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        scroll_->content = content_;
        for (int i = 0; i < rows; ++i)
            AddRow(i);
    }
    // Appends the row as the last child; i goes into the name and nothing else. Needs content_, so
    // MakeList must have set it.
    GameObject* AddRow(int i) {
        GameObject* row = GameObject::Create(fmt::format("Row {}", i), content_->transform());
        row->AddComponent<Image>();
        auto* rt = row->GetComponent<RectTransform>();
        rt->pivot = {0.5f, 1};
        // The 380 does not last: the layout widens the row to the content's 400.
        rt->sizeDelta = {380, 60};
        row->AddComponent<Button>();
        return row;
    }
    // Looks up by child order, not by name, so reordering or destroying rows changes which one an
    // index gives. Inactive rows still count.
    RectTransform* Row(int i) {
        return content_->transform()->GetChild(i)->gameObject()->GetComponent<RectTransform>();
    }
    // The screen bounds of everything drawn in the last frame (here: the list and its rows), or none.
    static std::optional<Rect> Drawn() {
        const DrawList& list = RenderSystem::Get().drawList();
        // The bounds start inside out, at plus and minus infinity, so the first vertex sets all
        // four. With no vertices x0 stays above x1, which is how an empty draw is told apart.
        float x0 = std::numeric_limits<float>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
        for (const DrawVertex& v : list.vertices()) {
            x0 = std::min(x0, v.position.x);
            y0 = std::min(y0, v.position.y);
            x1 = std::max(x1, v.position.x);
            y1 = std::max(y1, v.position.y);
        }
        if (x0 > x1)
            return std::nullopt;
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }

    std::unique_ptr<testing::UiDriver> driver_;
    GameObject* canvas_ = nullptr;
    // Null until MakeList runs, as is content_; tests without a list leave them so.
    ScrollRect* scroll_ = nullptr;
    RectTransform* content_ = nullptr;
};

TEST_F(ControlsTest, SliderDragsStepsRoundsAndRaisesOnlyOnChange) {
    GameObject* object = testing::UiDriver::MakeImage("Slider", canvas_, {400, 300}, {200, 20});
    // The fill area covers the whole slider, x 300 to 500. A mouse at 350 therefore means (350 -
    // 300) / 200 = 0.25, and one at 450 means 0.75.
    GameObject* area = GameObject::Create("Fill Area", object->transform());
    Stretch(area);
    GameObject* fill = GameObject::Create("Fill", area->transform());
    fill->AddComponent<Image>();
    auto* slider = object->AddComponent<Slider>();
    slider->fillRect = Stretch(fill);
    std::vector<float> raised;
    slider->onValueChanged.Add([&](float v) { raised.push_back(v); });

    // Pressed at a quarter of the fill area, dragged to three quarters.
    SetMouse({350, 300});
    StepFrames(1);
    SetMouseButton(0, true);
    StepFrames(1);
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    // The slider shows its value by moving the right anchor of the fill.
    EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->anchorMax.x, 0.25f);
    SetMouse({370, 300});
    StepFrames(1);
    SetMouse({450, 300});
    StepFrames(1);
    SetMouseButton(0, false);
    StepFrames(1);
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    // The press also selected the slider, which is why the move actions below reach it.
    EXPECT_EQ(driver_->SelectedName(), "Slider");

    // Left and right step by a tenth of the range; whole numbers by one, and drags round.
    driver_->Press("UI Move Right");
    EXPECT_NEAR(slider->value(), 0.85f, 1e-6);
    driver_->Press("UI Move Left");
    driver_->Press("UI Move Left");
    EXPECT_NEAR(slider->value(), 0.65f, 1e-6);
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    slider->SetValue(3);
    driver_->Press("UI Move Right");
    EXPECT_EQ(slider->value(), 4);
    // 0.33 of the range 0 to 10 is 3.3, which rounds to 3.
    slider->SetNormalizedValue(0.33f);
    EXPECT_EQ(slider->value(), 3);

    raised.clear();
    // The value is already 3, so 3 changes nothing and 3.2 rounds to the same. 11 is clamped to 10
    // and raises once; 12 is clamped to 10 as well and raises nothing.
    slider->SetValue(3);
    slider->SetValue(3.2f);
    slider->SetValue(11);
    slider->SetValue(12);
    EXPECT_EQ(raised, (std::vector<float>{10}));
}

TEST_F(ControlsTest, ToggleFlipsOnClickAndSubmitAndShowsItsCheck) {
    GameObject* object = testing::UiDriver::MakeImage("Toggle", canvas_, {300, 300}, {60, 60});
    GameObject* check = testing::UiDriver::MakeImage("Check", object, {300, 300}, {40, 40});
    auto* toggle = object->AddComponent<Toggle>();
    toggle->graphic = check->GetComponent<Image>();
    std::vector<bool> raised;
    toggle->onValueChanged.Add([&](bool on) { raised.push_back(on); });
    // A new toggle starts switched on, so the first click turns it off.
    EXPECT_TRUE(toggle->isOn());
    driver_->Click(*object->GetComponent<RectTransform>());
    EXPECT_FALSE(toggle->isOn());
    // The check is hidden by disabling its Image; its object stays active.
    EXPECT_FALSE(check->GetComponent<Image>()->enabled());
    // The click selected the toggle too, so Submit goes to it without a Select call.
    driver_->Press("UI Submit");
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->GetComponent<Image>()->enabled());
    // Switches off without raising the event. The toggle then refuses Submit, so raised keeps its
    // two entries; a flip here would add a third, true.
    toggle->SetIsOnWithoutNotify(false);
    toggle->interactable = false;
    driver_->Press("UI Submit");
    EXPECT_EQ(raised, (std::vector<bool>{false, true}));
}

TEST_F(ControlsTest, ListLayoutFitsTheContentAndPlacesARowAddedAtRunTimeBeforeTheDraw) {
    MakeList(12);
    StepFrames(1);
    // 720 of rows and 88 of gaps make 808.
    EXPECT_FLOAT_EQ(content_->rect().height, 12 * 60 + 11 * 8);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        // The pivot is at a row's top, so each row lies 60 + 8 = 68 below the one before, and row
        // 11 stands at -748. The x of 200 is the middle of the 400 px width, where a pivot of 0.5
        // puts it.
        EXPECT_FLOAT_EQ(Row(i)->anchoredPosition.y, -68.0f * float(i));
        // The group controls the width: each row spans the content.
        EXPECT_FLOAT_EQ(Row(i)->anchoredPosition.x, 200);
        EXPECT_FLOAT_EQ(Row(i)->sizeDelta.x, 400);
    }
    // Inactive rows take no space.
    Row(1)->gameObject()->SetActive(false);
    StepFrames(1);
    // The row after the hidden one moves up into its slot, while its child index stays 2.
    EXPECT_FLOAT_EQ(Row(2)->anchoredPosition.y, -68);
    EXPECT_FLOAT_EQ(content_->rect().height, 11 * 60 + 10 * 8);
    Row(1)->gameObject()->SetActive(true);

    // Added during an Update: laid out in that frame's render, and hit by the next frame's pointer.
    struct Adder : Behaviour {
        std::function<void()> add;
        void Update() override {
            // Empties add before calling it, so later frames add no further row.
            if (add)
                std::exchange(add, nullptr)();
        }
    };
    GameObject* added = nullptr;
    GameObject::Create("Adder")->AddComponent<Adder>()->add = [&] { added = AddRow(12); };
    // A single frame, so the layout has to run after Update within it. Row 1 is active again,
    // which makes 13 rows: the new one at -816 in a content 876 high.
    StepFrames(1);
    ASSERT_NE(added, nullptr);
    EXPECT_FLOAT_EQ(added->GetComponent<RectTransform>()->anchoredPosition.y, -68.0f * 12);
    EXPECT_FLOAT_EQ(content_->rect().height, 13 * 60 + 12 * 8);
}

// A row added by code between frames is placed before a raycast looks for it, not only before the
// next draw.
TEST_F(ControlsTest, ARowAddedBetweenFramesIsPlacedBeforeTheNextRaycast) {
    MakeList(3);
    StepFrames(1);
    Vector2 corners[4];
    Row(0)->GetWorldCorners(corners);
    // Corners 0 and 2 are opposite, so half their sum is the centre of row 0. It is worked out
    // before the new row takes that place.
    const Vector2 top = (corners[0] + corners[2]) * 0.5f;
    GameObject* added = AddRow(99);
    // As first child, Row 99 belongs where Row 0 was. No frame is stepped before the raycast, so
    // the raycast itself has to bring the layout up to date.
    added->transform()->SetAsFirstSibling();
    std::vector<RaycastResult> hits;
    UiSystem::RaycastAll(top, hits);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().gameObject->name, "Row 99");
    // Child 1 is now the old Row 0, pushed down by one row.
    EXPECT_FLOAT_EQ(Row(1)->anchoredPosition.y, -68);
}

TEST_F(ControlsTest, GridAndHorizontalGroupsPlaceTheirCells) {
    GameObject* panel = testing::UiDriver::MakeImage("Grid", canvas_, {400, 400}, {400, 300});
    auto* grid = panel->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 5};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
    grid->padding.left = 4;
    grid->padding.top = 6;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) {
        auto* cell =
            GameObject::Create(fmt::format("Cell {}", i), panel->transform())->AddComponent<RectTransform>();
        // A pivot at the top left makes anchoredPosition the cell's top left corner, so it
        // compares directly with padding and spacing.
        cell->pivot = {0, 1};
        cells.push_back(cell);
    }
    GameObject* strip = testing::UiDriver::MakeImage("Strip", canvas_, {400, 100}, {300, 40});
    auto* row = strip->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 10;
    // The items and gaps use 50 + 60 + 70 + 20 = 200 of the strip's 300. The spare 100 must not be
    // shared out, or the widths below would differ.
    row->childForceExpandWidth = false;
    std::vector<RectTransform*> items;
    for (int i = 0; i < 3; ++i) {
        auto* item =
            GameObject::Create(fmt::format("Item {}", i), strip->transform())->AddComponent<RectTransform>();
        item->pivot = {0, 0.5f};
        auto* element = item->gameObject()->AddComponent<LayoutElement>();
        element->preferredWidth = 50.0f + 10.0f * float(i);
        items.push_back(item);
    }
    StepFrames(1);
    // Cells fill row by row: x is 4 + column * 110 and y is -(6 + row * 55). Cell 4 is in the
    // second row and second column, so it stands at (114, -61).
    const Vector2 expected[] = {{4, -6}, {114, -6}, {224, -6}, {4, -61}, {114, -61}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Vector2::ExactlyEquals(cells[size_t(i)]->anchoredPosition, expected[i]));
        EXPECT_TRUE(Vector2::ExactlyEquals(cells[size_t(i)]->sizeDelta, {100, 50}));
    }
    // Axis 1 is the vertical one: top padding, two rows and the gap between them, 111 in all.
    EXPECT_EQ(grid->sizes(1).preferred, 6 + 50 + 5 + 50);
    // Each start is the previous start plus that item's width and the gap: 0 + 50 + 10 = 60, then
    // 60 + 60 + 10 = 130.
    const float x[] = {0, 60, 130};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(items[size_t(i)]->anchoredPosition.x, x[i]);
        EXPECT_FLOAT_EQ(items[size_t(i)]->sizeDelta.x, 50.0f + 10.0f * float(i));
        // The items ask for no height; the group gives them the strip's full 40.
        EXPECT_FLOAT_EQ(items[size_t(i)]->sizeDelta.y, 40);
    }
}

TEST_F(ControlsTest, ScrollPositionIsClampedRefusesNaNAndAShortListNeverScrolls) {
    MakeList(12);
    StepFrames(1);
    // 808 of content in 300 of view: 508 to scroll.
    EXPECT_FLOAT_EQ(scroll_->ScrollableHeight(), 508);
    EXPECT_FLOAT_EQ(scroll_->verticalNormalizedPosition(), 1);
    // Pairs of a written position and the offset it must give. Position 1 is the top and 0 the
    // bottom, so the offset is (1 - position) * 508 after clamping to 0..1: 2 counts as 1 and
    // gives 0, -3 counts as 0 and gives 508.
    const std::pair<float, float> writes[] = {{0, 508}, {0.5f, 254}, {2, 0}, {-3, 508}, {1, 0}};
    for (auto [write, offset] : writes) {
        SCOPED_TRACE(write);
        scroll_->SetVerticalNormalizedPosition(write);
        EXPECT_FLOAT_EQ(content_->anchoredPosition.y, offset);
        EXPECT_FLOAT_EQ(scroll_->verticalNormalizedPosition(), 1 - offset / 508);
    }
    scroll_->SetVerticalNormalizedPosition(0.5f);
    // NaN compares false with every bound, so it needs a refusal of its own. The write leaves a
    // warning in the log and the offset at 254.
    scroll_->SetVerticalNormalizedPosition(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(HasLog("NaN", LogLevel::Warning));
    EXPECT_FLOAT_EQ(content_->anchoredPosition.y, 254);

    // The wheel turned towards the user moves down the list.
    SetMouse({400, 360});
    Input::AddMouseScroll({0, -1});
    StepFrames(1);
    EXPECT_FLOAT_EQ(content_->anchoredPosition.y, 254 + scroll_->scrollSensitivity);

    // Destroyed from the last row upwards, so the indices of the rows still to go do not shift.
    for (int i = 11; i >= 4; --i)
        DestroyImmediate(Row(i)->gameObject());
    StepFrames(2);
    // Four rows: 264 of 300.
    EXPECT_FLOAT_EQ(scroll_->ScrollableHeight(), 0);
    // The old offset lay past the end of the shortened list, so it is pulled back to the top.
    EXPECT_FLOAT_EQ(content_->anchoredPosition.y, 0);
    scroll_->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(content_->anchoredPosition.y, 0);
    // With nothing to scroll, the position reads as 1, even after a write of 0.
    EXPECT_FLOAT_EQ(scroll_->verticalNormalizedPosition(), 1);
}

TEST_F(ControlsTest, AMaskClipsDrawingAndHitsOfRowsScrolledOut) {
    MakeList(12);
    StepFrames(1);
    scroll_->SetVerticalNormalizedPosition(0.5f);
    StepFrames(1);
    // The view spans y 210..510; row 0 now lies far above it, row 5 straddles its top edge.
    int clicks = 0;
    Row(0)->gameObject()->GetComponent<Button>()->onClick.Add([&] { ++clicks; });
    Vector2 corners[4];
    Row(0)->GetWorldCorners(corners);
    // The content's top is now at 510 + 254 = 764, so row 0 spans y 704 to 764, clear of the view.
    ASSERT_GT(corners[0].y, 510);
    driver_->ClickAt({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(driver_->SelectedName(), "-");

    std::optional<Rect> drawn = Drawn();
    ASSERT_TRUE(drawn.has_value());
    // The bounds may differ from the view by rounding alone. Unclipped, row 0 would carry yMax up
    // to 764.
    EXPECT_GE(drawn->yMin(), 210 - 1e-3);
    EXPECT_LE(drawn->yMax(), 510 + 1e-3);
    EXPECT_GE(drawn->xMin(), 200 - 1e-3);
    EXPECT_LE(drawn->xMax(), 600 + 1e-3);
    // The clipped rows still fill the view up to its edges.
    EXPECT_NEAR(drawn->yMax(), 510, 1e-3);
    EXPECT_NEAR(drawn->yMin(), 210, 1e-3);
}

} // namespace
} // namespace engine::ui
