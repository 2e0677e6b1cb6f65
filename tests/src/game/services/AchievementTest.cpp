/*
 * Follows an achievement from a game action to the game service and back. A checker component
 * hears an event and passes a key to ZuriAchievement, and VeskGooglePlay turns that key into a
 * service id and reports it to a scripted service, which answers in a later frame. A key counts as
 * unlocked only after a good answer or when the service already has it; a key whose report fails
 * is saved and sent again after a sign-in or with a later unlock. Much of this state is static, so
 * the fixture installs a new service and front for each run, and tests must step frames before
 * they look for an answer.
 */
#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/StaticReset.h"
#include "engine/events/EventBus.h"
#include "engine/services/ScriptedGameService.h"
#include "game/services/AchievementCheckerPlayerAction.h"
#include "game/services/GameProgressAchievementHooks.h"
#include "game/services/VeskGooglePlay.h"
#include "game/services/VeskSave.h"
#include "game/services/ZuriAchievement.h"
#include "support/EngineTest.h"

#include <memory>

using engine::GameObject;
using engine::LogLevel;
using engine::services::GameService;
using engine::services::ScriptedGameService;
using engine::services::SignInStatus;

namespace {

// The service id the mapping is expected to give for a key: "MAIN_ACHIEVEMENT_4" becomes
// "local.MAIN_ACHIEVEMENT_4".
std::string Id(const std::string& key) {
    return "local." + key;
}

// Fixture that can play two launches of the program in one test. Tests go through service() and
// Frames(), which refer to the current launch, so the same calls work before and after Restart.
class AchievementTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartRun();
    }

    // What every run has: a service and the achievement front.
    void StartRun() {
        service_ = &GameService::Install<ScriptedGameService>();
        GameObject::Create("Achievements")->AddComponent<ZuriAchievement>();
    }

    // Quits (which writes the open save files), forgets every static and starts over on the same
    // data folder, as the next launch of the program would.
    void Restart() {
        // The order matters: the shutdown writes the save files while the statics still hold their
        // contents. Resetting the statics first would lose what had not been written yet.
        ShutdownEngine();
        engine::StaticReset::RunAll();
        engine::EngineConfig config = MakeConfig();
        // Sharing the data folder is what carries the pending keys over; everything held in memory
        // is gone by now.
        config.dataDir = dataDir();
        next_ = std::make_unique<engine::Engine>(config);
        StartRun();
    }

    // The answer arrives some frames after the request, so three frames are run before the check.
    // The assertion makes a failed sign-in visible here rather than as a wrong report count later.
    void SignIn() {
        VeskGooglePlay::Authenticate();
        Frames(3);
        ASSERT_TRUE(service().IsAuthenticated());
    }

    // The kept keys as the disk has them.
    std::vector<std::string> StoredPending() {
        // Dropping the cached save file forces PendingKeys to read it from disk again. Without
        // this the copy in memory would answer, and the test would not show that the keys had been
        // written.
        VeskSave::RemoveCache(VeskSave::DEFAULT_PATH);
        return VeskGooglePlay::PendingKeys();
    }

    ScriptedGameService& service() { return *service_; }

    // Frames of the running engine: after a restart, the new one.
    void Frames(int count) {
        // Until Restart, the base fixture's engine is the running one. After it, that engine is
        // shut down and next_ has to be stepped directly.
        if (!next_) {
            StepFrames(count);
            return;
        }
        for (int i = 0; i < count; ++i)
            next_->Step();
    }

private:
    // Set by StartRun to the service of the current run, so a reference taken from service()
    // before a restart must not be used after it.
    ScriptedGameService* service_ = nullptr;
    // Null until Restart; Frames uses this to tell which engine to step.
    std::unique_ptr<engine::Engine> next_;
};

