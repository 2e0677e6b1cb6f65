/*
 * Plays the rating prompt from its timer or a direct call through to the analytics events it
 * leaves behind. The fixture starts an analytics wrapper and installs a scripted store review, and
 * the tests press the view's buttons, step frames and send focus or pause changes. Each outcome is
 * read from two places: whether a RateMeView still exists, and the "Fired event" log messages,
 * which ReviewEvents condenses into short strings. The last test checks the settings and their
 * parser without a prompt.
 */
#include "engine/core/Application.h"
#include "engine/services/ScriptedStoreReview.h"
#include "game/services/RateMeManager.h"
#include "game/services/RateMeView.h"
#include "game/services/SegmentAPI.h"
#include "support/EngineTest.h"

namespace {

using engine::services::ReviewErrorCode;
using engine::services::ScriptedStoreReview;

class RateMeTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::GameObject* object = engine::GameObject::Create("SegmentAPI");
        // The object stays inactive until the holder is assigned, so the wrapper does not wake
        // without its settings.
        object->SetActive(false);
        auto* holder = object->AddComponent<DemoAppConfigHolder>();
        holder->appConfig.segmentApiConfig.eventSource = "zuri_test";
        object->AddComponent<SegmentAPI>()->config = holder;
        object->SetActive(true);
        // The wrapper's client is made when it starts.
        StepFrames(1);
        // The test keeps a share of the script after installing it, so a test can set errors later
        // and read the recorded calls.
        script_ = std::make_shared<ScriptedStoreReview::Script>();
        ScriptedStoreReview::Install(script_);
    }

    RateMeManager* MakeManager(float minutes) {
        // Same order as in SetUp: the manager gets its settings while its object is inactive and
        // wakes with the minutes already in place.
        engine::GameObject* object = engine::GameObject::Create("RateMeManager");
        object->SetActive(false);
        auto* manager = object->AddComponent<RateMeManager>();
        manager->rateMeSettings = std::make_shared<RateMeSettings>();
        manager->rateMeSettings->ShowRateMeAfterMinutes = minutes;
        object->SetActive(true);
        return manager;
    }
    RateMeView* Show() {
        // Zero minutes keeps the timer from ever showing a prompt of its own, so the view found
        // here comes from ShowPopup.
        MakeManager(0)->ShowPopup();
        return engine::GameObject::FindObjectOfType<RateMeView>();
    }
    // The review events sent, as "action|buttonText|screenName".
    std::vector<std::string> ReviewEvents() {
        std::vector<std::string> events;
        for (const std::string& message : Messages()) {
            // rfind with position 0 matches only at the start of the message, which skips other
            // events and other log lines.
            if (message.rfind("Fired event: InGame Review", 0) != 0)
                continue;
            const size_t with = message.find(" with properties: ");
            // The separator " with properties: " is 18 characters long, so the JSON begins at with
            // + 18. The action's name begins at 13, after "Fired event: ", and runs for with - 13
            // characters.
            auto properties = nlohmann::json::parse(message.substr(with + 18));
            EXPECT_EQ(properties["eventSource"], "zuri_test") << message;
            // A property the event does not carry becomes an empty field, so a view event without
            // a button reads "InGame Review Viewed||Custom Load Screen".
            events.push_back(message.substr(13, with - 13) + "|" + properties.value("buttonText", "") + "|" +
                             properties.value("screenName", ""));
        }
        return events;
    }

    std::shared_ptr<ScriptedStoreReview::Script> script_;
};

// Half a minute is 30 s, and 30 s over 1920 frames makes each test frame 1/64 s. Frame 1919 is
// therefore one step short and must not show the prompt.
TEST_F(RateMeTest, HalfAMinuteOfGameTimeShowsThePromptAfter1920Frames) {
    MakeManager(0.5f);
    StepFrames(1919);
    EXPECT_EQ(engine::GameObject::FindObjectOfType<RateMeView>(), nullptr);
    StepFrames(1);
    EXPECT_NE(engine::GameObject::FindObjectOfType<RateMeView>(), nullptr);
    EXPECT_EQ(ReviewEvents(), std::vector<std::string>{"InGame Review Viewed||Custom Load Screen"});
}

TEST_F(RateMeTest, NoMinutesNoPrompt) {
    for (float minutes : {0.0f, -1.0f}) {
        MakeManager(minutes);
        // 4000 frames is more than twice the 1920 that half a minute takes, so a timer that
        // treated zero or a negative value as a short wait would have shown the prompt by then.
        StepFrames(4000);
        EXPECT_EQ(engine::GameObject::FindObjectOfType<RateMeView>(), nullptr) << minutes;
    }
}

