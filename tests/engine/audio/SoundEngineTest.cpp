/*
 * Posts named events to the sound engine and checks play ids, object registration, values, states,
 * the engine's own log and what reaches the mixer. The fixture puts a recording backend into the
 * shared mixer, and a test steps a frame before it reads the plays back from there. The allocation
 * tests swap in a silent backend instead, warm the engine up with some posts and only then open a
 * counting scope. Termination comes last in a test, as the engine refuses calls after it.
 */
#include "engine/audio/SoundEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/ObjectStorage.h"
#include "support/CountingAllocator.h"
#include "support/EngineTest.h"

#include <algorithm>

ZURI_COUNTING_ALLOCATOR()

using namespace engine;
using namespace engine::audio;

namespace {

class SoundEngineTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        // The base fixture is set up first, and the mixer gets its recording backend after that.
        EngineTest::SetUp();
        AudioMixer::Get().UseBackend(std::make_unique<RecordingAudioBackend>());
    }
    // Usable only while the recording backend is installed, thus not in the tests that switch to
    // the silent one.
    RecordingAudioBackend& recorder() { return *AudioMixer::Get().backendAs<RecordingAudioBackend>(); }
    SoundEngine& sound() { return SoundEngine::Get(); }
};

// The same sound is posted on two objects and gets the ids 1 and 2. The stop event is matched by
// sound and object, so it ends 1 and leaves 2 playing until StopPlayingID names it.
TEST_F(SoundEngineTest, PlayingIdsCountFromOneAndStopEndsTheMatchingPlayOnThatObjectOnly) {
    GameObject* cat = GameObject::Create("Cat");
    GameObject* toast = GameObject::Create("Toast");
    const uint32_t a = sound().PostEvent("Play_sfx_zuri_climb", cat);
    const uint32_t b = sound().PostEvent("Play_sfx_zuri_climb", toast);
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 2u);
    sound().PostEvent("Stop_sfx_zuri_climb", cat);
    EXPECT_FALSE(sound().IsPlaying(a));
    EXPECT_TRUE(sound().IsPlaying(b));
    sound().StopPlayingID(b);
    EXPECT_FALSE(sound().IsPlaying(b));
    auto posts = sound().Records("post");
    // Two plays and one stop event. StopPlayingID is no post and adds nothing to this list.
    ASSERT_EQ(posts.size(), 3u);
    EXPECT_EQ(posts[2].name, "Stop_sfx_zuri_climb");
    EXPECT_EQ(posts[2].objectName, "Cat");
    EXPECT_EQ(posts[2].objectId, cat->GetInstanceID());
}

// As the program runs it: no one reads the log, so a sound heard before costs no allocation again.
TEST_F(SoundEngineTest, WithoutItsLogASoundHeardBeforeAllocatesNothingAndStillPlaysAndStops) {
    // The recording backend keeps a record of what is played, which would spoil a count of
    // allocations.
    AudioMixer::Get().UseBackend(std::make_unique<SilentAudioBackend>());
    sound().KeepLog(false);
    Log::SetMinimumLevel(LogLevel::Info);
    GameObject* cat = GameObject::Create("Cat");
    // Held by the game as names kept in its settings.
    const std::string sleepBegin = "Play_sfx_zuri_voice_11", sleepEnd = "Stop_sfx_zuri_voice_11",
                      climbing = "Play_sfx_zuri_climb_long", volume = "sfx_volume";
    // One round starts two sounds and ends them in both ways, by stop event and by id, and sets a
    // value too. The frames at its end let the mixer finish, so that the next round finds the same
    // state.
    auto round = [&] {
        const uint32_t sleep = sound().PostEvent(sleepBegin, cat);
        const uint32_t climb = sound().PostEvent(climbing, cat);
        EXPECT_TRUE(sound().IsPlaying(sleep));
        sound().PostEvent(sleepEnd, cat);
        EXPECT_FALSE(sound().IsPlaying(sleep));
        EXPECT_TRUE(sound().IsPlaying(climb));
        sound().StopPlayingID(climb);
        sound().SetRTPCValue(volume, 80);
        // Long enough for the cues to end in the mixer.
        StepFrames(30);
    };
    // Two uncounted rounds let the engine create what it keeps for these names. The scope opened
    // after them counts the third.
    round();
    round();
    zuri::testing::AllocationScope again;
    round();
    // The same effect all play long: its last post stands for it, and the list does not grow.
    uint32_t last = 0;
    // 400 posts, one a frame, with no stop between them: a list with one entry for each post would
    // have to grow and so allocate.
    for (int i = 0; i < 400; ++i) {
        last = sound().PostEvent(climbing, cat);
        StepFrames(1);
    }
    EXPECT_TRUE(sound().IsPlaying(last));
    // The post just before the last is no longer reported as playing, though nothing stopped it by
    // name or id.
    EXPECT_FALSE(sound().IsPlaying(last - 1));
    sound().StopPlayingID(last);
    EXPECT_FALSE(sound().IsPlaying(last));
    // Play ids live in the object storage, which is the plain heap under the address sanitizer.
    if (ObjectStorage::Pooled()) {
        // Covers the third round and the 400 posts together, as the scope has been open since
        // before both.
        EXPECT_EQ(again.count(), 0);
    }
    EXPECT_TRUE(sound().log().empty());
    // Logging starts again from here. The posts made while it was off are not added later, so the
    // next one is the sole record.
    sound().KeepLog(true);
    sound().PostEvent("Play_sfx_meow", cat);
    EXPECT_EQ(sound().log().size(), 1u);
}