TEST_F(AchievementTest, TheTableHasTheTwentyTwoKeysAndOnlyTheFrontReports) {
    // Twenty main keys and two hidden ones.
    ASSERT_EQ(VeskGooglePlay::AchievementMapping.size(), 22u);
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(VeskGooglePlay::GetAchievementId("MAIN_ACHIEVEMENT_" + std::to_string(i)),
                  Id("MAIN_ACHIEVEMENT_" + std::to_string(i)));
    EXPECT_EQ(VeskGooglePlay::GetAchievementId("HIDDEN_ACHIEVEMENT_2"), Id("HIDDEN_ACHIEVEMENT_2"));
    // Keys are matched as exact text: "_01" is not "_1", and 21 is one past the last main key.
    // Both give no id instead of an error.
    EXPECT_EQ(VeskGooglePlay::GetAchievementId("MAIN_ACHIEVEMENT_01"), std::nullopt);
    EXPECT_EQ(VeskGooglePlay::GetAchievementId("MAIN_ACHIEVEMENT_21"), std::nullopt);
    EXPECT_FALSE(VeskGooglePlay::IsAchievementUnlockedByKey("MAIN_ACHIEVEMENT_21"));

    SignIn();
    // With haveAgent off, the front drops the attempt: nothing is sent, and turning it on again
    // sends nothing late either.
    ZuriAchievement::Instance()->haveAgent = false;
    ZuriAchievement::TryUnlock("MAIN_ACHIEVEMENT_4");
    ZuriAchievement::Instance()->haveAgent = true;
    Frames(2);
    EXPECT_EQ(service().CountCalls("ReportProgress"), 0);

    ZuriAchievement::TryUnlock("MAIN_ACHIEVEMENT_4");
    EXPECT_TRUE(HasLog("report progress for achievement: " + Id("MAIN_ACHIEVEMENT_4")));
    EXPECT_FALSE(ZuriAchievement::IsUnlock("MAIN_ACHIEVEMENT_4")) << "not before the service answers";
    Frames(1);
    EXPECT_TRUE(ZuriAchievement::IsUnlock("MAIN_ACHIEVEMENT_4"));
    EXPECT_TRUE(service().IsCompleted(Id("MAIN_ACHIEVEMENT_4")));
    // The key is unlocked by now, so a second attempt ends before the service and the report count
    // stays at 1.
    ZuriAchievement::TryUnlock("MAIN_ACHIEVEMENT_4");
    Frames(2);
    EXPECT_EQ(service().CountCalls("ReportProgress"), 1) << "reported once";
    EXPECT_EQ(service().calls().back().percent, 100);

    // Progress asks and reports through its hooks while the front lives; a second front changes nothing.
    EXPECT_TRUE(GameProgressAchievementHooks::QueryUnlocked("MAIN_ACHIEVEMENT_4"));
    EXPECT_FALSE(GameProgressAchievementHooks::QueryUnlocked("MAIN_ACHIEVEMENT_13"));
    // If the second front had added its own hooks, the single Unlock call below could send two
    // reports for key 13.
    GameObject::Create("Second")->AddComponent<ZuriAchievement>();
    Frames(1);
    GameProgressAchievementHooks::Unlock("MAIN_ACHIEVEMENT_13");
    GameProgressAchievementHooks::CheckNoDamageAchievement();
    EXPECT_EQ(service().CountCalls("ReportProgress", Id("MAIN_ACHIEVEMENT_13")), 1);
    Frames(1);

    engine::DestroyImmediate(ZuriAchievement::Instance()->gameObject());
    EXPECT_FALSE(ZuriAchievement::IsUnlock("MAIN_ACHIEVEMENT_4")) << "no front, nothing unlocked";
    // Once the front is gone the Unlock hook is empty, so a caller has to test it before use.
    // QueryUnlocked can still be called and answers false.
    EXPECT_FALSE(GameProgressAchievementHooks::Unlock);
    EXPECT_FALSE(GameProgressAchievementHooks::QueryUnlocked("MAIN_ACHIEVEMENT_4"));
    ZuriAchievement::TryUnlock("MAIN_ACHIEVEMENT_5");
    Frames(2);
    // The two reports are those for keys 4 and 13; the attempt for key 5 had no front to go
    // through.
    EXPECT_EQ(service().CountCalls("ReportProgress"), 2);
}

