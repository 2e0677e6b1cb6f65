/*
 * Tests playback bookkeeping and the two ways of making clips, without needing a sound device. The
 * fixture puts a recording backend into the shared AudioMixer, so each test starts sources, steps
 * frames and then reads the play, stop and end events or asks which voices are still running.
 * Expected lengths rest on frames of 1/64 s. The last two tests use no fixture: they feed cue
 * descriptions and WAV bytes to the parsers and collect the logged errors through a sink that they
 * must remove themselves.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/SynthCue.h"
#include "engine/audio/TrackPlayer.h"
#include "engine/core/Time.h"
#include "support/EngineTest.h"

#include <cstring>
#include <fstream>

using namespace engine;
using namespace engine::audio;

namespace {

// Renders a clip from the default cue with only its length set, so the tests need no sound files.
std::shared_ptr<AudioClip> Tone(const char* name, float seconds) {
    SynthCue cue;
    cue.length = seconds;
    return cue.Render(name);
}

class Audio : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto backend = std::make_unique<RecordingAudioBackend>();
        // The pointer is taken before ownership moves to the mixer. It is valid only as long as
        // the mixer keeps this backend, so a test that installs another one must not use the
        // recorder afterwards.
        recorder = backend.get();
        AudioMixer::Get().UseBackend(std::move(backend));
    }
    AudioSource* Source(const char* name) {
        auto* source = GameObject::Create(name)->AddComponent<AudioSource>();
        return source;
    }
    std::vector<AudioRecord> Events(const std::string& event) const {
        std::vector<AudioRecord> out;
        for (const auto& record : recorder->records())
            if (record.event == event)
                out.push_back(record);
        return out;
    }
    RecordingAudioBackend* recorder = nullptr;
};

TEST_F(Audio, OneShotsEndAfterTheirLengthOverPitchOnUnscaledTime) {
    const auto clip = Tone("blip", 0.5f);
    struct Case {
        float pitch;
        float timeScale;
        int64_t frames; // 0.5 s = 32 frames of 1/64 s at pitch 1
    };
    // Length in frames is 32 divided by the pitch: 16 at pitch 2 and 64 at pitch 0.5. The case
    // with time scale 0 also takes 16, which shows that voices run on unscaled time.
    for (const Case test : {Case{1, 1, 32}, Case{2, 1, 16}, Case{2, 0, 16}, Case{0.5f, 1, 64}}) {
        SCOPED_TRACE(test.pitch);
        Time::SetTimeScale(test.timeScale);
        // Drops the events of the previous case, since the checks below expect exactly one play
        // and one end.
        recorder->Clear();
        AudioSource* source = Source("voice");
        source->pitch = test.pitch;
        source->volume = 0.5f;
        source->PlayOneShot(clip, 0.5f);
        EXPECT_TRUE(source->isPlaying());
        // Stops one frame short and then takes the last one, so a voice that ends a frame early or
        // late fails the test.
        StepFrames(test.frames - 1);
        EXPECT_TRUE(source->isPlaying());
        StepFrames(1);
        EXPECT_FALSE(source->isPlaying());
        ASSERT_EQ(recorder->records().size(), 2u);
        const AudioRecord& play = recorder->records()[0];
        EXPECT_EQ(play.event, "play");
        EXPECT_EQ(play.source, "voice");
        EXPECT_EQ(play.clip, "blip");
        // The source's volume times the shot's own: 0.5 * 0.5.
        EXPECT_FLOAT_EQ(play.volume, 0.25f);
        EXPECT_FLOAT_EQ(play.pitch, test.pitch);
        EXPECT_EQ(recorder->records()[1].event, "end");
        EXPECT_EQ(recorder->records()[1].frame - play.frame, test.frames);
    }
}

TEST_F(Audio, PlayLoopStopAndOverlappingVoices) {
    AudioSource* source = Source("jukebox");
    source->clip = Tone("tune", 0.25f);
    source->loop = true;
    source->Play();
    source->PlayOneShot(Tone("a", 1));
    source->PlayOneShot(Tone("b", 1));
    EXPECT_EQ(AudioMixer::Get().voiceCount(), 3);
    // 0.75 s is three rounds of the looping clip and still less than the 1 s one-shots, so no
    // voice may have ended by itself.
    StepSeconds(0.75);
    EXPECT_TRUE(source->isPlaying()) << "the loop outlives its clip";
    EXPECT_TRUE(Events("end").empty());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    // Stop ends the one-shots as well as the main voice, with one event for each.
    EXPECT_EQ(Events("stop").size(), 3u);

    // Disabling stops; enabling plays again when it plays on awake.
    source->playOnAwake = true;
    source->SetEnabled(false);
    source->SetEnabled(true);
    EXPECT_TRUE(source->isPlaying());
    Destroy(source->gameObject());
    // The voice count is read only after a frame has passed since Destroy was called.
    StepFrames(1);
    EXPECT_EQ(AudioMixer::Get().voiceCount(), 0);
}

TEST_F(Audio, TheOldestOneShotGivesWay) {
    AudioSource* source = Source("crowd");
    const auto clip = Tone("hit", 1);
    source->clip = Tone("main", 1);
    source->Play();
    // With the main voice this asks for three voices more than the limit, so three one-shots are
    // stopped, yet the message is logged only once. No frame is stepped, so none of them can end
    // by itself.
    for (int i = 0; i < AudioMixer::kMaxVoices + 2; ++i) {
        source->pitch = 1 + float(i) / 100;
        source->PlayOneShot(clip);
    }
    EXPECT_EQ(AudioMixer::Get().voiceCount(), AudioMixer::kMaxVoices);
    EXPECT_EQ(CountLogs("the oldest one-shot gives way"), 1);
    const auto stopped = Events("stop");
    ASSERT_EQ(stopped.size(), 3u);
    // The main voice is the oldest of all and would go first if age alone decided.
    EXPECT_EQ(stopped[0].clip, "hit") << "the main voice stays";
}

TEST_F(Audio, HeadlessAndMutedRunsAreSilent) {
    // A null backend leaves a silent one in place, so backend() can still be called. It also
    // replaces the recorder, so this test checks voices only through isPlaying().
    AudioMixer::Get().UseBackend(nullptr);
    EXPECT_STREQ(AudioMixer::Get().backend().name(), "silent");
    AudioMixer::Get().SetMuted(true);
    EXPECT_STREQ(AudioMixer::Get().backend().name(), "silent");
    // The books are kept all the same.
    AudioSource* source = Source("quiet");
    source->PlayOneShot(Tone("x", 0.25f));
    // 0.25 s is 16 frames: the voice is still counted after 15 and gone after one more, although
    // nothing is heard.
    StepFrames(15);
    EXPECT_TRUE(source->isPlaying());
    StepFrames(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(Audio, TracksPoolSoloAndPersist) {
    TrackPlayer& player = TrackPlayer::Get();
    const auto clip = Tone("sfx", 0.25f);
    player.SetTrackVolume(AudioTrack::Sfx, 0.5f);
    AudioSource* first = player.PlaySound(clip, {AudioTrack::Sfx, false, false, false, 0.8f});
    // Played without options, this sound lands on the Sfx track, as the mute and solo checks below
    // show. The first source is still busy, so the pool has to hand out another.
    AudioSource* second = player.PlaySound(clip);
    ASSERT_NE(first, second);
    // The sound's own volume times the track's: 0.8 * 0.5.
    EXPECT_FLOAT_EQ(first->volume, 0.4f);
    player.SetTrackMute(AudioTrack::Sfx, true);
    EXPECT_TRUE(first->mute && second->mute);

    AudioSource* ui = player.PlaySound(clip, {AudioTrack::UI, false, false, true, 1});
    AudioSource* music = player.PlaySound(Tone("theme", 1), {AudioTrack::Music, true, true, false, 1});
    EXPECT_TRUE(music->loop);
    // Solo stops the track first, so the pool hands back the first idle source.
    EXPECT_EQ(player.PlaySound(clip, {AudioTrack::Sfx, false, false, true, 1}), first);
    EXPECT_FALSE(second->isPlaying());
    EXPECT_TRUE(ui->isPlaying() && music->isPlaying()) << "solo stops only its own track";

    // Idle sources are reused.
    StepSeconds(0.5);
    // The 0.25 s clips are over, so several sources are idle and the pool picks the first again.
    // The looping music keeps its source.
    EXPECT_EQ(player.PlaySound(clip), first);
    EXPECT_EQ(player.PlaySound(nullptr), nullptr);

    // Persistent ones survive a single-mode scene load.
    RegisterScene("Empty", [](Scene&) {});
    LoadSceneNow("Empty", LoadSceneMode::Single);
    // Checks that the source still exists before the next line uses the plain pointer.
    EXPECT_TRUE(Ref<AudioSource>(music));
    EXPECT_TRUE(music->isPlaying());
}

TEST(SynthCueFile, DescriptionsAndErrors) {
    std::vector<std::string> errors;
    // The sink refers to a local vector, so it has to be removed before the test returns;
    // otherwise later log lines would write into a dead object.
    Log::SetSink([&](const LogRecord& record) {
        if (record.level == LogLevel::Error)
            errors.push_back(record.message);
    });
    const auto cue = SynthCue::Parse(R"({"waveform": "square", "frequency": 220, "length": 0.5,
        "envelope": {"attack": 0, "decay": 0, "sustain": 1, "release": 0}})",
                                     "beep");
    ASSERT_TRUE(cue);
    const auto clip = cue->Render("beep");
    // 0.5 s at 48000 frames per second.
    EXPECT_EQ(clip->frames(), 24000);
    // Samples are interleaved in pairs, so index 2 is the first channel of frame 1. The envelope
    // holds full level throughout, which makes the square wave exactly 1 or -1. A period is about
    // 218 frames, so frame 150 lies in its second half.
    EXPECT_FLOAT_EQ(clip->samples()[2], 1.0f);
    EXPECT_FLOAT_EQ(clip->samples()[2 * 150], -1.0f) << "second half of the 220 Hz period";
    for (const char* text : {"", "[]", R"({"waveform": "chirp"})", R"({"frequency": -5})",
                             R"({"length": 1e9})", R"({"envelope": 3})", R"({"envelope": {"sustain": 2}})"}) {
        SCOPED_TRACE(text);
        errors.clear();
        // Broken text, a wrong type or a value out of range gives a null cue and exactly one error
        // that names the file.
        EXPECT_FALSE(SynthCue::Parse(text, "bad.json"));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("\"bad.json\""), std::string::npos);
    }
    Log::SetSink({});
}

// A 16-bit mono WAV at 24 kHz: the mixer's format doubles its frames and channels.
std::vector<uint8_t> MonoWav(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> out;
    auto put = [&](const void* data, size_t size) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        out.insert(out.end(), bytes, bytes + size);
    };
    // Numbers are copied in the host's byte order. WAV fields are little-endian, so this helper
    // presumes a little-endian host.
    auto u32 = [&](uint32_t v) { put(&v, 4); };
    auto u16 = [&](uint16_t v) { put(&v, 2); };
    const uint32_t dataSize = uint32_t(samples.size() * 2);
    put("RIFF", 4);
    // Counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk and 8 for the
    // data chunk's header, then the samples.
    u32(36 + dataSize);
    put("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(24000);
    u32(48000);
    u16(2);
    u16(16);
    put("data", 4);
    u32(dataSize);
    put(samples.data(), dataSize);
    return out;
}

TEST(WavClip, ConvertsToTheMixerFormatAndRefusesGarbage) {
    std::vector<std::string> errors;
    Log::SetSink([&](const LogRecord& record) {
        if (record.level == LogLevel::Error)
            errors.push_back(record.message);
    });
    // 2400 frames at 24 kHz last 0.1 s, and 16384 of 32768 is a level of 0.5. Index 2000 is frame
    // 1000 of about 4800 after conversion, well away from both ends.
    const auto clip = AudioClip::LoadWav(MonoWav(std::vector<int16_t>(2400, 16384)), "half.wav");
    ASSERT_TRUE(clip);
    EXPECT_NEAR(double(clip->length()), 0.1, 1e-3);
    EXPECT_NEAR(clip->samples()[2000], 0.5f, 1e-3f);
    EXPECT_TRUE(errors.empty());

    auto truncated = MonoWav(std::vector<int16_t>(100, 1));
    // Cuts the file right after the format chunk's size field, so the chunk promises 16 bytes that
    // are not there.
    truncated.resize(20);
    for (const auto& bytes : {std::vector<uint8_t>{}, truncated, std::vector<uint8_t>(64, 'x')}) {
        errors.clear();
        EXPECT_FALSE(AudioClip::LoadWav(bytes, "broken.wav"));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("\"broken.wav\""), std::string::npos);
    }
    errors.clear();
    // A path that cannot be read ends the same way as bad bytes: no clip and a single error.
    EXPECT_FALSE(AudioClip::LoadWav(std::filesystem::path("/nonexistent/zuri.wav")));
    EXPECT_EQ(errors.size(), 1u);
    Log::SetSink({});
}

} // namespace
