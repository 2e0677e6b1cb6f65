// The editor's action menus as built for the editor scene, driven by the pointer: the quick action
// menu's one-time build, its outside-click rule for either button, the notices hidden while it is
// open, and its entries' action; the general menu's placement at screen edges (bottom-left screen
// pixels), its entries that only grow and still count when hidden, and its click callback.

#include "Vesk.LD.Runtime/editor/menu/LdActionMenus.h"
#include "Vesk.LD.Runtime/editor/menu/LdActionMenuEntry.h"
#include "Vesk.LD.Runtime/editor/menu/LdGeneralActionMenu.h"
#include "Vesk.LD.Runtime/editor/menu/LdQuickActionMenu.h"
#include "Vesk.LD.Runtime/editor/menu/LdQuickActionMenuButton.h"
#include "Vesk.LD.Runtime/model/DrawTextObject.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/TextNotification.h"

#include "DrumelRunTime/GameUtil.h"

#include "engine/core/PlayTrace.h"
#include "engine/events/BusObserver.h"
#include "engine/events/EventListener.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/EngineTest.h"
#include "support/UiDriver.h"

#include <memory>
#include <string>
#include <vector>

using namespace engine;
using Lines = std::vector<std::string>;

namespace {

// Stands in for the screen manager, which opens and closes the quick menu on its event.
class QuickMenuSwitch final : public EventListener {
public:
    Ref<LdQuickActionMenu> menu;
    void OnShowLdQuickAction(bool show) {
        // The reference is checked on each event, so one that arrives with no menu to act on is
        // ignored.
        if (LdQuickActionMenu* m = menu.Get())
            show ? m->Enter() : m->Exit();
    }

protected:
    const ListenerTable& Listeners() const override {
        // Built on the first call and shared by all instances; it holds the method, not the
        // object.
        static const ListenerTable table{
            On<&QuickMenuSwitch::OnShowLdQuickAction>("OnShowLdQuickAction", {LDEvent::ShowLdQuickAction})};
        return table;
    }
};

// Fixture for both menus: it builds them on one canvas, moves the pointer through the driver or
// directly, and records the level editor's events as text, so that a test can compare what was
// sent and in which order.
class LdActionMenusTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        PlayTrace::OpenMemory();
        driver_ = std::make_unique<engine::testing::UiDriver>([this] { StepFrames(1); });
        SetMouse({1270, 710});
        notices_ = GameObject::Create("Notices")->AddComponent<TextNotification>();
        canvas_ = engine::testing::UiDriver::MakeCanvas();
        menus_ = BuildLdActionMenus(canvas_);
        // Set before the first opening, because the entries are built once and later openings
        // reuse them.
        menus_.quick->actionList = std::vector<LdQuickActionEntry>{
            {"ratio check", "Ratio check"}, {"unit analyzer", "Unit analyzer"}, {"console", "Console"}};
        auto* menuSwitch = GameObject::Create("Switch")->AddComponent<QuickMenuSwitch>();
        menuSwitch->menu = menus_.quick;
        observer_ = BusObserver::Add([this](EventKey event, const EventArgs& args) {
            const std::string name = event.ToString();
            // Finding the prefix at position 0 keeps only names that begin with it. A kept event
            // reads like "LDEvent.ShowLdQuickAction false", with string arguments in quotes.
            if (name.rfind("LDEvent.", 0) == 0)
                events_.push_back(name + " " + BusObserver::FormatArgs(args));
        });
        StepFrames(1);
    }
    void TearDown() override {
        // The observer's callback captures this fixture, so it is removed before the rest is torn
        // down and cannot write to events_ afterwards.
        BusObserver::Remove(observer_);
        PlayTrace::Close();
        EngineTest::TearDown();
    }
    // Hands over the events gathered so far and leaves the list empty, so each check sees only
    // what came since the last call.
    Lines Events() {
        Lines out;
        out.swap(events_);
        return out;
    }
    Transform* QuickRoot() const { return menus_.quick->menuButtonRoot.Get(); }
    // The index follows the order of actionList and must be below the root's child count, as
    // nothing is checked here.
    ui::RectTransform& QuickEntry(int i) const {
        return *QuickRoot()->GetChild(i)->gameObject()->GetComponent<ui::RectTransform>();
    }
    // Corner 0 is the bottom left and 2 the top right; i must be from 0 to 3.
    Vector2 Corner(const ui::RectTransform& rect, int i) const {
        Vector2 corners[4];
        rect.GetWorldCorners(corners);
        return corners[i];
    }
    // Opens through the event, as the editor does, so QuickMenuSwitch makes the call to Enter. The
    // last line throws away the opening's own event, which would otherwise head the next
    // comparison.
    void Open() {
        GameUtil::Dispatch(nullptr, LDEvent::ShowLdQuickAction, true);
        StepFrames(1);
        Events();
    }

    std::unique_ptr<engine::testing::UiDriver> driver_;
    GameObject* canvas_ = nullptr;
    TextNotification* notices_ = nullptr;
    LdActionMenus menus_;
    Lines events_;
    // The handle from BusObserver::Add, needed to remove the same observer again.
    int observer_ = 0;
};