TEST_F(RateMeTest, RatingThroughTheStoreThenReturningCountsAsSubmitted) {
    RateMeView* view = Show();
    view->leaveRatingButton.Get()->OnSubmit();
    // The request and the launch finish within these two frames. The prompt stays open behind the
    // store's dialog until focus comes back.
    StepFrames(2);
    EXPECT_TRUE(view->hasViewedNativeRateMeModal);
    EXPECT_NE(engine::GameObject::FindObjectOfType<RateMeView>(), nullptr);
    engine::Application::SendFocus(false);
    engine::Application::SendFocus(true);
    // The second return of focus comes before the view has gone, and must not add a second
    // Submitted event.
    engine::Application::SendFocus(true);
    StepFrames(1);
    EXPECT_EQ(engine::GameObject::FindObjectOfType<RateMeView>(), nullptr);
    EXPECT_EQ(script_->calls, (std::vector<std::string>{"request", "launch"}));
    EXPECT_EQ(ReviewEvents(), (std::vector<std::string>{
                                  "InGame Review Viewed||Custom Load Screen",
                                  "InGame Review Clicked|Leave Rating|Custom Load Screen",
                                  "InGame Review Viewed|Leave Rating|Native Load Screen",
                                  "InGame Review Submitted||Custom Load Screen",
                              }));
}

// Runs the flow twice, failing the request first and then the launch. Either way the error is
// logged, the view goes, and neither the native screen's view event nor a submission is sent.
TEST_F(RateMeTest, AStoreErrorIsLoggedAndClosesThePromptQuietly) {
    for (bool failRequest : {true, false}) {
        SCOPED_TRACE(failRequest);
        // ReviewEvents reads the whole log, so the first pass's events have to go before the
        // second pass is compared.
        ClearLogs();
        script_->requestError = failRequest ? ReviewErrorCode::NotSupported : ReviewErrorCode::NoError;
        script_->launchError = failRequest ? ReviewErrorCode::NoError : ReviewErrorCode::InternalError;
        ExpectError(failRequest ? "NotSupported" : "InternalError");
        RateMeView* view = Show();
        view->leaveRatingButton.Get()->OnSubmit();
        StepFrames(3);
        EXPECT_EQ(engine::GameObject::FindObjectOfType<RateMeView>(), nullptr);
        // Focus returning after the failure must not count as a submission, which is why the
        // events are compared only after it.
        engine::Application::SendFocus(true);
        EXPECT_EQ(ReviewEvents(), (std::vector<std::string>{
                                      "InGame Review Viewed||Custom Load Screen",
                                      "InGame Review Clicked|Leave Rating|Custom Load Screen",
                                  }));
    }
}

TEST_F(RateMeTest, ReturningFromTheBackgroundClosesAnUntouchedPromptWithoutSubmitting) {
    Show();
    // No button was pressed before the pause, so the return closes the view and the viewed event
    // remains the only one.
    engine::Application::SendPause(true);
    engine::Application::SendPause(false);
    StepFrames(1);
    EXPECT_EQ(engine::GameObject::FindObjectOfType<RateMeView>(), nullptr);
    EXPECT_EQ(ReviewEvents(), std::vector<std::string>{"InGame Review Viewed||Custom Load Screen"});
}

TEST_F(RateMeTest, ContactUsOpensTheHelpPageAndCloseReportsTheClose) {
    Show()->contactUsButton.Get()->OnSubmit();
    StepFrames(1);
    EXPECT_EQ(engine::GameObject::FindObjectOfType<RateMeView>(), nullptr);
    EXPECT_TRUE(HasLog("Open URL " + RateMeSettings::Load()->helpPageUrl));
    EXPECT_NE(RateMeSettings::Load()->helpPageUrl.find("/help"), std::string::npos);

    // A second prompt in the same test: the log is not cleared in between, so the list below holds
    // the events of both in order.
    Show()->closeButton.Get()->OnSubmit();
    StepFrames(1);
    EXPECT_EQ(engine::GameObject::FindObjectOfType<RateMeView>(), nullptr);
    EXPECT_EQ(ReviewEvents(), (std::vector<std::string>{
                                  "InGame Review Viewed||Custom Load Screen",
                                  "InGame Review Clicked|Contact Us|Custom Load Screen",
                                  "InGame Review Viewed||Custom Load Screen",
                                  "InGame Review Clicked|Close|Custom Load Screen",
                              }));
}

TEST_F(RateMeTest, ShippedSettingsAndTheirFile) {
    auto shipped = RateMeSettings::Load();
    ASSERT_TRUE(shipped);
    // A shipped value of zero or less would mean that the timer never shows the prompt.
    EXPECT_GT(shipped->ShowRateMeAfterMinutes, 0.0f);
    auto read = RateMeSettings::Parse(
        R"({"ShowRateMeAfterMinutes": 0.5, "helpPageUrl": "https://h.example/help"})", "t");
    EXPECT_EQ(read.ShowRateMeAfterMinutes, 0.5f);
    EXPECT_EQ(read.helpPageUrl, "https://h.example/help");
    // A value of the wrong type is reported and the field keeps its default, while text that is
    // not complete JSON is reported as damaged. Neither makes Parse throw.
    ExpectError("wrong type");
    EXPECT_EQ(RateMeSettings::Parse(R"({"ShowRateMeAfterMinutes": "soon"})", "t").ShowRateMeAfterMinutes,
              RateMeSettings().ShowRateMeAfterMinutes);
    ExpectError("damaged");
    RateMeSettings::Parse("{", "t");
}

} // namespace
