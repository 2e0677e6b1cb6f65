#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/EngineTest.h"

#include <fmt/format.h>

#include <functional>
#include <string>
#include <vector>

namespace engine::ui {
namespace {

// A vertical group that counts the passes that lay it out.
class CountingGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    int passes = 0;
    void CalculateLayoutInput(int axis) override {
        if (axis == 0)
            ++passes;
        CalcAlongAxis(axis, true);
    }
    void SetLayout(int axis) override { SetChildrenAlongAxis(axis, true); }
};

// Two menus side by side on one canvas, each a fitted list holding a heading and an inner list of
// labelled rows: a change in one menu must re-lay that menu only.
class LayoutPassTest : public testing::EngineTest {
protected:
    struct Menu {
        CountingGroup* outer = nullptr;
        CountingGroup* inner = nullptr;
        std::vector<RectTransform*> rows;
        RectTransform* outerRect = nullptr;
    };
    void SetUp() override {
        EngineTest::SetUp();
        Build();
    }
    void Build() {
        if (canvas_)
            Object::DestroyImmediate(canvas_);
        canvas_ = GameObject::Create("Canvas");
        canvas_->AddComponent<Canvas>();
        left_ = MakeMenu("Left", -300);
        right_ = MakeMenu("Right", 300);
        StepFrames(3);
        ResetCounts();
    }
    Menu MakeMenu(const std::string& name, float x) {
        Menu menu;
        GameObject* root = GameObject::Create(name, canvas_->transform());
        menu.outerRect = root->AddComponent<RectTransform>();
        menu.outerRect->anchoredPosition = {x, 0};
        menu.outerRect->sizeDelta = {400, 0};
        menu.outer = root->AddComponent<CountingGroup>();
        menu.outer->spacing = 10;
        menu.outer->childForceExpandHeight = false;
        root->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        GameObject* heading = GameObject::Create("Heading", root->transform());
        heading->AddComponent<RectTransform>();
        heading->AddComponent<LayoutElement>()->preferredHeight = 50;
        GameObject* list = GameObject::Create("List", root->transform());
        list->AddComponent<RectTransform>();
        menu.inner = list->AddComponent<CountingGroup>();
        menu.inner->spacing = 4;
        menu.inner->childForceExpandHeight = false;
        for (int i = 0; i < 4; ++i) {
            GameObject* row = GameObject::Create(fmt::format("Row {}", i), list->transform());
            row->AddComponent<LayoutElement>()->preferredHeight = 30;
            auto* label = row->AddComponent<Text>();
            label->text = fmt::format("Row {}", i);
            label->fontSize = 20;
            menu.rows.push_back(row->GetComponent<RectTransform>());
        }
        return menu;
    }
    void ResetCounts() {
        for (Menu* menu : {&left_, &right_})
            menu->outer->passes = menu->inner->passes = 0;
    }
    GameObject* canvas_ = nullptr;
    Menu left_, right_;
};

TEST_F(LayoutPassTest, AStillCanvasRunsNoLayoutAndKeepsItsPlaces) {
    // 50 + 10 + (4 x 30 + 3 x 4) = 192.
    EXPECT_FLOAT_EQ(left_.outerRect->rect().height, 192);
    EXPECT_FLOAT_EQ(left_.rows[3]->anchoredPosition.y, -(3 * 34) - 15.0f);
    StepFrames(5);
    for (const Menu* menu : {&left_, &right_}) {
        EXPECT_EQ(menu->outer->passes, 0);
        EXPECT_EQ(menu->inner->passes, 0);
    }
    EXPECT_FLOAT_EQ(left_.outerRect->rect().height, 192);
    EXPECT_FLOAT_EQ(left_.rows[3]->anchoredPosition.y, -(3 * 34) - 15.0f);
}

// Each change deep in the left menu re-lays the left menu (its inner list and the list above it) in
// the same frame, leaves the right menu alone, and then rests.
TEST_F(LayoutPassTest, AChangeDeepInAMenuReLaysThatMenuAndItsLayoutParentsOnly) {
    struct Case {
        const char* name;
        std::function<void(LayoutPassTest::Menu&)> change;
        float height; // the left menu's height after the change
        float lastRowY;
    };
    const std::vector<Case> cases = {
        {"a row's preferred height",
         [](Menu& m) { m.rows[1]->GetComponent<LayoutElement>()->preferredHeight = 60; }, 222,
         -(3 * 34) - 30 - 15.0f},
        {"a row made inactive", [](Menu& m) { m.rows[1]->gameObject()->SetActive(false); }, 158,
         -(2 * 34) - 15.0f},
        {"the inner spacing", [](Menu& m) { m.inner->spacing = 14; }, 222, -(3 * 44) - 15.0f},
        {"a row's layout element disabled, its label's height taking over",
         [](Menu& m) { m.rows[0]->GetComponent<LayoutElement>()->SetEnabled(false); }, -1, -1},
        // The row's layout element holds its height: the pass runs and places it as before.
        {"a label's text", [](Menu& m) { m.rows[2]->GetComponent<Text>()->text = "Row two\nin two lines"; },
         192, -(3 * 34) - 15.0f},
        {"a row moved to the top", [](Menu& m) { m.rows[3]->transform()->SetAsFirstSibling(); }, 192,
         -(3 * 34) - 15.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        const float rightHeight = right_.outerRect->rect().height;
        const float before = left_.outerRect->rect().height;
        c.change(left_);
        StepFrames(1);
        EXPECT_GT(left_.inner->passes, 0);
        EXPECT_GT(left_.outer->passes, 0);
        EXPECT_EQ(right_.inner->passes, 0);
        EXPECT_EQ(right_.outer->passes, 0);
        if (c.height >= 0) {
            EXPECT_FLOAT_EQ(left_.outerRect->rect().height, c.height);
            EXPECT_FLOAT_EQ(left_.inner->transform()
                                ->GetChild(3)
                                ->gameObject()
                                ->GetComponent<RectTransform>()
                                ->anchoredPosition.y,
                            c.lastRowY);
        } else {
            EXPECT_NE(left_.outerRect->rect().height, before);
        }
        EXPECT_FLOAT_EQ(right_.outerRect->rect().height, rightHeight);
        // At rest again within a frame of checking.
        StepFrames(2);
        ResetCounts();
        StepFrames(3);
        EXPECT_EQ(left_.inner->passes, 0);
        EXPECT_EQ(left_.outer->passes, 0);
    }
}

// What comes from above a layout tree: the width of its own rect, set by code.
TEST_F(LayoutPassTest, ResizingAMenuFromOutsideReLaysIt) {
    left_.outerRect->sizeDelta.x = 300;
    StepFrames(1);
    EXPECT_GT(left_.inner->passes, 0);
    EXPECT_EQ(right_.inner->passes, 0);
    EXPECT_FLOAT_EQ(left_.rows[0]->sizeDelta.x, 300);
    EXPECT_FLOAT_EQ(right_.rows[0]->sizeDelta.x, 400);
}

} // namespace
} // namespace engine::ui
