/*
 * Checks how a rect's size and place follow from anchors, pivot and parent, how canvases scale,
 * how canvas groups combine down the hierarchy, and which images a screen point hits. Most checks
 * read their result right after a write, without stepping a frame, since rects, scales and group
 * values are worked out when asked for. Size-change calls are the exception and need a frame to
 * arrive. Expected numbers rest on the 1280x720 null screen.
 */
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "support/EngineTest.h"

namespace engine::ui {
namespace {

class LayoutTest : public testing::EngineTest {
protected:
    // A 1280x720 canvas (the null back-end's screen) with a 400x200 panel centred in it.
    RectTransform* MakePanel() {
        // The canvas carries no scaler, so one canvas unit is one pixel and the panel's numbers
        // can be read directly.
        auto* canvasObject = GameObject::Create("Canvas");
        canvasObject->AddComponent<Canvas>();
        auto* panel = GameObject::Create("Panel", canvasObject->transform())->AddComponent<RectTransform>();
        panel->sizeDelta = {400, 200};
        return panel;
    }
    static RectTransform* Child(RectTransform* parent) {
        return GameObject::Create("Child", parent->transform())->AddComponent<RectTransform>();
    }
};

// The size is the anchors' span of the parent plus sizeDelta, and the rect is measured from the
// child's own pivot. With the inset, 400 - 20 = 380 and 200 - 10 = 190, so the rect starts at
// (-190, -95). The pivot's position counts from the parent's pivot: for the bottom-left case the
// corner (-200, -100) plus the offset (10, 20) gives (-190, -80).
TEST_F(LayoutTest, RectFromAnchorsPivotAndStretch) {
    auto* panel = MakePanel();
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect rect;
        Vector2 pivotPosition;
    };
    const Case cases[] = {
        {"centred point",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {-50, -25, 100, 50},
         {0, 0}},
        {"bottom-left pivot", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {0, 0, 100, 50}, {-190, -80}},
        {"top-right anchor", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {30, 30}, {-30, -30, 30, 30}, {200, 100}},
        {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-200, -100, 400, 200}, {0, 0}},
        {"stretch with inset",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -10},
         {-190, -95, 380, 190},
         {0, 0}},
        {"horizontal stretch at the top",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, -5},
         {0, 40},
         {-200, -40, 400, 40},
         {0, 95}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* child = Child(panel);
        child->anchorMin = c.anchorMin;
        child->anchorMax = c.anchorMax;
        child->pivot = c.pivot;
        child->anchoredPosition = c.anchoredPosition;
        child->sizeDelta = c.sizeDelta;
        EXPECT_EQ(child->rect(), c.rect);
        EXPECT_TRUE(child->localPivotPosition() == c.pivotPosition);
        DestroyImmediate(child->gameObject());
    }
    // A write is seen by the very next read.
    panel->sizeDelta = {500, 300};
    EXPECT_EQ(panel->rect(), Rect(-250, -150, 500, 300));
}

// Counts the calls a component gets when its object's rect changes size.
class SizeProbe final : public Behaviour, public RectSizeListener {
public:
    int calls = 0;
    void OnRectSizeChanged() override { ++calls; }
};

TEST_F(LayoutTest, SizeChangedFiresOnceInThePassAfterAChangeAndNeverFirst) {
    auto* panel = MakePanel();
    auto* child = Child(panel);
    // Stretched over the panel with no inset, the child takes its size from the parent, so it must
    // be told of a change although none of its own fields is written.
    child->anchorMin = {0, 0};
    child->anchorMax = {1, 1};
    child->sizeDelta = {0, 0};
    auto* probe = child->gameObject()->AddComponent<SizeProbe>();
    auto* panelProbe = panel->gameObject()->AddComponent<SizeProbe>();
    // The first passes find a size where there was none before; that is not a change and must not
    // call the listeners.
    StepFrames(2);
    EXPECT_EQ(probe->calls, 0);
    panel->sizeDelta = {300, 300};
    // Still zero straight after the write: listeners run in the frame's pass and not inside the
    // assignment, so several writes before a frame do not call them in between.
    EXPECT_EQ(probe->calls, 0);
    StepFrames(1);
    EXPECT_EQ(panelProbe->calls, 1);
    EXPECT_EQ(probe->calls, 1);
    StepFrames(3);
    EXPECT_EQ(probe->calls, 1);
}

