// The in-level screen helpers: a new fade cancels the running one and its end event; the layouts by
// orientation (4:3, 16:9, square, portrait) with and without tablet layouts, and a half-made tablet
// pair; the world arrows' choice, hide and respawn; the screen arrows; a follower whose object goes.

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/screen/BlackOut.h"
#include "game/flow/screen/GuiFollowSceneObject.h"
#include "game/flow/screen/KittyTubeDirectionGui.h"
#include "game/flow/screen/OrientationSwitcher.h"
#include "game/flow/screen/ScreenHelperParts.h"
#include "game/flow/screen/TubeKittyDirectionArrow3D.h"
#include "support/EngineTest.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The play trace is opened in memory for each test and closed before the engine is torn down, so
// Count sees what this test's events and layout changes wrote.
class ScreenHelpersTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::PlayTrace::OpenMemory();
    }
    void TearDown() override {
        engine::PlayTrace::Close();
        EngineTest::TearDown();
    }
    int Count(const std::string& text) const {
        // One local list supplies both begin and end. The match is by substring, so BlankOutShow
        // would also count BlankOutShowEnd; callers pass the full end name.
        const auto lines = engine::PlayTrace::Lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }
    // Starts from None and takes over Add's return value, so an empty list gives
    // DirectionMask::None.
    static DirectionMask Mask(std::initializer_list<Direction> directions) {
        DirectionMask mask = DirectionMask::None;
        for (Direction direction : directions)
            mask = DirectionExtention::Add(mask, direction);
        return mask;
    }
};

TEST_F(ScreenHelpersTest, ANewFadeCancelsTheRunningOneAndItsEndEvent) {
    BlackOut* fade = BlackOut::Build(nullptr);
    GameUtil::Dispatch(nullptr, GameEvent::BlankOutShow, 0.5f);
    // Half of the 0.5 s fade. The band from 0.2 to 0.8 leaves the easing curve free and still
    // proves that the fade is under way.
    StepSeconds(0.25);
    const float halfway = fade->blackOutImage->color.a;
    EXPECT_GT(halfway, 0.2f);
    EXPECT_LT(halfway, 0.8f);
    // Sent while the show is still running; 0.6 s is longer than both fades, so a show that had
    // not been cancelled would have sent its end event by the check.
    GameUtil::Dispatch(nullptr, GameEvent::BlankOutHide, 0.5f);
    StepSeconds(0.6);
    EXPECT_EQ(Count("GameEvent.BlankOutShowEnd"), 0);
    EXPECT_EQ(Count("GameEvent.BlankOutHideEnd"), 1);
    EXPECT_EQ(fade->blackOutImage->color.a, 0);
    GameUtil::Dispatch(nullptr, GameEvent::BlankOutShow, 0.25f);
    StepSeconds(0.3);
    EXPECT_EQ(Count("GameEvent.BlankOutShowEnd"), 1);
    EXPECT_EQ(fade->blackOutImage->color.a, 1);
}

struct Screen {
    float w, h;
    bool withTablets;
    const char* shown;
    engine::Vector2 reference;
    float match;
};

TEST_F(ScreenHelpersTest, TheLayoutFollowsTheShapeOfTheCanvas) {
    // 1024/768 is 1.33 and takes the tablet layout when there is one, 1920/1080 is 1.78 and takes
    // the plain one. A square counts as landscape. The reference resolution and the match value
    // depend on orientation alone, not on tablet or plain.
    const std::vector<Screen> screens{
        {1024, 768, true, "LandscapeTablet", {1920, 1080}, 0.2f},
        {1024, 768, false, "Landscape", {1920, 1080}, 0.2f},
        {1920, 1080, true, "Landscape", {1920, 1080}, 0.2f},
        {800, 800, true, "LandscapeTablet", {1920, 1080}, 0.2f},
        {800, 800, false, "Landscape", {1920, 1080}, 0.2f},
        {768, 1024, true, "PortraitTablet", {1080, 1980}, 0.8f},
        {1080, 1920, true, "Portrait", {1080, 1980}, 0.8f},
    };
    for (const Screen& screen : screens) {
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        auto* rect = canvas->AddComponent<engine::ui::RectTransform>();
        // With both anchors on one point, sizeDelta is the rectangle's whole size.
        rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
        rect->sizeDelta = {screen.w, screen.h};
        auto* scaler = canvas->AddComponent<engine::ui::CanvasScaler>();
        std::vector<engine::GameObject*> layouts;
        for (const char* name : {"Landscape", "Portrait", "LandscapeTablet", "PortraitTablet"})
            if (screen.withTablets || std::string(name).find("Tablet") == std::string::npos)
                layouts.push_back(engine::GameObject::Create(name, canvas->transform()));
        // Added after the layouts exist, because it picks one while being added: the checks below
        // run without a frame step.
        canvas->AddComponent<OrientationSwitcher>();
        for (engine::GameObject* layout : layouts)
            EXPECT_EQ(layout->activeSelf(), layout->name == screen.shown)
                << screen.w << "x" << screen.h << " " << layout->name;
        EXPECT_EQ(scaler->referenceResolution.x, screen.reference.x);
        EXPECT_EQ(scaler->referenceResolution.y, screen.reference.y);
        EXPECT_EQ(scaler->matchWidthOrHeight, screen.match);
        engine::GameObject::DestroyImmediate(canvas);
    }
}