// A failed report has to survive a quit, wait through a canceled sign-in and go out after a good
// one.
TEST_F(AchievementTest, AFailedReportIsNotCachedStaysPendingAcrossARestartAndGoesOutAfterTheNextSignIn) {
    SignIn();
    // Just the next report fails. The key must then be absent from the unlocked ones, in memory as
    // well, and present in the pending list on disk.
    service().FailNextReports(1);
    ZuriAchievement::TryUnlock("MAIN_ACHIEVEMENT_6");
    Frames(1);
    EXPECT_FALSE(ZuriAchievement::IsUnlock("MAIN_ACHIEVEMENT_6"));
    EXPECT_FALSE(VeskGooglePlay::achievementUnlock.count(Id("MAIN_ACHIEVEMENT_6")));
    EXPECT_TRUE(HasLog("failed; it is kept to be sent again", LogLevel::Warning));
    EXPECT_EQ(StoredPending(), std::vector<std::string>{"MAIN_ACHIEVEMENT_6"});

    Restart();
    // The new run has made no attempt of its own yet, so this key can come only from the save
    // file.
    EXPECT_EQ(VeskGooglePlay::PendingKeys(), std::vector<std::string>{"MAIN_ACHIEVEMENT_6"});
    // Scripts the first sign-in of this run to be canceled; the manual one after it succeeds.
    service().signInStatuses = {SignInStatus::Canceled};
    VeskGooglePlay::Authenticate();
    Frames(3);
    EXPECT_EQ(service().CountCalls("ReportProgress"), 0) << "no report after a failed sign-in";
    VeskGooglePlay::ManualAuthenticate();
    Frames(3);
    // The successful sign-in loads the achievements once, and the kept key is sent without a new
    // TryUnlock.
    EXPECT_EQ(service().CountCalls("LoadAchievements"), 1);
    EXPECT_EQ(service().CountCalls("ReportProgress", Id("MAIN_ACHIEVEMENT_6")), 1);
    EXPECT_TRUE(ZuriAchievement::IsUnlock("MAIN_ACHIEVEMENT_6"));
    // A good answer also removes the key from the file; otherwise it would be sent again in the
    // next launch.
    EXPECT_TRUE(StoredPending().empty());
}