TEST_F(LayoutTest, CanvasScalerMatchesWidthOrHeightOnALogScale) {
    // The scaler stands alone without an object or canvas, as ComputeScale takes the screen size
    // as its argument.
    CanvasScaler scaler;
    scaler.uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1920, 1080};
    // 1280/1920 and 720/1080 are both 2/3, so the match value must make no difference on a screen
    // of the same shape.
    for (float match : {0.0f, 0.3f, 1.0f}) {
        scaler.matchWidthOrHeight = match;
        EXPECT_NEAR(scaler.ComputeScale({1280, 720}), 2.0f / 3.0f, 1e-5f);
    }
    scaler.matchWidthOrHeight = 0.2f;
    // The width ratio is 1080/1920 = 0.5625 and the height ratio 1.7778, or -0.83 and +0.83 as
    // base-2 logarithms. A fifth of the way between them is -0.498, and 2 to that power is 0.7081;
    // a plain linear blend would give 0.8056. Matching 0.8 mirrors it to 1.4123, the reciprocal.
    EXPECT_NEAR(scaler.ComputeScale({1080, 1920}), 0.7081f, 1e-4f);
    scaler.matchWidthOrHeight = 0.8f;
    EXPECT_NEAR(scaler.ComputeScale({1080, 1920}), 1.4123f, 1e-4f);
    scaler.uiScaleMode = ScaleMode::ConstantPixelSize;
    scaler.scaleFactor = 2;
    EXPECT_EQ(scaler.ComputeScale({1080, 1920}), 2.0f);
}

TEST_F(LayoutTest, CanvasRectIsTheScreenDividedByTheScale) {
    auto* object = GameObject::Create("Canvas");
    object->AddComponent<Canvas>();
    auto* scaler = object->AddComponent<CanvasScaler>();
    scaler->scaleFactor = 2;
    // 1280x720 divided by 2 is 640x360, and the rect starts at minus half of that because the
    // pivot is in the middle.
    EXPECT_EQ(object->GetComponent<RectTransform>()->rect(), Rect(-320, -180, 640, 360));
}

TEST_F(LayoutTest, CanvasGroupsMultiplyAlphaAndAndTheirFlags) {
    auto* outer = GameObject::Create("Outer");
    auto* a = outer->AddComponent<CanvasGroup>();
    a->alpha = 0.5f;
    auto* inner = GameObject::Create("Inner", outer->transform());
    auto* b = inner->AddComponent<CanvasGroup>();
    b->alpha = 0.4f;
    auto* leaf = GameObject::Create("Leaf", inner->transform());
    // 0.5 x 0.4 = 0.2: the leaf has no group of its own and takes the product of those above it.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*leaf), 0.2f);
    EXPECT_TRUE(CanvasGroup::BlocksRaycasts(*leaf));
    a->blocksRaycasts = false;
    EXPECT_FALSE(CanvasGroup::BlocksRaycasts(*leaf));
    // A group counts for its own object too, not just for what lies below it.
    EXPECT_FALSE(CanvasGroup::BlocksRaycasts(*outer));
    b->interactable = false;
    EXPECT_FALSE(CanvasGroup::Interactable(*leaf));
    // Flags pass downwards only, so the inner group leaves the outer object interactable.
    EXPECT_TRUE(CanvasGroup::Interactable(*outer));
    b->SetEnabled(false);
    // A disabled group drops out of the product, which leaves the outer 0.5.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*leaf), 0.5f);
}

