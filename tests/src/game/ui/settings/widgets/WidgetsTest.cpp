/*
 * Drives the settings-menu widgets through simulated frames and compares the links, scroll
 * offsets, alpha and positions they leave behind. WidgetsTest supplies the menu builder and a
 * label helper; the derived fixtures add a scroll view, a phone platform or a chosen frame time. A
 * test builds its objects, assigns the widget's fields, then calls Refresh or steps frames before
 * checking. Where a widget acts on being enabled, its object is switched off while the fields are
 * filled in, and that order must be kept.
 */
#include "game/ui/settings/widgets/AutoScrollRect.h"
#include "game/ui/settings/widgets/EnableOnPlatform.h"
#include "game/ui/settings/widgets/GridMenuOrderUpdater.h"
#include "game/ui/settings/widgets/MainMenuPanelAnimator.h"
#include "game/ui/settings/widgets/MenuOrderUpdater.h"
#include "game/ui/settings/widgets/UIFader.h"
#include "game/ui/settings/widgets/UIObjectMover.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "support/EngineTest.h"
#include "support/UiDriver.h"

#include <fmt/format.h>

#include <cmath>

using namespace engine;
using namespace engine::ui;

namespace {

class WidgetsTest : public engine::testing::EngineTest {
protected:
    // A menu of `count` buttons under one parent; returns the buttons in child order.
    std::vector<Button*> MakeMenu(GameObject* menu, int count) {
        // Child order equals index order, so item i is buttons[i] and its name tells which item a
        // link reached.
        std::vector<Button*> buttons;
        for (int i = 0; i < count; ++i)
            buttons.push_back(
                GameObject::Create(fmt::format("Item {}", i), menu->transform())->AddComponent<Button>());
        return buttons;
    }
    // Cuts the five characters of "Item " off the linked object's name, so "Item 1 inner" reads "1
    // inner"; an unset link reads "-". A name shorter than five characters would make substr
    // throw.
    static std::string Name(const Ref<Selectable>& link) {
        Selectable* s = link.Get();
        return s ? s->gameObject()->name.substr(5) : "-";
    }
};

TEST_F(WidgetsTest, ListRingKeepsSideLinksAndSkipsHiddenAndNonInteractableItems) {
    GameObject* menu = GameObject::Create("Menu");
    auto buttons = MakeMenu(menu, 5);
    // An item whose selectable sits below it, a hidden one and a switched-off one.
    GameObject* holder = buttons[1]->gameObject();
    // The button goes at once, leaving a holder with no selectable of its own, so the updater has
    // to look below the child to find one.
    DestroyImmediate(buttons[1]);
    auto* nested = GameObject::Create("Item 1 inner", holder->transform())->AddComponent<Button>();
    buttons[1] = nested;
    buttons[3]->gameObject()->SetActive(false);
    buttons[4]->interactable = false;
    // Set beforehand, the left link and the wrap flag must come through Refresh unchanged, even
    // though the link points at an item the ring leaves out.
    buttons[0]->navigation.selectOnLeft = buttons[4];
    buttons[0]->navigation.wrapAround = true;
    menu->AddComponent<MenuOrderUpdater>()->Refresh();
    // Items: 0, 1 (inner), 2.
    EXPECT_EQ(Name(buttons[0]->navigation.selectOnUp), "2");
    EXPECT_EQ(Name(buttons[0]->navigation.selectOnDown), "1 inner");
    EXPECT_EQ(Name(buttons[1]->navigation.selectOnDown), "2");
    EXPECT_EQ(Name(buttons[2]->navigation.selectOnDown), "0");
    EXPECT_EQ(Name(buttons[0]->navigation.selectOnLeft), "4");
    EXPECT_TRUE(buttons[0]->navigation.wrapAround);
    EXPECT_EQ(buttons[0]->navigation.mode, Navigation::Mode::Automatic);
    // The item left out of the ring gets no up link of its own.
    EXPECT_FALSE(buttons[4]->navigation.selectOnUp);

    // Three items: up on the first is the third, down on the third the first.
    GameObject* three = GameObject::Create("Three");
    auto items = MakeMenu(three, 3);
    items[1]->navigation.selectOnRight = items[0];
    three->AddComponent<MenuOrderUpdater>()->Refresh();
    EXPECT_EQ(Name(items[0]->navigation.selectOnUp), "2");
    EXPECT_EQ(Name(items[2]->navigation.selectOnDown), "0");
    EXPECT_EQ(Name(items[1]->navigation.selectOnRight), "0");
    EXPECT_FALSE(items[1]->navigation.selectOnLeft);

    // No items: nothing changes.
    GameObject* empty = GameObject::Create("Empty");
    empty->AddComponent<MenuOrderUpdater>()->Refresh();
}

TEST_F(WidgetsTest, GridLinksFollowTheTable) {
    struct Link {
        int from;
        char direction;
        int to;
    };
    struct Case {
        int count;
        std::vector<Link> links;
    };
    // Six items fill two rows, so up from 1 wraps within its column: 1 - 3 + 6 = 4. Seven leave a
    // single item in the third row, and up then lands by index, not by column: 1 - 3 + 7 = 5 and 0
    // - 3 + 7 = 4. Down from 4 or 6 runs past the end and expects 0.
    const Case cases[] = {
        {6, {{1, 'U', 4}, {4, 'D', 1}, {0, 'L', 5}, {5, 'R', 0}, {1, 'D', 4}, {3, 'U', 0}}},
        {7, {{1, 'U', 5}, {4, 'D', 0}, {6, 'D', 0}, {6, 'U', 3}, {0, 'U', 4}, {2, 'D', 5}, {6, 'R', 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        GameObject* menu = GameObject::Create("Grid");
        auto* grid = menu->AddComponent<GridLayoutGroup>();
        grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        grid->constraintCount = 3;
        auto buttons = MakeMenu(menu, c.count);
        auto* updater = menu->AddComponent<GridMenuOrderUpdater>();
        updater->gridLayout = grid;
        updater->Refresh();
        for (const Link& link : c.links) {
            SCOPED_TRACE(fmt::format("{} {}", link.from, link.direction));
            const Navigation& nav = buttons[size_t(link.from)]->navigation;
            // A letter other than U, D and L selects the right link.
            const Ref<Selectable>& target = link.direction == 'U'   ? nav.selectOnUp
                                            : link.direction == 'D' ? nav.selectOnDown
                                            : link.direction == 'L' ? nav.selectOnLeft
                                                                    : nav.selectOnRight;
            EXPECT_EQ(Name(target), std::to_string(link.to));
            // Grid links need the explicit mode, unlike the list ring above, which leaves the mode
            // automatic.
            EXPECT_EQ(nav.mode, Navigation::Mode::Explicit);
        }
        // Removes the grid at once, so the next case starts without leftover items of the same
        // names.
        DestroyImmediate(menu);
    }
}

// A 400 by 300 view with content hung from its top edge, the follower under test and one button
// outside. The selection is the input and the content's anchored y the output.
class AutoScrollTest : public WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        canvas_ = engine::testing::UiDriver::MakeCanvas();
        GameObject* view = engine::testing::UiDriver::MakeImage("View", canvas_, {400, 360}, {400, 300});
        view->AddComponent<RectMask2D>();
        scroll_ = view->AddComponent<ScrollRect>();
        auto* content = GameObject::Create("Content", view->transform())->AddComponent<RectTransform>();
        // Anchored along the view's top edge with its pivot at the top, the content has an
        // anchored y equal to the distance scrolled down, 0 being the top.
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        content_ = content;
        scroll_->content = content;
        auto* follower = view->AddComponent<AutoScrollRect>();
        follower->viewportRectTransform = view->GetComponent<RectTransform>();
        follower->contentRectTransform = content;
        // The follower's scrollRect is not assigned here; it has to pick up the ScrollRect added
        // to the same object above.
        EXPECT_EQ(follower->scrollRect.Get(), scroll_);
        outside_ = engine::testing::UiDriver::MakeImage("Outside", canvas_, {1000, 100}, {50, 50})
                       ->AddComponent<Button>();
    }
    // Rows of 60 px from the content's top, 68 apart.
    void Rows(int count) {
        // The last row has no gap after it, hence the 8 taken off: 12 rows give 12 * 68 - 8 = 808.
        content_->sizeDelta = {0, float(count) * 68 - 8};
        for (int i = 0; i < count; ++i) {
            auto* row = GameObject::Create(fmt::format("Row {}", i), content_->transform());
            row->AddComponent<Image>();
            auto* rt = row->GetComponent<RectTransform>();
            rt->anchorMin = rt->anchorMax = {0.5f, 1};
            rt->pivot = {0.5f, 1};
            rt->anchoredPosition = {0, -68.0f * float(i)};
            rt->sizeDelta = {380, 60};
            rows_.push_back(row->AddComponent<Button>());
        }
    }
    // Null clears the selection. The frame lets the follower react before the caller checks.
    void Select(Selectable* s) {
        EventSystem::Get().SetSelectedGameObject(s ? s->gameObject() : nullptr);
        StepFrames(1);
    }

    GameObject* canvas_ = nullptr;
    ScrollRect* scroll_ = nullptr;
    RectTransform* content_ = nullptr;
    Button* outside_ = nullptr;
    std::vector<Button*> rows_;
};

TEST_F(AutoScrollTest, ScrollsOnlyAsFarAsShowsTheSelection) {
    Rows(12);
    StepFrames(1);
    // 808 of content in 300: 508 to scroll.
    Select(nullptr);
    EXPECT_FLOAT_EQ(content_->anchoredPosition.y, 0);
    // A selected object that is not inside the content must not scroll it either.
    Select(outside_);
    EXPECT_FLOAT_EQ(content_->anchoredPosition.y, 0);
    // Row 3 spans 204..264, already inside the 300 px view, so nothing moves.
    Select(rows_[3]);
    EXPECT_FLOAT_EQ(content_->anchoredPosition.y, 0);
    // Row 5 spans 340..400 from the top: it pokes out by 100.
    Select(rows_[5]);
    EXPECT_NEAR(content_->anchoredPosition.y, 100, 1e-3);
    // More frames with the same selection must not add the shift again.
    StepFrames(3);
    EXPECT_NEAR(content_->anchoredPosition.y, 100, 1e-3);
    // Back up to row 0: its top meets the view's top.
    Select(rows_[0]);
    EXPECT_NEAR(content_->anchoredPosition.y, 0, 1e-3);
    // The last row: the view's bottom meets its bottom, and repeated shifts stay at the end.
    Select(rows_[11]);
    StepFrames(3);
    EXPECT_NEAR(content_->anchoredPosition.y, 508, 1e-3);
    // The normalized position counts from the bottom, so 0 is the end of the content.
    EXPECT_NEAR(scroll_->verticalNormalizedPosition(), 0, 1e-6);
}

TEST_F(AutoScrollTest, ContentExactlyAsTallAsTheViewNeverGivesAnInfinitePosition) {
    Rows(4);
    // Rows(4) gave a height of 264; 300 equals the view, so the distance to scroll is zero and
    // dividing a shift by it would give an infinite position.
    content_->sizeDelta = {0, 300};
    // A row hanging below the content's end pokes out of the view.
    rows_[3]->rectTransform()->anchoredPosition = {0, -280};
    StepFrames(1);
    Select(rows_[3]);
    StepFrames(2);
    EXPECT_TRUE(std::isfinite(scroll_->verticalNormalizedPosition()));
    // Row 3 now spans 280..340, 40 px past the view, yet with no room to scroll the content stays
    // put.
    EXPECT_FLOAT_EQ(content_->anchoredPosition.y, 0);
}

TEST_F(WidgetsTest, FaderFadesInOnEachEnableAndAZeroDurationStaysHidden) {
    GameObject* panel = GameObject::Create("Panel");
    // Kept off while the fields are filled, so the first enable already sees the group and the
    // duration.
    panel->SetActive(false);
    auto* group = panel->AddComponent<CanvasGroup>();
    auto* fader = panel->AddComponent<UIFader>();
    fader->_canvasGroup = group;
    fader->_fadeInDuration = 0.5f;
    panel->SetActive(true);
    EXPECT_LT(group->alpha, 0.1f);
    StepFrames(16);
    // The expected half fits frames of 1/64 s: 16 of them are 0.25 s of the 0.5 s fade. The
    // tolerance of 1/32 is the alpha gained in one such frame.
    EXPECT_NEAR(group->alpha, 0.5f, 1.0f / 32 + 1e-5);
    StepFrames(40);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    panel->SetActive(false);
    panel->SetActive(true);
    EXPECT_LT(group->alpha, 0.1f);
    StepFrames(40);
    EXPECT_FLOAT_EQ(group->alpha, 1);

    // The last fade ended at alpha 1, so the 0 expected below shows that enabling resets alpha
    // even when no fade follows.
    fader->_fadeInDuration = 0;
    panel->SetActive(false);
    panel->SetActive(true);
    StepFrames(10);
    EXPECT_EQ(group->alpha, 0);
}

TEST_F(WidgetsTest, PanelAnimatorSlidesBothPanelsAndANewSlideReplacesTheOld) {
    auto place = [](const char* name, float x, float y) {
        auto* t = GameObject::Create(name)->transform();
        t->SetPosition({x, y, 0});
        return t;
    };
    auto* animator = GameObject::Create("Animator")->AddComponent<MainMenuPanelAnimator>();
    animator->centerAnchor = place("C", 0, 0);
    animator->leftAnchor = place("L", -10, 0);
    animator->rightAnchor = place("R", 10, 0);
    animator->upperAnchor = place("U", 0, 10);
    animator->lowerAnchor = place("D", 0, -10);
    animator->centerPanel = place("Centre panel", 0, 0);
    animator->leftPanel = place("Left panel", -10, 0);
    animator->lowerPanel = place("Lower panel", 0, -10);
    // Showing the left panel sends the centre one toward the right anchor at x = 10.
    animator->ShowLeft();
    StepFrames(13);
    // Ease-in: slow at first.
    EXPECT_LT(animator->centerPanel->position().x, 5);
    EXPECT_GT(animator->centerPanel->position().x, 0);
    // Called while the first slide is still running: had that one gone on, it would keep pulling
    // the centre panel to the right.
    animator->HideLeft();
    StepSeconds(0.5);
    EXPECT_TRUE(Vector3::ExactlyEquals(animator->centerPanel->position(), {0, 0, 0}) ||
                (std::abs(animator->centerPanel->position().x) < 1e-4f));
    EXPECT_NEAR(animator->leftPanel->position().x, -10, 1e-4);
    // The vertical pair works alike: the lower panel rises to the middle and the centre one leaves
    // for the upper anchor at y = 10.
    animator->ShowLower();
    StepSeconds(0.5);
    EXPECT_NEAR(animator->centerPanel->position().y, 10, 1e-4);
    EXPECT_NEAR(animator->lowerPanel->position().y, 0, 1e-4);
}

TEST_F(WidgetsTest, EnableOnPlatformShowsPhoneOnlyObjectsOnPhonesOnly) {
    // phoneOnly relies on the default of onMobile; changing that default would flip this test.
    auto* phoneOnly = GameObject::Create("Phone only")->AddComponent<EnableOnPlatform>();
    auto* desktopOnly = GameObject::Create("Desktop only")->AddComponent<EnableOnPlatform>();
    // Set after AddComponent, so the widget has to act on the flag in the stepped frame, not at
    // the moment it is added.
    desktopOnly->onMobile = false;
    StepFrames(1);
    EXPECT_FALSE(phoneOnly->gameObject()->activeSelf());
    EXPECT_TRUE(desktopOnly->gameObject()->activeSelf());
}

class PhoneWidgetsTest : public WidgetsTest {
protected:
    // Changes the platform alone, so the phone test differs from the desktop one in nothing else
    // of the configuration.
    EngineConfig MakeConfig() override {
        EngineConfig config = WidgetsTest::MakeConfig();
        config.platform = Platform::Phone;
        return config;
    }
};

TEST_F(PhoneWidgetsTest, EnableOnPlatformOnAPhone) {
    auto* phoneOnly = GameObject::Create("Phone only")->AddComponent<EnableOnPlatform>();
    auto* desktopOnly = GameObject::Create("Desktop only")->AddComponent<EnableOnPlatform>();
    desktopOnly->onMobile = false;
    StepFrames(1);
    EXPECT_TRUE(phoneOnly->gameObject()->activeSelf());
    EXPECT_FALSE(desktopOnly->gameObject()->activeSelf());
}

// The mover ends on its point whatever the frame time.
class MoverTest : public WidgetsTest, public ::testing::WithParamInterface<int64_t> {
protected:
    EngineConfig MakeConfig() override {
        EngineConfig config = WidgetsTest::MakeConfig();
        config.fixedStepNs = GetParam();
        return config;
    }
};

TEST_P(MoverTest, EasesOutAndEndsExactlyOnTheEndPoint) {
    GameObject* object = GameObject::Create("Mover");
    object->SetActive(false);
    auto* mover = object->AddComponent<UIObjectMover>();
    mover->_startPoint = {0, 0, 0};
    mover->_endPoint = {0.3f, 10.1f, -7.7f};
    mover->_movementDuration = 0.7f;
    object->SetActive(true);
    EXPECT_TRUE(Vector3::ExactlyEquals(object->transform()->localPosition(), {0, 0, 0}));
    // At the midpoint y moves about 10.1 per full duration, so one 33 ms frame is worth roughly
    // 0.48 and the tolerance of 1 below covers two.
    StepSeconds(0.35);
    // Halfway in time, three quarters of the way (t(2 - t) at t = 0.5), give or take a frame.
    EXPECT_NEAR(object->transform()->localPosition().y, 10.1f * 0.75f, 1.0f);
    StepSeconds(0.5);
    EXPECT_TRUE(Vector3::ExactlyEquals(object->transform()->localPosition(), mover->_endPoint));
}

// One frame time is exactly 1/64 s, the other about 1/30 s. Neither hits 0.7 s: 44 steps of the
// first make 0.6875 s and 21 of the second fall 7 ns short, so the final step overshoots and must
// be cut to the end point.
INSTANTIATE_TEST_SUITE_P(FrameTimes, MoverTest, ::testing::Values(int64_t(15625000), int64_t(33333333)));

} // namespace