TEST_F(AchievementTest, KeptKeysGoOutOnTheNextUnlockOnceEachAndThoseTheServiceHasAreDropped) {
    // Before sign-in the service refuses reports: both are kept.
    ZuriAchievement::TryUnlock("MAIN_ACHIEVEMENT_8");
    ZuriAchievement::TryUnlock("MAIN_ACHIEVEMENT_8");
    ZuriAchievement::TryUnlock("MAIN_ACHIEVEMENT_9");
    // The second attempt for key 8 came while the first report was unanswered, so it sent nothing.
    EXPECT_EQ(service().CountCalls("ReportProgress", Id("MAIN_ACHIEVEMENT_8")), 1) << "one report in flight";
    Frames(1);
    // Each refused key is kept once, in the order of the attempts, although key 8 was tried twice.
    EXPECT_EQ(VeskGooglePlay::PendingKeys(),
              (std::vector<std::string>{"MAIN_ACHIEVEMENT_8", "MAIN_ACHIEVEMENT_9"}));

    // Sign-in without the load reporting anything: the service knows 9 already, so only 8 goes out.
    service().SetCompleted(Id("MAIN_ACHIEVEMENT_9"), true);
    // Meant for the resend of key 8 that follows the sign-in: it leaves 8 pending while 9 is
    // dropped from the list.
    service().FailNextReports(1);
    SignIn();
    // Key 9 still has the one report from before the sign-in, as the service already had it
    // completed. Key 8 goes from 1 to 2.
    EXPECT_EQ(service().CountCalls("ReportProgress", Id("MAIN_ACHIEVEMENT_9")), 1);
    EXPECT_EQ(service().CountCalls("ReportProgress", Id("MAIN_ACHIEVEMENT_8")), 2);
    EXPECT_TRUE(ZuriAchievement::IsUnlock("MAIN_ACHIEVEMENT_9"));
    EXPECT_FALSE(ZuriAchievement::IsUnlock("MAIN_ACHIEVEMENT_8"));
    EXPECT_EQ(StoredPending(), std::vector<std::string>{"MAIN_ACHIEVEMENT_8"});

    // Any later unlock attempt sends the kept key too.
    ZuriAchievement::TryUnlock("MAIN_ACHIEVEMENT_12");
    // The third report for key 8, after the refused one and the failed one. This time it succeeds,
    // so both keys are unlocked and the list is empty.
    EXPECT_EQ(service().CountCalls("ReportProgress", Id("MAIN_ACHIEVEMENT_8")), 3);
    EXPECT_EQ(service().CountCalls("ReportProgress", Id("MAIN_ACHIEVEMENT_12")), 1);
    Frames(1);
    EXPECT_TRUE(ZuriAchievement::IsUnlock("MAIN_ACHIEVEMENT_8"));
    EXPECT_TRUE(ZuriAchievement::IsUnlock("MAIN_ACHIEVEMENT_12"));
    EXPECT_TRUE(StoredPending().empty());
}

TEST_F(AchievementTest, SignInResultsAreLoggedByName) {
    struct Case {
        SignInStatus status;
        const char* line;
        LogLevel closing;
    };
    // The last case casts 9, which has no name among the statuses, and expects the log to show the
    // number in its place.
    const Case cases[] = {
        {SignInStatus::Success, "ProcessAuthentication: Success", LogLevel::Info},
        {SignInStatus::Canceled, "ProcessAuthentication: Canceled", LogLevel::Warning},
        {SignInStatus::InternalError, "ProcessAuthentication: InternalError", LogLevel::Error},
        {static_cast<SignInStatus>(9), "ProcessAuthentication: SignInStatus(9)", LogLevel::Error}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Keeps a line logged by an earlier case from satisfying the checks of this one.
        ClearLogs();
        // Errors have to be announced before the call that logs them. InternalError brings two and
        // an unknown status one; a canceled sign-in is a warning and needs none.
        if (c.status == SignInStatus::InternalError) {
            ExpectError("failed inside the service");
            ExpectError("client id");
        } else if (c.closing == LogLevel::Error) {
            ExpectError("unknown sign-in status SignInStatus(9)");
        }
        VeskGooglePlay::ProcessAuthentication(c.status);
        EXPECT_TRUE(HasLog(c.line, LogLevel::Info));
        // Only a success goes on to update progress. Each other result logs a warning that
        // mentions ManualAuthenticate().
        EXPECT_EQ(HasLog("UpdateProgress"), c.status == SignInStatus::Success);
        EXPECT_EQ(HasLog("ManualAuthenticate()", LogLevel::Warning), c.status != SignInStatus::Success);
    }
}

// Adds what the checker tests share: a checker whose switches are set before it is enabled, the
// number of handlers on the event bus, and the number of reports sent for a key, answered or not.
class CheckerTest : public AchievementTest {
protected:
    AchievementCheckerPlayerAction*
    MakeChecker(const std::function<void(AchievementCheckerPlayerAction&)>& setUp) {
        auto* object = GameObject::Create("Checker");
        // The object stays inactive while the component is added and set up, because the checker
        // subscribes when it is enabled. On an active object it would subscribe by its default
        // switches before setUp ran.
        object->SetActive(false);
        auto* checker = object->AddComponent<AchievementCheckerPlayerAction>();
        setUp(*checker);
        object->SetActive(true);
        return checker;
    }
    size_t Handlers(GameEvent event) { return engine::EventBus::Get().HandlerCount(event); }
    int Reports(const std::string& key) { return service().CountCalls("ReportProgress", Id(key)); }
};