TEST_F(ScreenHelpersTest, ATurnedCanvasSwitchesOnItsNextFrameAndAHalfTabletPairIsNotUsed) {
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    auto* rect = canvas->AddComponent<engine::ui::RectTransform>();
    rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
    rect->sizeDelta = {1024, 768};
    engine::GameObject* landscape = engine::GameObject::Create("Landscape", canvas->transform());
    engine::GameObject* portrait = engine::GameObject::Create("Portrait", canvas->transform());
    engine::GameObject* tablet = engine::GameObject::Create("LandscapeTablet", canvas->transform());
    // The error is announced beforehand since adding the switcher raises it at once.
    ExpectError("needs both LandscapeTablet and PortraitTablet");
    canvas->AddComponent<OrientationSwitcher>();
    // 1024x768 would call for the tablet layout, but its portrait partner is missing, so the plain
    // pair is used and the lone tablet layout is kept off in both orientations.
    EXPECT_FALSE(tablet->activeSelf());
    EXPECT_TRUE(landscape->activeSelf());
    rect->sizeDelta = {768, 1024};
    // After start-up the switcher reacts to a new size on the next frame.
    StepFrames(1);
    EXPECT_TRUE(portrait->activeSelf());
    EXPECT_FALSE(landscape->activeSelf());
    EXPECT_FALSE(tablet->activeSelf());

    engine::GameObject* bare = engine::GameObject::Create("Bare");
    bare->AddComponent<engine::ui::RectTransform>();
    ExpectError("Landscape or Portrait view missing in OrientationSwitcher");
    bare->AddComponent<OrientationSwitcher>();
    // With neither view to show, the switcher turns its whole object off.
    EXPECT_FALSE(bare->activeSelf());
}

TEST_F(ScreenHelpersTest, AChoiceGrowsTheChosenArrowThenAllVanishAndARespawnHidesAtOnce) {
    TubeKittyDirectionArrow3D* arrows = TubeKittyDirectionArrow3D::Build();
    GameUtil::Dispatch(nullptr, GameEvent::ShowInputDirections, engine::Vector3{3, 4, 0},
                       Mask({Direction::UP, Direction::RIGHT}));
    EXPECT_TRUE(arrows->animatorUp->gameObject()->activeSelf());
    EXPECT_TRUE(arrows->animatorRight->gameObject()->activeSelf());
    EXPECT_FALSE(arrows->animatorLeft->gameObject()->activeSelf());
    EXPECT_EQ(arrows->transform()->position().x, 3);
    EXPECT_EQ(arrows->animatorUp->Count("SetTrigger ShowUp"), 1);

    GameUtil::Dispatch(nullptr, GameEvent::ChooseInputDirections, Direction::UP);
    EXPECT_FALSE(arrows->animatorRight->gameObject()->activeSelf());
    // The animator is off while the arrow grows, and comes back on for the Vanish trigger.
    EXPECT_FALSE(arrows->animatorUp->enabled());
    StepSeconds(0.3);
    EXPECT_NEAR(arrows->animatorUp->transform()->localScale().x, 2, 0.1);
    // 0.62 s after the choice the growing is over and the vanish has begun, with the arrow still
    // visible; after another 0.42 s, 1.04 s in total, it is hidden.
    StepSeconds(0.32);
    EXPECT_TRUE(arrows->animatorUp->enabled());
    EXPECT_EQ(arrows->animatorUp->Count("SetTrigger Vanish"), 1);
    EXPECT_TRUE(arrows->animatorUp->gameObject()->activeSelf());
    StepSeconds(0.42);
    EXPECT_FALSE(arrows->animatorUp->gameObject()->activeSelf());

    // A new junction cuts the vanish short; a respawn hides at once.
    GameUtil::Dispatch(nullptr, GameEvent::ShowInputDirections, engine::Vector3{}, Mask({Direction::LEFT}));
    // FORWARD maps to the right arrow, and choosing it shows that arrow even though the junction
    // offered LEFT alone.
    GameUtil::Dispatch(nullptr, GameEvent::ChooseInputDirections, Direction::FORWARD);
    EXPECT_EQ(arrows->GetArrow(Direction::FORWARD), arrows->animatorRight.Get());
    EXPECT_TRUE(arrows->animatorRight->gameObject()->activeSelf());
    GameUtil::Dispatch(nullptr, GameEvent::ShowInputDirections, engine::Vector3{}, Mask({Direction::DOWN}));
    // 1.2 s is longer than the 1.04 s in which a choice runs out, so a leftover of the earlier
    // sequence would have hidden the down arrow by now.
    StepSeconds(1.2);
    EXPECT_TRUE(arrows->animatorDown->gameObject()->activeSelf());
    GameUtil::Dispatch(nullptr, GameEvent::RespawnPlayer);
    EXPECT_FALSE(arrows->animatorDown->gameObject()->activeSelf());
}

