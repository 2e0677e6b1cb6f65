/*
 * Follows on-screen notices from Show to the frame on which they switch themselves off. The
 * service stacks live notices, reuses the objects of ended ones and derives the fade times from
 * its persistence setting. Waits end on the first frame past their time, so the expected counts
 * are seconds times 64, rounded up, plus one for the first frame. The static calls go to the
 * newest service and return null when it is gone.
 */
#include "Vesk.LD.Runtime/model/TextNotification.h"
#include "Vesk.LD.Runtime/model/DrawTextObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/EngineTest.h"

class TextNotificationTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        service = engine::GameObject::Create("Notices")->AddComponent<TextNotification>();
    }
    TextNotification* service = nullptr;
};

TEST_F(TextNotificationTest, NoticesStackAndEachFadesAfterItsOwnTime) {
    DrawTextObject* first = TextNotification::Show("one");
    StepFrames(1);
    DrawTextObject* second = TextNotification::Show("two");
    StepFrames(1);
    DrawTextObject* third = TextNotification::Show("three");
    ASSERT_TRUE(first && second && third);
    EXPECT_NE(first, second);
    StepSeconds(0.5);
    // Notices are placed by their rects: a moved transform would leave them all on one line.
    auto placed = [](DrawTextObject* notice) {
        return notice->GetComponent<engine::ui::RectTransform>()->anchoredPosition.y;
    };
    // The newest notice stands at 0 and pushes the older ones up by 20 each.
    EXPECT_FLOAT_EQ(placed(first), 40.0f);
    EXPECT_FLOAT_EQ(placed(second), 20.0f);
    EXPECT_FLOAT_EQ(placed(third), 0.0f);
    EXPECT_NEAR(first->transform()->localScale().x, 1.1f, 1e-4f);
    EXPECT_EQ(third->mainLabel->text, "three");

    // p = 3: 0.4 s in, out from 2.2 s after the first frame for 0.8 s. On the 1/64 s clock the waits
    // end on the first frames past 2.2 s (141 frames) and 0.8 s (52 frames).
    const int64_t shown = engine::Time::frameCount() - 34;
    // The 34 taken off above are the frames since the first Show: two single ones and 32 for the
    // half second.
    ASSERT_TRUE(StepUntil([&] { return !first->gameObject()->activeSelf(); }, 400));
    EXPECT_EQ(engine::Time::frameCount() - shown, 1 + 141 + 52);
    EXPECT_TRUE(second->gameObject()->activeSelf());
    StepFrames(1);
    // The second notice was shown one frame later and ends one frame later, which leaves only the
    // third in the list.
    EXPECT_FALSE(second->gameObject()->activeSelf());
    EXPECT_EQ(service->textList->size(), 1u);
}

TEST_F(TextNotificationTest, FadeTimingsFollowThePersistence) {
    // The fade-out ends when the persistence is used up: 0.6 + 0.4 = 1 here, and 2.2 + 0.8 = 3 for
    // the default above.
    service->persistantTime = 1.0f;
    DrawTextObject* notice = TextNotification::Show("short");
    const int64_t shown = engine::Time::frameCount();
    auto alpha = [&] { return notice->mainLabel->color.a; };
    auto since = [&] { return engine::Time::frameCount() - shown; };
    // Fade-in 0.2 s (13 frames) from the frame after the first.
    ASSERT_TRUE(StepUntil([&] { return alpha() < 1.0f; }, 100));
    EXPECT_LE(since(), 2);
    ASSERT_TRUE(StepUntil([&] { return alpha() >= 1.0f; }, 100));
    EXPECT_LE(since(), 1 + 1 + 13);
    // Fade-out 0.4 s from 0.6 s after the first frame (39 frames), gone after 26 more.
    ASSERT_TRUE(StepUntil([&] { return alpha() < 1.0f; }, 100));
    // 0.6 s is 38.4 frames, so the 39th is the first past it; 0.4 s is 25.6 frames, which gives
    // 26.
    EXPECT_EQ(since(), 1 + 39);
    ASSERT_TRUE(StepUntil([&] { return !notice->gameObject()->activeSelf(); }, 100));
    EXPECT_EQ(since(), 1 + 39 + 26);
}

TEST_F(TextNotificationTest, ARehandedNoticeEndsOnlyByItsNewFade) {
    DrawTextObject* notice = TextNotification::Show("old");
    StepSeconds(2);
    // An inactive notice is free for reuse, so the next Show gets the same object and the list
    // does not grow.
    notice->gameObject()->SetActive(false);
    DrawTextObject* again = TextNotification::Show("new");
    ASSERT_EQ(again, notice);
    EXPECT_EQ(service->textList->size(), 1u);
    // The old fade would have ended about one second after the new Show. Still being active at 1.5
    // s means that fade no longer controls the object.
    StepSeconds(1.5);
    EXPECT_TRUE(again->gameObject()->activeSelf());
    StepSeconds(1.6);
    EXPECT_FALSE(again->gameObject()->activeSelf());
}

TEST_F(TextNotificationTest, HiddenNoticesKeepFadingAndNoServiceShowsNothing) {
    DrawTextObject* notice = TextNotification::Show("hidden");
    TextNotification::SetActive(false);
    EXPECT_FALSE(notice->gameObject()->activeInHierarchy());
    // The timer runs on while the notices are hidden, so the notice is already over when they are
    // shown again.
    StepSeconds(3.1);
    TextNotification::SetActive(true);
    EXPECT_FALSE(notice->gameObject()->activeSelf());

    auto* newer = engine::GameObject::Create("Newer")->AddComponent<TextNotification>();
    StepFrames(1);
    EXPECT_EQ(TextNotification::instance.Get(), newer);
    // The older service does not take over again once the newer one is destroyed.
    engine::DestroyImmediate(newer->gameObject());
    EXPECT_EQ(TextNotification::Show("nobody"), nullptr);
}
