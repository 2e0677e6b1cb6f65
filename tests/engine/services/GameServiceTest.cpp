/*
 * Pins down how game services answer sign-ins, progress reports and achievement loads, for the
 * local file-backed service and for the scripted one. Install puts a service in place, its calls
 * answer through callbacks, and the fixture's helpers step frames until a callback has run.
 * Reports succeed only after a successful sign-in, so that step comes first except where the
 * refusal itself is checked. The local service keeps its unlocked ids in a JSON file, and
 * installing it again stands for the next run of the program.
 */
#include "engine/services/GameService.h"
#include "engine/save/SaveTestSupport.h"
#include "engine/services/LocalGameService.h"
#include "engine/services/ScriptedGameService.h"
#include "support/EngineTest.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace engine::services {
namespace {

using savetest::ReadBytes;
using savetest::WriteBytes;

class GameServiceTest : public testing::EngineTest {
protected:
    std::filesystem::path AchievementFile() const { return dataDir() / "game_service" / "achievements.json"; }

    // Signs in and waits for the answer.
    template <class Service>
    void SignIn(Service& service) {
        // Any status counts as an answer here, a cancelled one included. A failed ASSERT leaves
        // this helper only, and the calling test goes on.
        bool answered = false;
        service.Authenticate([&](SignInStatus) { answered = true; });
        ASSERT_TRUE(StepUntil([&] { return answered; }, 10));
    }

    // Turns the callback into a return value. An empty result means that no answer came within the
    // wait, which is not the same as an answered false, so comparing with false also proves that
    // the service replied.
    std::optional<bool> Report(GameService& service, const std::string& id) {
        std::optional<bool> result;
        service.ReportProgress(id, 100, [&](bool success) { result = success; });
        StepUntil([&] { return result.has_value(); }, 10);
        return result;
    }

    // A load that is never answered and one answered with no records both come back as an empty
    // list.
    std::vector<AchievementRecord> Load(GameService& service) {
        std::optional<std::vector<AchievementRecord>> result;
        service.LoadAchievements(
            [&](std::vector<AchievementRecord> records) { result = std::move(records); });
        StepUntil([&] { return result.has_value(); }, 10);
        return result.value_or(std::vector<AchievementRecord>{});
    }
};

TEST_F(GameServiceTest, LocalServiceAnswersOneFrameLaterWithTheChosenSignInResult) {
    struct Case {
        SignInStatus result;
        bool authenticated;
    };
    // Success is the one result of the three that leaves the service authenticated.
    for (Case c : {Case{SignInStatus::Success, true}, Case{SignInStatus::Canceled, false},
                   Case{SignInStatus::InternalError, false}}) {
        SCOPED_TRACE(SignInStatusName(c.result));
        // Each pass must count only the line written by its own Install.
        ClearLogs();
        auto& service = GameService::Install<LocalGameService>(c.result);
        EXPECT_EQ(CountLogs("Game service: a local stand-in (sign-in answers " + SignInStatusName(c.result)),
                  1);
        EXPECT_TRUE(HasLog("nothing leaves this machine", LogLevel::Info));
        std::optional<SignInStatus> answer;
        std::optional<int64_t> answerFrame;
        // Taken before the call, so the answer is held to exactly the next frame, neither earlier
        // nor later.
        const int64_t callFrame = Time::frameCount();
        service.Authenticate([&](SignInStatus status) {
            answer = status;
            answerFrame = Time::frameCount();
        });
        EXPECT_FALSE(answer) << "never inside the call";
        StepFrames(1);
        ASSERT_TRUE(answer);
        EXPECT_EQ(*answer, c.result);
        EXPECT_EQ(*answerFrame, callFrame + 1);
        EXPECT_EQ(service.IsAuthenticated(), c.authenticated);
        std::optional<SignInStatus> manual;
        service.ManualAuthenticate([&](SignInStatus status) { manual = status; });
        StepFrames(1);
        EXPECT_EQ(manual, c.result);
    }
    // A value outside the enum is printed with its number instead of borrowing a known name.
    EXPECT_EQ(SignInStatusName(static_cast<SignInStatus>(7)), "SignInStatus(7)");
}

TEST_F(GameServiceTest, LocalServiceKeepsUnlockedIdsInItsFileAndRefusesReportsWhileSignedOut) {
    auto& service = GameService::Install<LocalGameService>();
    EXPECT_EQ(service.filePath(), AchievementFile());
    EXPECT_EQ(Report(service, "local.A"), false) << "signed out";
    // A refused report must not even create the file.
    EXPECT_FALSE(std::filesystem::exists(AchievementFile()));
    EXPECT_TRUE(Load(service).empty());

    SignIn(service);
    EXPECT_EQ(Report(service, "local.A"), true);
    EXPECT_EQ(Report(service, "local.B"), true);
    EXPECT_EQ(Report(service, "local.A"), true) << "a repeat is no error";
    auto stored = nlohmann::json::parse(ReadBytes(AchievementFile()));
    // The repeated "local.A" was answered with true but adds no second entry, and the ids keep the
    // order of their first report.
    EXPECT_EQ(stored["unlocked"], nlohmann::json::array({"local.A", "local.B"}));

    // The next run reads them back.
    auto& next = GameService::Install<LocalGameService>();
    // The stored ids are known as soon as the service is installed, while LoadAchievements
    // withholds them until the sign-in.
    EXPECT_EQ(next.unlockedIds(), (std::vector<std::string>{"local.A", "local.B"}));
    EXPECT_TRUE(Load(next).empty()) << "signed out";
    SignIn(next);
    auto records = Load(next);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].id, "local.A");
    EXPECT_TRUE(records[0].completed);
    EXPECT_EQ(records[1].id, "local.B");

    // No platform screen on this machine: the count of what is unlocked is the answer.
    next.ShowAchievementsUI();
    EXPECT_TRUE(HasLog("Achievements: 2 unlocked", LogLevel::Info));
}