TEST_F(LdActionMenusTest, TheQuickMenuBuildsItsEntriesOnceAndHidesTheNoticesWhileOpen) {
    EXPECT_FALSE(menus_.quick->isMenuActived());
    // The second round shows that nothing is built twice: the root must still have 3 children, not
    // 6.
    for (int opening = 0; opening < 2; ++opening) {
        Open();
        EXPECT_TRUE(menus_.quick->isMenuActived());
        EXPECT_FALSE(notices_->gameObject()->activeSelf());
        ASSERT_EQ(QuickRoot()->childCount(), 3);
        Lines titles;
        for (int i = 0; i < QuickRoot()->childCount(); ++i)
            titles.push_back(
                QuickRoot()->GetChild(i)->GetComponent<LdQuickActionMenuButton>()->mainLabel->text);
        EXPECT_EQ(titles, (Lines{"Ratio check", "Unit analyzer", "Console"}));
        menus_.quick->Exit();
        EXPECT_TRUE(notices_->gameObject()->activeSelf());
    }
    // Closing a closed menu changes nothing.
    notices_->gameObject()->SetActive(false);
    menus_.quick->Exit();
    // The notices were hidden by hand just before, so an Exit that ran in full would have shown
    // them again and failed here.
    EXPECT_FALSE(notices_->gameObject()->activeSelf());
    int lines = 0;
    for (const std::string& line : PlayTrace::Lines())
        lines += line.find(" menu quick action ") != std::string::npos;
    // Two openings and two closings make 4 lines; the Exit on the closed menu adds none.
    EXPECT_EQ(lines, 4);
}