// Runs each switch through its life: off, on, enabled repeatedly, used up by the first event, and
// enabled again. A cleared switch must not subscribe a second time.
TEST_F(CheckerTest, EachActionAwardsItsKeyOncePerLevel) {
    struct Case {
        // Pointer to the switch, so one loop can set and read a different member for each case.
        bool AchievementCheckerPlayerAction::*check;
        GameEvent event;
        const char* key;
    };
    const Case cases[] = {
        {&AchievementCheckerPlayerAction::checkAssemble, GameEvent::PlayerAssemble, "MAIN_ACHIEVEMENT_1"},
        {&AchievementCheckerPlayerAction::checkEnterToastSlot, GameEvent::ToastEnterSlot,
         "MAIN_ACHIEVEMENT_2"},
        {&AchievementCheckerPlayerAction::checkKittySpeedLaunch, GameEvent::KittyEnterSpeedLaunch,
         "MAIN_ACHIEVEMENT_5"},
        {&AchievementCheckerPlayerAction::checkCopyCatShowUp, GameEvent::CopyCatShowUp, "MAIN_ACHIEVEMENT_7"},
        {&AchievementCheckerPlayerAction::checkHidden, GameEvent::RevealHiddenSector, "MAIN_ACHIEVEMENT_17"},
        {&AchievementCheckerPlayerAction::checkKittyDizzy, GameEvent::KittyDizzy, "MAIN_ACHIEVEMENT_18"},
        {&AchievementCheckerPlayerAction::checkKittySnore, GameEvent::KittySnore, "MAIN_ACHIEVEMENT_19"},
    };
    SignIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // A level without the switch hears nothing of the event.
        auto* off = MakeChecker([&](AchievementCheckerPlayerAction& a) { a.*c.check = false; });
        EXPECT_EQ(Handlers(c.event), 0u);
        GameUtil::Dispatch(nullptr, c.event, off);
        EXPECT_EQ(Reports(c.key), 0);
        // Removed before the next checker is made, so that the handler counts below belong to that
        // one alone.
        engine::DestroyImmediate(off->gameObject());

        auto* checker = MakeChecker([&](AchievementCheckerPlayerAction& a) { a.*c.check = true; });
        // Disabled and enabled again with the switch still set: one handler, not two.
        checker->SetEnabled(false);
        EXPECT_EQ(Handlers(c.event), 0u);
        checker->SetEnabled(true);
        checker->SetEnabled(false);
        checker->SetEnabled(true);
        EXPECT_EQ(Handlers(c.event), 1u);
        GameUtil::Dispatch(nullptr, c.event, checker);
        // The second event comes in the same frame, before the service has answered. It sends
        // nothing because the first one cleared the switch and removed the handler.
        GameUtil::Dispatch(nullptr, c.event, checker);
        EXPECT_EQ(Reports(c.key), 1);
        EXPECT_FALSE(checker->*c.check);
        EXPECT_EQ(Handlers(c.event), 0u);
        checker->SetEnabled(false);
        checker->SetEnabled(true);
        EXPECT_EQ(Handlers(c.event), 0u) << "cleared switches stay off";
        engine::DestroyImmediate(checker->gameObject());
    }
    // Counted over all cases: the toast handler ran for the first event with its switch on, and
    // neither for the checker without the switch nor for the repeated event.
    EXPECT_EQ(CountLogs("OnToastEnterSlot"), 1);
}