class HitTest : public testing::EngineTest {
protected:
    GameObject* MakeCanvas(const char* name, int order) {
        auto* object = GameObject::Create(name);
        object->AddComponent<Canvas>()->sortingOrder = order;
        return object;
    }
    // An image of the size at the screen position (its rect's centre), parented under `parent`.
    Image* MakeImage(const char* name, GameObject* parent, Vector2 center, Vector2 size) {
        auto* object = GameObject::Create(name, parent->transform());
        auto* image = object->AddComponent<Image>();
        auto* rt = object->GetComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        // Anchored at the parent's bottom-left corner, which is where the offset counts from.
        Vector2 corners[4];
        // The corner is read once, here, so the parent must already have its final place. For
        // "nested", the parent spans 75 to 125, and the offset becomes 100 - 75 = 25 on each axis.
        parent->GetComponent<RectTransform>()->GetWorldCorners(corners);
        rt->anchoredPosition = center - corners[0];
        rt->sizeDelta = size;
        return image;
    }
    std::vector<std::string> Names(Vector2 point) {
        std::vector<RaycastResult> hits;
        UiSystem::RaycastAll(point, hits);
        std::vector<std::string> names;
        for (auto& hit : hits)
            names.push_back(hit.gameObject->name);
        return names;
    }
};

// The higher sorting order comes first; with equal orders the canvas made later wins, and within a
// canvas a child lies above its parent and a later sibling above an earlier one.
TEST_F(HitTest, TopMostFirstAcrossCanvasesSiblingsNestingAndFlags) {
    auto* low = MakeCanvas("Low", 0);
    auto* high = MakeCanvas("High", 5);
    auto* tie = MakeCanvas("Tie", 0);
    MakeImage("back", low, {100, 100}, {100, 100});
    auto* front = MakeImage("front", low, {100, 100}, {50, 50});
    MakeImage("nested", front->gameObject(), {100, 100}, {20, 20});
    MakeImage("overlay", high, {100, 100}, {10, 10});
    MakeImage("tie", tie, {100, 100}, {10, 10});
    auto* faded = MakeImage("transparent", tie, {300, 300}, {10, 10});
    // Full transparency does not take an image out of the hits; only raycastTarget does, which is
    // why the 200x200 image below is absent from every result.
    faded->color.a = 0;
    auto* notTarget = MakeImage("not a target", tie, {100, 100}, {200, 200});
    notTarget->raycastTarget = false;

    struct Case {
        Vector2 point;
        std::vector<std::string> names;
    };
    // "back" spans 50 to 150, "front" 75 to 125 and "nested" 90 to 110 on both axes, so (120, 120)
    // meets the first two only.
    const Case cases[] = {
        {{100, 100}, {"overlay", "tie", "nested", "front", "back"}},
        {{120, 120}, {"front", "back"}},
        {{149, 100}, {"back"}},
        // Half-open edges: the left and bottom edges are inside, the right and top are not.
        {{50, 50}, {"back"}},
        {{150, 100}, {}},
        {{300, 300}, {"transparent"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::vector<float>{c.point.x, c.point.y}));
        EXPECT_EQ(Names(c.point), c.names);
    }

    auto* group = front->gameObject()->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_EQ(Names({120, 120}), std::vector<std::string>{"back"});
}

TEST_F(HitTest, ARotatedRectIsTestedInItsOwnSpace) {
    auto* canvas = MakeCanvas("Canvas", 0);
    auto* image = MakeImage("bar", canvas, {200, 200}, {200, 20});
    // Turned by 90 degrees, the 200x20 bar covers x 190 to 210 and y 100 to 300. Tested without
    // the turn, (280, 200) would hit and (200, 280) would miss.
    image->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 90));
    EXPECT_EQ(Names({200, 280}), std::vector<std::string>{"bar"});
    EXPECT_TRUE(Names({280, 200}).empty());
    EXPECT_TRUE(UiSystem::RectangleContainsScreenPoint(*image->GetComponent<RectTransform>(), {205, 150}));
}

} // namespace
} // namespace engine::ui