TEST_F(GameServiceTest, LocalServiceReadsADamagedFileAsNothingUnlockedAndRewritesItAtTheNextSuccess) {
    // In turn: JSON cut short, a list at the top level, a string in place of the list, a list with
    // a number among the ids, and bytes that are no JSON. One bad entry spoils the whole file, so
    // "local.A" is not rescued from the fourth.
    const char* damaged[] = {"{\"unlocked\": [", "[\"local.A\"]", "{\"unlocked\": \"local.A\"}",
                             "{\"unlocked\": [\"local.A\", 3]}", "\x01\x02"};
    for (const char* bytes : damaged) {
        SCOPED_TRACE(bytes);
        // The file has to be in place before Install, because the ids are checked right after it
        // with no other call between.
        WriteBytes(AchievementFile(), bytes);
        ClearLogs();
        auto& service = GameService::Install<LocalGameService>();
        EXPECT_TRUE(service.unlockedIds().empty());
        EXPECT_TRUE(HasLog("is damaged; nothing counts as unlocked", LogLevel::Warning));
        EXPECT_EQ(ReadBytes(AchievementFile()), bytes) << "kept until a report succeeds";
        SignIn(service);
        EXPECT_EQ(Report(service, "local.C"), true);
        EXPECT_EQ(nlohmann::json::parse(ReadBytes(AchievementFile()))["unlocked"],
                  nlohmann::json::array({"local.C"}));
    }
    // A folder where the file should be: the reports fail and say why.
    std::filesystem::remove(AchievementFile());
    // The loop left a regular file at this path, and a folder cannot be created over it, hence the
    // removal first.
    std::filesystem::create_directories(AchievementFile());
    ClearLogs();
    auto& service = GameService::Install<LocalGameService>();
    EXPECT_TRUE(HasLog("cannot be read", LogLevel::Warning));
    SignIn(service);
    EXPECT_EQ(Report(service, "local.D"), false);
    EXPECT_TRUE(HasLog("could not be stored", LogLevel::Warning));
    // An id that could not be stored is not kept in memory either, so the service claims no more
    // than the disk holds.
    EXPECT_TRUE(service.unlockedIds().empty());
}

TEST_F(GameServiceTest, TheFileReaderTakesItsSeedCorpusAndRefusesTheDamagedOnes) {
    const auto folder = std::filesystem::path(ZURI_SOURCE_DIR) / "tests/fixtures/fuzz/game_service_file";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++files;
        // The file name carries the expected result: a "bad-" prefix means that the parser must
        // refuse the content, any other name that it must accept it. A new seed needs nothing but
        // the right name.
        const bool damaged = entry.path().filename().string().rfind("bad-", 0) == 0;
        auto ids = LocalGameService::ParseUnlocked(ReadBytes(entry.path()));
        EXPECT_EQ(ids.has_value(), !damaged) << entry.path().filename();
    }
    // Without a minimum, an empty folder would pass with nothing checked.
    EXPECT_GE(files, 6);
    // Duplicates collapse onto their first occurrence: a, b, a becomes a, b.
    EXPECT_EQ(LocalGameService::ParseUnlocked(R"({"unlocked": ["a", "b", "a"]})"),
              (std::vector<std::string>{"a", "b"}));
}

