/*
 * Drives the sound manager, the interface sound helper and the cat's sound component, then
 * compares what the sound engine logged with the expected operations. Most tests attach a manager
 * to a fresh object, step one frame so that its start code runs, clear the log, and make static
 * calls that reach the manager without a reference to it. Others leave the manager out to check
 * what the static calls do alone. Frame numbers and the random state are set by hand where the
 * result depends on them.
 */
#include "game/services/ZuriSoundManager.h"
#include "engine/audio/SoundEngine.h"
#include "engine/math/Random.h"
#include "game/services/VeskSFXUtil.h"
#include "game/services/ZuriSFX.h"
#include "support/EngineTest.h"

#include <algorithm>

using namespace engine;
using engine::audio::SoundEngine;

namespace {

class ZuriSoundManagerTest : public engine::testing::EngineTest {
protected:
    // The frame step lets the manager's start code run, and that code logs four "rtpc" records of
    // its own. Clearing the log afterwards means a test sees just the records its own calls cause.
    ZuriSoundManager* Make() {
        ZuriSoundManager* manager = GameObject::Create("Sound")->AddComponent<ZuriSoundManager>();
        StepFrames(1);
        SoundEngine::Get().ClearLog();
        return manager;
    }
    std::vector<std::string> Posts() const {
        std::vector<std::string> out;
        for (const auto& record : SoundEngine::Get().Records("post"))
            out.push_back(record.name);
        return out;
    }
    std::vector<std::string> States() const {
        std::vector<std::string> out;
        for (const auto& record : SoundEngine::Get().Records("state"))
            out.push_back(record.state);
        return out;
    }
};

TEST_F(ZuriSoundManagerTest, StartSetsTheLowPassSpeedAndStoredVolumes) {
    // Both volumes have to be stored before the manager starts, because it reads them once at that
    // point. The object is created by hand here since Make() would clear the very records under
    // test.
    GameSettings::instance()->SfxVolume = 35;
    GameSettings::instance()->BgmVolume = 60;
    ZuriSoundManager* manager = GameObject::Create("Sound")->AddComponent<ZuriSoundManager>();
    StepFrames(1);
    auto rtpc = SoundEngine::Get().Records("rtpc");
    ASSERT_EQ(rtpc.size(), 4u);
    // The filter and the music volume are set on the manager's own object, while the speed and the
    // effects volume carry object id 0.
    const int64_t id = manager->gameObject()->GetInstanceID();
    EXPECT_EQ(rtpc[0].name, "bgm_lp");
    EXPECT_EQ(rtpc[0].value, 100);
    EXPECT_EQ(rtpc[0].objectId, id);
    EXPECT_EQ(rtpc[1].name, "speed_sfx");
    EXPECT_EQ(rtpc[1].objectId, 0);
    EXPECT_EQ(rtpc[2].name, "sfx_volume");
    EXPECT_EQ(rtpc[2].value, 35);
    EXPECT_EQ(rtpc[2].objectId, 0);
    EXPECT_EQ(rtpc[3].name, "bgm_volume");
    EXPECT_EQ(rtpc[3].value, 60);
    EXPECT_EQ(rtpc[3].objectId, id);
}

TEST_F(ZuriSoundManagerTest, MusicIsPostedOnceAndWorldKeysSelectThePiece) {
    Make();
    // Five calls leave three states and one post. "Level_W03_2" gives world 3, "Level_W01_W03"
    // names two worlds and gives world 1, and the last three calls together add just the boss
    // state. Music that is already playing is switched by state, not posted again.
    ZuriSoundManager::PlayInGameBGM("Level_W03_2");
    ZuriSoundManager::PlayInGameBGM("Level_W01_W03");
    ZuriSoundManager::PlayInGameBGM("Hub");
    ZuriSoundManager::PlayBossBGM();
    ZuriSoundManager::PlayMiniGameBGM();
    EXPECT_EQ(Posts(), (std::vector<std::string>{"Play_bgm"}));
    EXPECT_EQ(States(), (std::vector<std::string>{"bgm_world_3", "bgm_world_1", "bgm_boss_1"}));
    ZuriSoundManager::StopBGM();
    // The second stop posts nothing because the music is already stopped. The stop also clears the
    // playing mark, so the next piece posts "Play_bgm" again.
    ZuriSoundManager::StopBGM();
    ZuriSoundManager::PlayRollerBGM();
    EXPECT_EQ(Posts(), (std::vector<std::string>{"Play_bgm", "Stop_bgm", "Play_bgm"}));
}

TEST_F(ZuriSoundManagerTest, StaticsDoNothingWithoutAManager) {
    ZuriSoundManager::PlayInGameBGM("W01");
    ZuriSoundManager::StopBGM();
    ZuriSoundManager::SetSFXVolume(10);
    ZuriSoundManager::TweenToLowPass();
    EXPECT_TRUE(SoundEngine::Get().log().empty());
}

TEST_F(ZuriSoundManagerTest, SettingsVolumesReachTheManagerThroughItsOutput) {
    ZuriSoundManager* manager = Make();
    GameSettings::instance()->SetSFX(20);
    GameSettings::instance()->SetBGM(30);
    auto rtpc = SoundEngine::Get().Records("rtpc");
    // Two records remain because Make() dropped those from the start, so each setter accounts for
    // exactly one.
    ASSERT_EQ(rtpc.size(), 2u);
    EXPECT_EQ(rtpc[0].name, "sfx_volume");
    EXPECT_EQ(rtpc[0].value, 20);
    EXPECT_EQ(rtpc[1].name, "bgm_volume");
    EXPECT_EQ(rtpc[1].objectId, manager->gameObject()->GetInstanceID());
}

TEST_F(ZuriSoundManagerTest, QuitStopsEverythingAndTerminatesTheEngine) {
    ZuriSoundManager* manager = Make();
    // Music is started first so that the StopBGM call made after the quit has something to stop.
    ZuriSoundManager::PlayWorldBaseBGM();
    SoundEngine* sound = &SoundEngine::Get();
    // As the engine's quit callbacks do; the engine's own shutdown would also free the log.
    manager->OnApplicationQuit();
    ZuriSoundManager::StopBGM();
    auto messages = Messages(LogLevel::Info);
    // A missing message gives messages.size(), not an error. The chain first < second < third <
    // size therefore proves both the order and that all three messages were logged.
    auto at = [&](const std::string& text) {
        return std::find(messages.begin(), messages.end(), text) - messages.begin();
    };
    EXPECT_LT(at("Stopping all sounds..."), at("Terminating the sound engine..."));
    EXPECT_LT(at("Terminating the sound engine..."), at("The sound engine is terminated"));
    EXPECT_LT(at("The sound engine is terminated"), std::ptrdiff_t(messages.size()));
    EXPECT_TRUE(sound->terminated());
    std::vector<std::string> ops;
    for (const auto& record : sound->log())
        ops.push_back(record.operation);
    // Guards the index below: with fewer than two records the unsigned size() - 2 would wrap
    // around. "term" has to stay last, so the late StopBGM adds no operation and shows up just as
    // the one warning.
    ASSERT_GE(ops.size(), 2u);
    EXPECT_EQ(ops[ops.size() - 2], "stop_all");
    EXPECT_EQ(ops.back(), "term");
    EXPECT_EQ(CountLogs("terminated; sound calls are ignored", LogLevel::Warning), 1);
}

TEST_F(ZuriSoundManagerTest, InterfaceSoundsShareOneTwoFrameDebounce) {
    // Frames 0 and 1 are skipped because the stamp starts at 0.
    VeskSFXUtil::PlayUISelect(nullptr);
    StepFrames(1);
    VeskSFXUtil::PlayUISelect(nullptr);
    // A skipped call leaves the stamp alone; had the call in frame 1 been accepted, the stamp
    // would now be 1.
    EXPECT_EQ(VeskSFXUtil::playUISFXFrame, 0);
    Make();
    // The select at frame 100 sets the stamp, the open at 101 is one frame later and dropped, and
    // the open at 102 is two frames later and plays. The dropped call must not move the stamp, or
    // 102 would be just one frame after 101 and be dropped too.
    engine::Time::state().frameCount = 100;
    VeskSFXUtil::PlayUISelect(nullptr);
    engine::Time::state().frameCount = 101;
    VeskSFXUtil::PlayUIOpen(nullptr);
    engine::Time::state().frameCount = 102;
    VeskSFXUtil::PlayUIOpen(nullptr);
    EXPECT_EQ(Posts(), (std::vector<std::string>{"Play_sfx_dialog_tick", "Play_sfx_basement_open_ui_list"}));
}

TEST_F(ZuriSoundManagerTest, InterfaceStampIsTakenWithoutAManager) {
    engine::Time::state().frameCount = 50;
    VeskSFXUtil::PlayUIOpen(nullptr);
    // The stamp moves to 50 although nothing could be played, so the request still uses up the
    // debounce window.
    EXPECT_EQ(VeskSFXUtil::playUISFXFrame, 50);
    EXPECT_TRUE(SoundEngine::Get().log().empty());
}

TEST_F(ZuriSoundManagerTest, StopAllSkipsObjectsTheEngineDoesNotKnow) {
    GameObject* cat = GameObject::Create("Cat");
    ZuriSFX* sfx = cat->AddComponent<ZuriSFX>();
    VeskSFXUtil::StopAllSFX(sfx);
    EXPECT_TRUE(SoundEngine::Get().log().empty());
    // Playing a sound makes the object known to the engine. The stop before it logs nothing and
    // the one after it logs the single "stop_all".
    const uint32_t id = VeskSFXUtil::PlaySFX(sfx, sfx->climbStart);
    VeskSFXUtil::StopAllSFX(sfx);
    EXPECT_FALSE(SoundEngine::Get().IsPlaying(id));
    EXPECT_EQ(SoundEngine::Get().Records("stop_all").size(), 1u);
}

TEST_F(ZuriSoundManagerTest, RandomMeowFollowsTheRunSeed) {
    ZuriSFX* sfx = GameObject::Create("Cat")->AddComponent<ZuriSFX>();
    std::vector<std::string> first;
    for (int i = 0; i < 8; ++i)
        first.push_back(sfx->RandomMeow());
    // The first eight picks use the random state the test started with. They can be expected to
    // match only if that state is seed 1 and nothing drew a number before the first loop.
    engine::Random::InitState(1);
    std::vector<std::string> again;
    for (int i = 0; i < 8; ++i)
        again.push_back(sfx->RandomMeow());
    EXPECT_EQ(first, again);
    for (const auto& meow : first)
        EXPECT_NE(std::find(sfx->kittyRandomMeowList.begin(), sfx->kittyRandomMeowList.end(), meow),
                  sfx->kittyRandomMeowList.end());
}

} // namespace