// Prepare does the work of a first post ahead of time: it registers the object, but starts no play
// and writes no log record.
TEST_F(SoundEngineTest, APreparedSoundsFirstPostAllocatesNothingAndThePreparationIsNotLogged) {
    AudioMixer::Get().UseBackend(std::make_unique<SilentAudioBackend>());
    GameObject* cat = GameObject::Create("Cat");
    const std::string sleepBegin = "Play_sfx_zuri_voice_11", sleepEnd = "Stop_sfx_zuri_voice_11";
    sound().Prepare(sleepBegin, cat);
    sound().Prepare(sleepEnd, cat);
    EXPECT_TRUE(sound().IsGameObjectRegistered(cat));
    EXPECT_TRUE(sound().log().empty());
    // Ids count from 1, so 1 would be playing if Prepare had started anything.
    EXPECT_FALSE(sound().IsPlaying(1));
    // Other sounds first, so that the voices and the list of plays exist; no debug line is made.
    sound().KeepLog(false);
    Log::SetMinimumLevel(LogLevel::Info);
    sound().StopPlayingID(sound().PostEvent("Play_sfx_meow", cat));
    sound().StopPlayingID(sound().PostEvent("Play_sfx_jump", cat));
    StepFrames(30);
    // Opened after the two other sounds were played and ended, so it counts just the first post of
    // the prepared pair.
    zuri::testing::AllocationScope first;
    const uint32_t sleep = sound().PostEvent(sleepBegin, cat);
    EXPECT_TRUE(sound().IsPlaying(sleep));
    sound().PostEvent(sleepEnd, cat);
    EXPECT_FALSE(sound().IsPlaying(sleep));
    if (ObjectStorage::Pooled()) {
        EXPECT_EQ(first.count(), 0);
    }
    // A terminated engine prepares nothing and says nothing for it.
    sound().Term();
    GameObject* late = GameObject::Create("Late");
    sound().Prepare(sleepBegin, late);
    EXPECT_FALSE(sound().IsGameObjectRegistered(late));
}

TEST_F(SoundEngineTest, ObjectsAreRegisteredFromTheirFirstPostUntilDestroyed) {
    GameObject* cat = GameObject::Create("Cat");
    GameObject* toast = GameObject::Create("Toast");
    EXPECT_FALSE(sound().IsGameObjectRegistered(cat));
    const uint32_t meow = sound().PostEvent("Play_sfx_meow", cat);
    const uint32_t music = sound().PostEvent("Play_bgm", cat);
    const uint32_t jump = sound().PostEvent("Play_sfx_jump", toast);
    EXPECT_TRUE(sound().IsGameObjectRegistered(cat));
    // Destroy only marks the object; the frame stepped next removes it, and its effects end then.
    Object::Destroy(cat);
    StepFrames(1);
    // A removed object's effects end with it, the music does not; others' sounds play on.
    EXPECT_FALSE(sound().IsPlaying(meow));
    EXPECT_TRUE(sound().IsPlaying(music));
    EXPECT_TRUE(sound().IsPlaying(jump));
    Object::Destroy(toast);
    StepFrames(1);
    // Leaves only the posts made from here on for the loop over the log below.
    sound().ClearLog();
    cat = GameObject::Create("Cat");
    sound().PostEvent("Play_sfx_meow", cat);
    EXPECT_TRUE(sound().IsGameObjectRegistered(cat));
    // Read while the object is alive, to compare with log records after it has been destroyed.
    const int64_t id = cat->GetInstanceID();
    Object::Destroy(cat);
    StepFrames(1);
    // A post without an object is accepted and logged with object id 0.
    sound().PostEvent("Play_sfx_meow", nullptr);
    for (const auto& record : sound().log())
        EXPECT_TRUE(record.objectId == id || record.objectId == 0);
    GameObject* other = GameObject::Create("Other");
    // Registration must not pass on to a new object, even if it were to get the memory of a
    // destroyed one.
    EXPECT_FALSE(sound().IsGameObjectRegistered(other));
}