TEST_F(CheckerTest, FrequentActionsAreNotHeardOnceTheirKeyIsUnlocked) {
    // The keys are completed at the service before the sign-in loads them, and the checker is made
    // after that. It decides on its subscriptions when enabled, so it must find these keys already
    // unlocked.
    for (const char* key : {"MAIN_ACHIEVEMENT_17", "MAIN_ACHIEVEMENT_18", "MAIN_ACHIEVEMENT_19"})
        service().SetCompleted(Id(key), true);
    SignIn();
    ASSERT_TRUE(ZuriAchievement::IsUnlock("MAIN_ACHIEVEMENT_18"));
    MakeChecker([](AchievementCheckerPlayerAction& a) {
        a.checkAssemble = true;
        a.checkEnterToastSlot = true;
        a.checkKittySpeedLaunch = true;
        a.checkCopyCatShowUp = true;
    });
    for (GameEvent event : {GameEvent::RevealHiddenSector, GameEvent::KittyDizzy, GameEvent::KittySnore})
        EXPECT_EQ(Handlers(event), 0u) << engine::EnumName(event);
    // The other four are subscribed because their switches are set and their keys are still
    // locked.
    for (GameEvent event : {GameEvent::PlayerAssemble, GameEvent::ToastEnterSlot,
                            GameEvent::KittyEnterSpeedLaunch, GameEvent::CopyCatShowUp})
        EXPECT_EQ(Handlers(event), 1u) << engine::EnumName(event);
    GameUtil::Dispatch(nullptr, GameEvent::KittyDizzy);
    ZuriAchievement::TryUnlock("MAIN_ACHIEVEMENT_18");
    Frames(1);
    EXPECT_EQ(service().CountCalls("ReportProgress"), 0) << "the service had it";
}

TEST_F(CheckerTest, TriggerEventsNameTheirKey) {
    SignIn();
    // The switches stay at their defaults here, with checkUnlockZizeri off.
    auto* checker = MakeChecker([](AchievementCheckerPlayerAction&) {});
    GameUtil::Dispatch(nullptr, GameEvent::TriggerTargetEvent, std::string("unlock zizeri"));
    Frames(1);
    EXPECT_EQ(service().CountCalls("ReportProgress"), 0) << "the switch is off";

    // Set while the checker is already enabled, and still effective: this switch is read when the
    // event arrives, unlike those that decide on a subscription.
    checker->checkUnlockZizeri = true;
    GameUtil::Dispatch(nullptr, GameEvent::TriggerTargetEvent, std::string("unlock zizeri"));
    EXPECT_FALSE(checker->checkUnlockZizeri);
    EXPECT_EQ(Reports("MAIN_ACHIEVEMENT_3"), 1);

    GameUtil::Dispatch(nullptr, GameEvent::TriggerTargetEvent, std::string("MAIN_ACHIEVEMENT_20"));
    GameUtil::Dispatch(nullptr, GameEvent::TriggerTargetEvent, std::string("HIDDEN_ACHIEVEMENT_1"));
    // Text that names no achievement is ignored and adds no report.
    GameUtil::Dispatch(nullptr, GameEvent::TriggerTargetEvent, std::string("open the gate"));
    EXPECT_EQ(Reports("MAIN_ACHIEVEMENT_20"), 1);
    EXPECT_EQ(Reports("HIDDEN_ACHIEVEMENT_1"), 1);

    // Text that looks like an achievement key but is not in the table gets a warning and no
    // report, so the total stays at 3: keys 3 and 20 and the first hidden one.
    GameUtil::Dispatch(nullptr, GameEvent::TriggerTargetEvent, std::string("SECRET_ACHIEVEMENT"));
    EXPECT_TRUE(HasLog("Achievement key not found: SECRET_ACHIEVEMENT", LogLevel::Warning));
    EXPECT_EQ(service().CountCalls("ReportProgress"), 3);
    Frames(1);
    EXPECT_TRUE(ZuriAchievement::IsUnlock("MAIN_ACHIEVEMENT_20"));
}

} // namespace
