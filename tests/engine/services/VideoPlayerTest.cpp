// The video player: answers come from its own update in a later frame, the clip plays on unscaled
// time × speed and ends once at its loop point, and the local source refuses paths and files that are
// not clips with "clip not found: <path>".

#include "engine/services/VideoPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/services/VideoClip.h"
#include "engine/services/VideoSource.h"

#include "support/EngineTest.h"
#include "support/FuzzCorpus.h"

#include <limits>
#include <string>
#include <vector>

using engine::services::ScriptedVideoSource;
using engine::services::VideoClip;
using engine::services::VideoPlayer;

namespace {

// Collects what the players announce in one list, in order of arrival. All players made in a test
// share that list, so a test with several clears it between them. Expected sizes matter as much as
// the texts, since an event announced twice shows up only there.
class VideoPlayerTest : public engine::testing::EngineTest {
protected:
    // Each answer as "F prepared", "F end", "F error MESSAGE" with the frame it came in.
    VideoPlayer* MakePlayer(std::string clip) {
        auto* player = engine::GameObject::Create("Video")->AddComponent<VideoPlayer>();
        player->SetClip(std::move(clip));
        // The listeners write into the fixture, so they rely on it outliving the player's last
        // update.
        player->prepareCompleted.Add([this] { heard.push_back(Line("prepared")); });
        player->loopPointReached.Add([this] { heard.push_back(Line("end")); });
        player->errorReceived.Add(
            [this](const std::string& message) { heard.push_back(Line("error " + message)); });
        return player;
    }
    std::string Line(const std::string& what) const {
        return std::to_string(engine::Time::frameCount()) + " " + what;
    }
    std::vector<std::string> heard;
};

TEST_F(VideoPlayerTest, TheLocalClipPreparesNextFrameAndEndsOnceAfterItsDuration) {
    VideoPlayer* player = MakePlayer("Misc/ZURI advertisement");
    const int64_t start = engine::Time::frameCount();
    player->Prepare();
    // The second call while the first is still waiting must not bring a second answer, which the
    // exact comparison below checks.
    player->Prepare();
    EXPECT_TRUE(heard.empty()) << "never inside the call";
    StepFrames(1);
    ASSERT_EQ(heard, std::vector<std::string>{std::to_string(start + 1) + " prepared"});
    EXPECT_DOUBLE_EQ(player->length(), 3);
    player->Play();
    // The card is shown while the clip plays and hidden again at its end.
    EXPECT_TRUE(player->card()->activeSelf());
    // 3 s at 1/64 s is 192 frames; the time scale does not slow it.
    engine::Time::SetTimeScale(0.25f);
    StepFrames(191);
    EXPECT_TRUE(player->isPlaying());
    StepFrames(1);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(player->card()->activeSelf());
    StepFrames(10);
    // Prepared in frame start + 1 and played for 192 frames, the clip ends in start + 193. The ten
    // extra frames would reveal a repeated end.
    EXPECT_EQ(heard.back(), std::to_string(start + 193) + " end");
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(VideoPlayerTest, PlaybackSpeedFourPlaysFourTimesAsFastAndPlayBeforePrepareWaitsForIt) {
    VideoPlayer* player = MakePlayer("Misc/ZURI advertisement");
    // At speed 4 the 3 s clip takes 0.75 s, which is 48 frames of 1/64 s. The first step below
    // only prepares it and starts playback, then 47 frames leave it playing and one more ends it.
    player->playbackSpeed = 4;
    player->Play();
    StepFrames(1);
    EXPECT_TRUE(player->isPlaying());
    StepFrames(47);
    EXPECT_TRUE(player->isPlaying());
    StepFrames(1);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(heard.back().substr(heard.back().find(' ')), " end");
}

TEST_F(VideoPlayerTest, AMissingOrEscapingClipAnswersClipNotFound) {
    // A name without a file, a path climbing out of the folder, an absolute path and an empty name
    // all get the same answer, with the path repeated as it was given.
    for (const std::string path : {"Misc/No such clip", "../settings/Physics2D", "/etc/passwd", ""}) {
        heard.clear();
        VideoPlayer* player = MakePlayer(path);
        player->Play();
        // Two frames are stepped although one error is expected, so an error repeated in the next
        // frame would be noticed.
        StepFrames(2);
        ASSERT_EQ(heard.size(), 1u) << path;
        // Cuts off the frame number and its blank, leaving the event text.
        EXPECT_EQ(heard[0].substr(heard[0].find(' ') + 1), "error clip not found: " + path);
        EXPECT_FALSE(player->isPlaying());
        EXPECT_FALSE(player->isPrepared());
    }
}

TEST_F(VideoPlayerTest, TheScriptedSourcePreparesFailsEndsOrNeverAnswersOnDemand) {
    // The script stays shared with the source, so changing its fields later in the test changes
    // how the source behaves from then on.
    auto script = std::make_shared<ScriptedVideoSource::Script>();
    ScriptedVideoSource::Install(script);
    script->frames = 3;
    VideoPlayer* player = MakePlayer("Misc/ZURI advertisement");
    player->Prepare();
    StepFrames(2);
    EXPECT_TRUE(heard.empty());
    StepFrames(1);
    ASSERT_EQ(heard.size(), 1u);
    player->Play();
    StepFrames(5);
    // The end comes from the script here, not from the clip's duration: five frames pass without
    // one, and the first frame after the flag is set stops the player.
    script->end = true;
    StepFrames(1);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(heard.size(), 2u);

    heard.clear();
    // A new player is made for each kind of answer, while the delay of three frames set above
    // still applies.
    script->answer = ScriptedVideoSource::Answer::Failed;
    script->message = "decoder lost";
    VideoPlayer* failing = MakePlayer("Misc/Other");
    failing->Prepare();
    StepFrames(3);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_NE(heard[0].find("error decoder lost"), std::string::npos);

    heard.clear();
    script->answer = ScriptedVideoSource::Answer::Never;
    VideoPlayer* silent = MakePlayer("Misc/Third");
    silent->Prepare();
    silent->Prepare();
    // Waiting forever is a valid state: no error and no time-out is announced by the player
    // itself.
    StepFrames(100);
    EXPECT_TRUE(heard.empty());
    // Third was prepared twice but appears once, so a repeated call does not reach the source
    // while an answer is outstanding.
    EXPECT_EQ(script->prepared,
              (std::vector<std::string>{"Misc/ZURI advertisement", "Misc/Other", "Misc/Third"}));
}

TEST(VideoClipParse, RefusesWhatIsNotAClip) {
    struct Case {
        std::string text;
        bool ok;
    };
    // A duration is required and must be a positive number within a limit, so 1e300 is refused
    // although it is a valid number. A label must be a string, and a color needs three parts, none
    // as large as 2. The last text would be valid JSON despite its leading blanks, so only its
    // size can refuse it.
    const std::vector<Case> cases{
        {R"({"duration": 3, "label": "A", "color": [0, 0.5, 1]})", true},
        {R"({"duration": 0.5})", true},
        {R"({"duration": 0})", false},
        {R"({"duration": -1})", false},
        {R"({"duration": 1e300})", false},
        {R"({"duration": "3"})", false},
        {R"({"label": "no duration"})", false},
        {R"({"duration": 1, "color": [2, 0, 0]})", false},
        {R"({"duration": 1, "color": [0, 0]})", false},
        {R"({"duration": 1, "label": 5})", false},
        {R"([1, 2])", false},
        {R"({"duration": )", false},
        {std::string(VideoClip::kMaxFileSize + 1, ' ').append("{\"duration\": 1}"), false},
    };
    for (const Case& c : cases) {
        std::string reason;
        const auto clip = VideoClip::Parse(c.text, reason);
        EXPECT_EQ(clip.has_value(), c.ok) << c.text.substr(0, 60);
        // A reason is given exactly when the text is refused, so a good clip must leave it empty.
        EXPECT_EQ(reason.empty(), c.ok) << c.text.substr(0, 60);
    }
}

TEST(VideoClipParse, TheFuzzCorpusIsReplayed) {
    const auto files = engine::testing::ReadFuzzCorpus("video_clip");
    // An empty corpus would let the loop below pass without checking anything.
    ASSERT_FALSE(files.empty());
    for (const auto& [name, bytes, damaged] : files) {
        std::string reason;
        // Damaged files must be refused and the others accepted, so a parser that turned
        // everything away would fail as well.
        EXPECT_EQ(VideoClip::Parse(bytes, reason).has_value(), !damaged) << name << ": " << reason;
    }
}

} // namespace