TEST_F(ScreenHelpersTest, TheScreenArrowsFollowOnlyShowEventsAndTheirSwitchingOff) {
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    auto* rect = canvas->AddComponent<engine::ui::RectTransform>();
    rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
    rect->sizeDelta = {1280, 720};
    KittyTubeDirectionGui* gui = KittyTubeDirectionGui::Build(canvas);
    GameUtil::Dispatch(nullptr, GameEvent::ShowInputDirections, engine::Vector3{}, Mask({Direction::DOWN}));
    EXPECT_TRUE(gui->arrowDown->activeSelf());
    // Neither the hide nor the choice event affects these arrows, unlike the world arrows, which
    // vanish after a choice; a full second later the down arrow is still on.
    GameUtil::Dispatch(nullptr, GameEvent::HideInputDirections);
    GameUtil::Dispatch(nullptr, GameEvent::ChooseInputDirections, Direction::DOWN);
    StepSeconds(1);
    EXPECT_TRUE(gui->arrowDown->activeSelf());
    gui->SetEnabled(false);
    EXPECT_FALSE(gui->arrowDown->activeSelf());
}

TEST_F(ScreenHelpersTest, OnlyTheScreenArrowsOfTheLayoutThatFitsTheScreenShow) {
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    auto* rect = canvas->AddComponent<engine::ui::RectTransform>();
    rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
    rect->sizeDelta = {1024, 768};
    OrientationSwitcher* switcher = ScreenHelperParts::BuildScreenArrows(canvas);
    StepFrames(1);
    // Walks the inactive layouts too (the true argument) and names the parent of any gui whose
    // left arrow is on, so the junctions in this test have to offer LEFT.
    const auto shownArrows = [&] {
        std::vector<std::string> shown;
        for (KittyTubeDirectionGui* gui : switcher->GetComponentsInChildren<KittyTubeDirectionGui>(true))
            if (gui->arrowLeft->activeSelf())
                shown.push_back(gui->transform()->parent()->gameObject()->name);
        return shown;
    };
    const engine::Vector3 junction{};
    GameUtil::Dispatch(nullptr, GameEvent::ShowInputDirections, junction, Mask({Direction::LEFT}));
    EXPECT_EQ(shownArrows(), std::vector<std::string>{"LandscapeTablet"});
    EXPECT_EQ(Count("layout \"Tube Direction Layouts\" LandscapeTablet"), 1);
    // Turned into a phone's 16:9: the plain layout shows the next junction's arrows, and the tablet's
    // switched off with its arrows.
    rect->sizeDelta = {1280, 720};
    // The frame lets the switcher change layouts before the next junction is announced; otherwise
    // the tablet layout would still be the active one.
    StepFrames(1);
    GameUtil::Dispatch(nullptr, GameEvent::ShowInputDirections, junction, Mask({Direction::LEFT}));
    EXPECT_EQ(shownArrows(), std::vector<std::string>{"Landscape"});
    // Count would not do here, because "Landscape" is also the start of "LandscapeTablet" and both
    // lines would match; ends_with picks out the plain one.
    const auto lines = engine::PlayTrace::Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.ends_with("Layouts\" Landscape"); }),
              1);
    // Gives 0 when no layout has that name, so a missing tablet layout fails the comparison below.
    const auto arrowSize = [&](const char* layout) {
        for (KittyTubeDirectionGui* gui : switcher->GetComponentsInChildren<KittyTubeDirectionGui>(true))
            if (gui->transform()->parent()->gameObject()->name == layout)
                return gui->arrowLeft->GetComponent<engine::ui::RectTransform>()->sizeDelta.x;
        return 0.0f;
    };
    EXPECT_GT(arrowSize("LandscapeTablet"), arrowSize("Landscape"));
}

TEST_F(ScreenHelpersTest, AFollowerWhoseObjectIsGoneSwitchesItselfOff) {
    engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>()->gameObject()->tag =
        "MainCamera";
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    auto* rect = canvas->AddComponent<engine::ui::RectTransform>();
    rect->sizeDelta = {1280, 720};
    engine::GameObject* element = engine::GameObject::Create("Label", canvas->transform());
    element->AddComponent<engine::ui::RectTransform>();
    auto* follow = element->AddComponent<GuiFollowSceneObject>();
    engine::GameObject* target = engine::GameObject::Create("Target");
    follow->sceneGO = target;
    StepFrames(2);
    // ASSERT shows that the follower was running with its target alive, so the switch-off after
    // the destruction is due to the lost target and not to a missing camera or parent.
    ASSERT_TRUE(follow->enabled()) << "a camera and a rectangle parent";
    // DestroyImmediate removes the target before the next step, so one frame is enough for the
    // follower to notice.
    engine::GameObject::DestroyImmediate(target);
    StepFrames(1);
    EXPECT_FALSE(follow->enabled());
}

} // namespace