TEST_F(GameServiceTest, ScriptedServiceFollowsItsScriptAndRecordsEveryCall) {
    auto& service = GameService::Install<ScriptedGameService>();
    // Both kinds of sign-in draw from this one queue: Authenticate takes Canceled,
    // ManualAuthenticate takes Success, and the later Authenticate finds it empty and gets
    // defaultSignIn.
    service.signInStatuses = {SignInStatus::Canceled, SignInStatus::Success};
    service.defaultSignIn = SignInStatus::InternalError;
    service.answerFrames = 3;
    std::vector<SignInStatus> answers;
    service.Authenticate([&](SignInStatus status) { answers.push_back(status); });
    StepFrames(2);
    EXPECT_TRUE(answers.empty());
    StepFrames(1);
    EXPECT_EQ(answers, std::vector<SignInStatus>{SignInStatus::Canceled});
    EXPECT_FALSE(service.IsAuthenticated());
    EXPECT_EQ(Report(service, "x"), false) << "signed out";
    service.ManualAuthenticate([&](SignInStatus status) { answers.push_back(status); });
    StepFrames(3);
    EXPECT_TRUE(service.IsAuthenticated());

    service.answerFrames = 0;
    // Each report uses up one planned failure, so "a" is refused twice and completed by the third
    // try.
    service.FailNextReports(2);
    EXPECT_EQ(Report(service, "a"), false);
    EXPECT_EQ(Report(service, "a"), false);
    EXPECT_EQ(Report(service, "a"), true);
    EXPECT_TRUE(service.IsCompleted("a"));
    // An achievement set to not completed still has a record, so the load returns two.
    service.SetCompleted("b", false);
    auto records = Load(service);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_TRUE(records[0].completed);
    EXPECT_FALSE(records[1].completed);

    service.Authenticate([&](SignInStatus status) { answers.push_back(status); });
    StepFrames(1);
    EXPECT_EQ(answers.back(), SignInStatus::InternalError) << "script used up";
    // Refused and failed reports count as well: one for "x" while signed out and three for "a".
    EXPECT_EQ(service.CountCalls("ReportProgress"), 4);
    EXPECT_EQ(service.CountCalls("ReportProgress", "a"), 3);
    EXPECT_EQ(service.CountCalls("Authenticate"), 2);
    EXPECT_EQ(service.CountCalls("ManualAuthenticate"), 1);
    EXPECT_EQ(service.CountCalls("LoadAchievements"), 1);
    // Calls are kept in order, so index 1 is the refused report for "x", right after the first
    // Authenticate.
    EXPECT_EQ(service.calls()[1].percent, 100);
    service.ShowAchievementsUI();
    EXPECT_EQ(service.CountCalls("ShowAchievementsUI"), 1);
    EXPECT_EQ(service.calls().back().operation, "ShowAchievementsUI");
}

TEST_F(GameServiceTest, TheDefaultServiceIsLocalAndAReplacedServiceOwesNothing) {
    auto* local = dynamic_cast<LocalGameService*>(&GameService::Get());
    ASSERT_NE(local, nullptr);
    // Asking again must return the same object, and the single log line shows that no second
    // service was made.
    EXPECT_EQ(&GameService::Get(), local);
    EXPECT_EQ(CountLogs("Game service: a local stand-in"), 1);

    auto& first = GameService::Install<ScriptedGameService>();
    // The amounts differ so that the sum tells which callbacks ran. The one owed by `first` is
    // dropped when it is replaced, the first of `second` adds 1 and installs `third`, which drops
    // the pending 100, and `third` adds 10: 11 in total.
    int answered = 0;
    first.Authenticate([&](SignInStatus) { ++answered; });
    auto& second = GameService::Install<ScriptedGameService>();
    second.Authenticate([&](SignInStatus) {
        ++answered;
        // Replacing the service inside an answer drops what the old one still owed.
        auto& third = GameService::Install<ScriptedGameService>();
        third.Authenticate([&](SignInStatus) { answered += 10; });
    });
    second.Authenticate([&](SignInStatus) { answered += 100; });
    StepFrames(3);
    EXPECT_EQ(answered, 11);
}

} // namespace
} // namespace engine::services