TEST_F(LdActionMenusTest, APressOfEitherButtonOutsideTheEntriesClosesTheQuickMenu) {
    Open();
    const ui::RectTransform& list = *QuickRoot()->gameObject()->GetComponent<ui::RectTransform>();
    // Three pixels in from the bottom-left corner: within the list's frame, yet not on an entry.
    const Vector2 frameCorner = Corner(list, 0) + Vector2(3, 3);
    // Forty pixels to the right of the list's right edge.
    const Vector2 outside = Corner(list, 2) + Vector2(40, 0);
    struct Case {
        const char* what;
        Vector2 at;
        int button;
        bool closes;
    } cases[] = {
        {"left outside", outside, 0, true},
        {"right outside", outside, 1, true},
        {"middle outside", outside, 2, false},
        {"left inside, not on an entry", frameCorner, 0, false},
        {"right inside, not on an entry", frameCorner, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetMouse(c.at);
        StepFrames(1);
        // Press and release fall in separate frames, so the menu gets a frame in which the button
        // is down.
        SetMouseButton(c.button, true);
        StepFrames(1);
        SetMouseButton(c.button, false);
        StepFrames(1);
        // The whole list is compared, so a closing press must send exactly one event and a press
        // that does not close must send none.
        EXPECT_EQ(Events(), c.closes ? Lines{"LDEvent.ShowLdQuickAction false"} : Lines{});
        EXPECT_EQ(menus_.quick->isMenuActived(), !c.closes);
        // Only a closing case needs this: each case has to start with the menu open, and the
        // others leave it so.
        if (c.closes)
            Open();
    }
}

TEST_F(LdActionMenusTest, ChoosingAQuickEntryClosesTheMenuFiresItsKeyAndShowsItsTitleAfterwards) {
    Open();
    driver_->Click(QuickEntry(1));
    // The order matters: the menu is told to close first, and only then is the entry's key fired.
    EXPECT_EQ(Events(),
              (Lines{"LDEvent.ShowLdQuickAction false", "LDEvent.FireLdQuickAction \"unit analyzer\""}));
    EXPECT_FALSE(menus_.quick->isMenuActived());
    EXPECT_TRUE(notices_->gameObject()->activeSelf());
    // Stops the test here if there is no notice, since back() on an empty list is undefined.
    ASSERT_TRUE(TextNotification::instance->textList && !TextNotification::instance->textList->empty());
    EXPECT_EQ(TextNotification::instance->textList->back()->mainLabel->text, "Unit analyzer");
}

class LdGeneralMenuTest : public LdActionMenusTest {
protected:
    // Makes entries numbered from 0: a count of 2 gives "Entry 0" and "Entry 1" with the keys "key
    // 0" and "key 1".
    static std::shared_ptr<LdActionMenuStyle> StyleOf(int count) {
        auto style = std::make_shared<LdActionMenuStyle>();
        for (int i = 0; i < count; ++i)
            style->entries.push_back({"key " + std::to_string(i), "Entry " + std::to_string(i), nullptr});
        return style;
    }
    LdGeneralActionMenu& menu() { return *menus_.general; }
    ui::RectTransform& box() { return *menu().contentNode.Get(); }
    Vector2 Screen() const {
        // This method shares its name with the engine's Screen class. Lookup before :: skips
        // functions, so the class is still found here.
        const Resolution r = Screen::resolution();
        return {float(r.width), float(r.height)};
    }
};

TEST_F(LdGeneralMenuTest, TheBoxStaysOnScreenAtEveryEdge) {
    menu().SetStyle(StyleOf(5));
    menu().Show({300, 300});
    // The box's offset from the shown point. The expected places below are worked out from it, so
    // they hold whatever the offset is.
    const Vector2 rest(menu().contentNodeLocalPosition.x, menu().contentNodeLocalPosition.y);
    EXPECT_EQ(box().anchoredPosition, rest);
    const float w = box().sizeDelta.x;
    const float h = box().sizeDelta.y;
    EXPECT_GT(w, 0.0f);
    // The height is 44 for each entry, so five give 220.
    EXPECT_FLOAT_EQ(h, 5 * (40 + 4));
    const Vector2 screen = Screen();
    // The expected place is given as left edge and vertical centre, because the two directions
    // follow different rules: across, the box flips to the other side of the point; up and down,
    // it is only pushed back until its edge meets the screen's. With a height of 220, a point at y
    // 10 gives a centre of 110. The corner case needs both rules at once.
    struct Case {
        const char* what;
        Vector2 at;
        float x; // the box's left edge on screen
        float centreY;
    } cases[] = {
        {"open space", {300, 300}, 300 + rest.x, 300 + rest.y},
        {"near the right edge: to the left of the point",
         {screen.x - 50, 300},
         screen.x - 50 - rest.x - w,
         300 + rest.y},
        {"just reaching the right edge",
         {screen.x - rest.x - w, 300},
         screen.x - 2 * rest.x - 2 * w,
         300 + rest.y},
        {"just short of it", {screen.x - rest.x - w - 1, 300}, screen.x - w - 1, 300 + rest.y},
        {"near the top: pushed down to it", {300, screen.y - 20}, 300 + rest.x, screen.y - h / 2},
        {"near the bottom: pushed up to it", {300, 10}, 300 + rest.x, h / 2},
        {"top right corner", {screen.x - 10, screen.y - 10}, screen.x - 10 - rest.x - w, screen.y - h / 2},
    };
    // The two cases at the right edge fix the limit: a box whose right side lands exactly on the
    // screen's width already flips, while one pixel less leaves it in place.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        menu().Show(c.at);
        StepFrames(1);
        EXPECT_FLOAT_EQ(Corner(box(), 0).x, c.x);
        // The mean of the bottom and top corners is the vertical centre.
        EXPECT_FLOAT_EQ((Corner(box(), 0).y + Corner(box(), 2).y) / 2, c.centreY);
        const auto& bg = *menu().bgGo->GetComponent<ui::RectTransform>();
        // The background must follow the box through every flip and push, not stay at the point.
        EXPECT_EQ(Corner(bg, 0), Corner(box(), 0));
        EXPECT_TRUE(box().gameObject()->activeSelf());
        EXPECT_TRUE(menu().bgGo->activeSelf() && menu().shadowGo->activeSelf());
    }
    menu().Hide();
    EXPECT_FALSE(box().gameObject()->activeSelf() || menu().bgGo->activeSelf() ||
                 menu().shadowGo->activeSelf());
}