// A value is looked up on the object first, then globally, and last comes the caller's default:
// Music reads 50 until it has its own 30, a null object still reads 50, and a name that was never
// set gives the 7 passed in.
TEST_F(SoundEngineTest, ObjectValuesWinOverGlobalOnes) {
    GameObject* music = GameObject::Create("Music");
    sound().SetRTPCValue("bgm_lp", 50);
    EXPECT_FLOAT_EQ(sound().GetRTPCValue("bgm_lp", music, 0), 50);
    sound().SetRTPCValue("bgm_lp", 30, music);
    EXPECT_FLOAT_EQ(sound().GetRTPCValue("bgm_lp", music, 0), 30);
    EXPECT_FLOAT_EQ(sound().GetRTPCValue("bgm_lp", nullptr, 0), 50);
    EXPECT_FLOAT_EQ(sound().GetRTPCValue("unset", nullptr, 7), 7);
}

// Volumes are set in percent and reach the mixer as factors: 40 gives 0.4 for the ticks, and 50
// set on the object gives 0.5 for its music.
TEST_F(SoundEngineTest, CuesPlayThroughTheMixerWithTheirVolumes) {
    GameObject* music = GameObject::Create("Music");
    sound().SetRTPCValue("sfx_volume", 40);
    sound().PostEvent("Play_sfx_dialog_tick", music);
    sound().PostEvent("Play_sfx_dialog_tick", music);
    sound().SetRTPCValue("bgm_volume", 50, music);
    sound().SetState("bgm", "bgm_world_1");
    sound().PostEvent("Play_bgm", music);
    StepFrames(1);
    std::vector<AudioRecord> plays;
    for (const auto& record : recorder().records())
        if (record.event == "play")
            plays.push_back(record);
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[0].clip, plays[1].clip);
    EXPECT_NEAR(plays[0].volume, 0.4f, 1e-4);
    EXPECT_NEAR(plays[2].volume, 0.5f, 1e-4);
    const std::string firstPiece = plays[2].clip;
    // Drops the first three plays, so that the records below come only from the state change and
    // the stop.
    recorder().Clear();
    // Changing the state while the music plays starts the piece for the new state. The stop posted
    // after it must still have the last word.
    sound().SetState("bgm", "bgm_boss_1");
    sound().PostEvent("Stop_bgm", music);
    StepFrames(1);
    std::vector<std::string> events;
    for (const auto& record : recorder().records())
        events.push_back(record.event + " " + record.clip);
    ASSERT_GE(events.size(), 2u);
    EXPECT_TRUE(std::any_of(events.begin(), events.end(),
                            [](const std::string& e) { return e.rfind("play bgm bgm_boss_1", 0) == 0; }));
    EXPECT_EQ(events.back().rfind("stop", 0), 0u) << events.back();
}

// Four calls after Term share one warning. The post returns 0, which is no play id as ids start at
// 1, and the log holds nothing but the termination itself.
TEST_F(SoundEngineTest, AfterTermEveryCallIsRefusedWithOneWarning) {
    GameObject* music = GameObject::Create("Music");
    sound().Term();
    EXPECT_EQ(sound().PostEvent("Play_bgm", music), 0u);
    sound().SetRTPCValue("bgm_lp", 30, music);
    sound().SetState("bgm", "x");
    sound().StopAll();
    EXPECT_EQ(CountLogs("terminated", LogLevel::Warning), 1);
    EXPECT_EQ(sound().log().size(), 1u);
    EXPECT_EQ(sound().log()[0].operation, "term");
}

} // namespace
