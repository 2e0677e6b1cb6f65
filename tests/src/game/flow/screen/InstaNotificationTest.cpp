// The editor's notification and its curtain: no curtain, no notification; made once under the
// curtain's parent just below it in drawing order (a curtain first among its siblings too); the
// window's 0.2 s ease-out cubic slide in and out, the hide switching it off and a later text showing
// it again; a newer curtain replacing the older.

#include "game/flow/screen/InstaNotification.h"
#include "Vesk.LD.Runtime/editor/LdCurtain.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/EngineTest.h"

#include <string>
#include <vector>

namespace {

class InstaNotificationTest : public engine::testing::EngineTest {
protected:
    // A canvas holding the named children in order; the one named "Curtain" carries the curtain.
    engine::GameObject* Canvas(const std::vector<std::string>& children) {
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        for (const std::string& name : children) {
            engine::GameObject* child = engine::GameObject::Create(name, canvas->transform());
            child->AddComponent<engine::ui::RectTransform>();
            if (name == "Curtain")
                child->AddComponent<LdCurtain>();
        }
        return canvas;
    }
    static std::vector<std::string> Children(engine::GameObject* canvas) {
        std::vector<std::string> names;
        for (int i = 0; i < canvas->transform()->childCount(); ++i)
            names.push_back(canvas->transform()->GetChild(i)->gameObject()->name);
        return names;
    }
    static float WindowY() { return InstaNotification::instance->windowRect->anchoredPosition.y; }
};

TEST_F(InstaNotificationTest, WithoutTheEditorsCurtainNothingIsShown) {
    engine::GameObject* canvas = Canvas({"Menu", "Notices"});
    InstaNotification::Show("Saved");
    EXPECT_FALSE(InstaNotification::instance);
    EXPECT_EQ(Children(canvas), (std::vector<std::string>{"Menu", "Notices"}));
}

TEST_F(InstaNotificationTest, ItIsMadeOnceJustBelowTheCurtainAndSlidesInAndOut) {
    struct Case {
        std::vector<std::string> before, after;
    };
    for (const Case& c : {Case{{"Menu", "Tools", "Curtain", "Info"},
                               {"Menu", "Insta Notification(Clone)", "Tools", "Curtain", "Info"}},
                          Case{{"Curtain", "Info"}, {"Insta Notification(Clone)", "Curtain", "Info"}}}) {
        engine::GameObject* canvas = Canvas(c.before);
        InstaNotification::Show("Level saved");
        ASSERT_TRUE(InstaNotification::instance);
        EXPECT_EQ(Children(canvas), c.after);
        InstaNotification* shown = InstaNotification::instance.Get();
        EXPECT_EQ(shown->mainLabel->text, "Level saved");
        const float height = shown->panelRect->size().y;
        EXPECT_FLOAT_EQ(WindowY(), -height / 2);
        // Eight frames of 1/64 s: ease-out cubic at 0.625 of the time, 1 - 0.375³ of the way.
        StepFrames(8);
        EXPECT_NEAR(WindowY(), -height / 2 + height * (1 - 0.375f * 0.375f * 0.375f), 0.01f);
        StepFrames(5);
        EXPECT_FLOAT_EQ(WindowY(), height / 2);
        InstaNotification::Show("Again");
        EXPECT_EQ(InstaNotification::instance.Get(), shown);
        EXPECT_EQ(shown->mainLabel->text, "Again");
        EXPECT_EQ(Children(canvas), c.after);
        shown->HideTween();
        StepSeconds(0.1);
        EXPECT_TRUE(shown->gameObject()->activeSelf());
        StepSeconds(0.1);
        EXPECT_FLOAT_EQ(WindowY(), -height / 2);
        EXPECT_FALSE(shown->gameObject()->activeSelf());
        InstaNotification::Show("Back");
        EXPECT_TRUE(shown->gameObject()->activeSelf());
        StepSeconds(0.2);
        EXPECT_FLOAT_EQ(WindowY(), height / 2);
        engine::DestroyImmediate(canvas);
        EXPECT_FALSE(InstaNotification::instance);
        EXPECT_FALSE(LdCurtain::instance);
    }
}

TEST_F(InstaNotificationTest, ANewerCurtainReplacesTheOlder) {
    auto* older = engine::GameObject::Create("Old Curtain")->AddComponent<LdCurtain>();
    EXPECT_EQ(LdCurtain::instance.Get(), older);
    engine::GameObject* newer = engine::GameObject::Create("New Curtain");
    auto* curtain = newer->AddComponent<LdCurtain>();
    EXPECT_EQ(LdCurtain::instance.Get(), curtain);
    StepFrames(1);
    EXPECT_FALSE(engine::GameObject::Find("Old Curtain")->GetComponent<LdCurtain>());
    engine::DestroyImmediate(newer);
    EXPECT_FALSE(LdCurtain::instance);
    InstaNotification::Show("Nobody sees this");
    EXPECT_FALSE(InstaNotification::instance);
}

} // namespace