TEST_F(LdGeneralMenuTest, EntriesOnlyGrowAndHiddenOnesStillCountInTheSize) {
    menu().SetStyle(StyleOf(5));
    menu().Show({300, 300});
    const float five = box().sizeDelta.y;
    // Two entries fewer than before: the surplus ones are hidden and kept for a later, longer
    // style.
    menu().SetStyle(StyleOf(3));
    menu().Show({300, 300});
    ASSERT_TRUE(menu().entries);
    ASSERT_EQ(menu().entries->size(), 5u);
    Lines shown;
    for (const auto& entry : *menu().entries)
        shown.push_back(entry->gameObject()->activeSelf() ? entry->mainLabel->text : "(hidden)");
    EXPECT_EQ(shown, (Lines{"Entry 0", "Entry 1", "Entry 2", "(hidden)", "(hidden)"}));
    // Three entries are shown but the height is still that of five, 220, as the size goes by the
    // entries that exist.
    EXPECT_FLOAT_EQ(box().sizeDelta.y, five);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ((*menu().entries)[size_t(i)]->index, i);
    // Icons show only when the style says so.
    auto withIcons = StyleOf(2);
    withIcons->showIcon = true;
    menu().SetStyle(withIcons);
    EXPECT_TRUE((*menu().entries)[0]->mainSprite->gameObject()->activeSelf());
    // A style of two does not shrink the list either.
    EXPECT_EQ(menu().entries->size(), 5u);
}

TEST_F(LdGeneralMenuTest, AChosenEntryReachesTheCallbackByIndexAndNoCallbackIgnoresIt) {
    menu().SetStyle(StyleOf(3));
    menu().Show({300, 300});
    StepFrames(1);
    // No callback is set yet, so this click on entry 1 must have no effect.
    driver_->Click(*(*menu().entries)[1]->GetComponent<ui::RectTransform>());
    std::vector<int> chosen;
    // The callback holds chosen by reference, so the list must still exist at each later click.
    menu().SetClickAction([&](int index) { chosen.push_back(index); });
    driver_->Click(*(*menu().entries)[2]->GetComponent<ui::RectTransform>());
    menu().OnMenuEntryClicked(0);
    // Entry 1 is missing: the early click was dropped, not saved up for the callback. The direct
    // call with 0 arrives just as a click does.
    EXPECT_EQ(chosen, (std::vector<int>{2, 0}));
    // The caller hides it: a choice leaves it shown.
    EXPECT_TRUE(box().gameObject()->activeSelf());
}

} // namespace
