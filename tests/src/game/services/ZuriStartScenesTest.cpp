/*
 * Runs the game's start sequence from the launcher through the loading screen to the title, and
 * checks the parts those scenes rely on: post-processing effects, the audio listener and the
 * screen fade. The fixture registers each scene by name, so both the tests and the launcher can
 * open them. Tests then step a fixed number of frames and read the results from log records,
 * object lookups, the draw list or a captured picture. Timing is checked as a difference between
 * the frames of two log records, so it does not depend on when a test began.
 */
#include "Drumel.Common/GameEvent.h"
#include "Drumel.Common/GameLauncher.h"
#include "Drumel.Common/LoadingManager.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Volume.h"
#include "engine/services/ScriptedGameService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/level/LevelSceneTable.h"
#include "game/services/GameSettings.h"
#include "game/services/ZuriAchievement.h"
#include "game/services/ZuriAudioListener.h"
#include "game/services/ZuriFadeImage.h"
#include "game/services/ZuriGameLauncher.h"
#include "game/services/ZuriLoadingManager.h"
#include "game/services/ZuriScenes.h"
#include "game/services/ZuriSoundManager.h"
#include "game/services/ZuriVolumeManager.h"
#include "game/ui/menus/MainMenuScene.h"
#include "support/EngineTest.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using namespace engine;

namespace {

class ZuriStartScenesTest : public engine::testing::EngineTest {
protected:
    // A failed ASSERT leaves this method early, and the test framework then skips the test body,
    // so no test runs with half of the scenes registered.
    void SetUp() override {
        EngineTest::SetUp();
        RegisterScene(GameLauncher::GAME_LAUNCHER, &ZuriScenes::BuildGameLauncher);
        RegisterScene(LoadingManager::LOADING_SCREEN, &ZuriScenes::BuildLoadingScreen);
        // The title's backdrop is the shipped level scene of that name.
        std::string error;
        std::vector<std::string> warnings;
        auto backdrop = LevelSceneTable::ReadSource(
            std::filesystem::path(ZURI_SOURCE_DIR) / "content/levels/Title/Open/main.zlv", error, warnings);
        ASSERT_TRUE(backdrop) << error;
        // The launcher asks for the backdrop by this constant, so the name stored in the level
        // file has to match it.
        ASSERT_EQ(backdrop->name, GameLauncher::LEVEL_OPEN_SCENE);
        LevelSceneTable::Register(*backdrop);
        RegisterScene(GameLauncher::MAIN_MENU, &MainMenuScene::Build);
    }

    // Returns the frame of the first log record that contains the text, so part of a message is
    // enough, or -1 if there is none.
    int64_t FrameOf(const std::string& text) const {
        for (const auto& record : logs())
            if (record.message.find(text) != std::string::npos)
                return record.frame;
        return -1;
    }

    // The menu scene alone is not enough: it can exist while loading still runs, so the loading
    // state must be over and the loading manager gone as well.
    static bool HasTitle() {
        return SceneManager::GetSceneByName(GameLauncher::MAIN_MENU) && !GameLauncher::InLoadingState &&
               !LoadingManager::Exists();
    }

    static int PostProcessingDraws() {
        int draws = 0;
        for (const auto& record : RenderSystem::Get().drawList().records())
            draws += std::string(record.kind) == "post-processing";
        return draws;
    }

    // Gives the three effects in the fixed order screen, colour bleed, noise. An effect the
    // profile lacks reads as false, just like one that is switched off, and the && keeps its null
    // pointer from being read.
    static std::vector<bool> EffectsOn(Volume* volume) {
        std::vector<bool> on;
        for (const char* name :
             {ZuriVolumeManager::TV_SCREEN, ZuriVolumeManager::COLOR_BLEED, ZuriVolumeManager::NOISE}) {
            VolumeEffect* effect = nullptr;
            on.push_back(volume->profile->TryGet(name, effect) && effect->active);
        }
        return on;
    }
};

TEST_F(ZuriStartScenesTest, TheLauncherSignsInWaits103FramesThenWakesItsServicesAndOpensTheTitle) {
    // The sign-in answers long after the delay: the launcher does not wait for it.
    auto& service = services::GameService::Install<services::ScriptedGameService>();
    service.answerFrames = 1000;
    LoadSceneNow(GameLauncher::GAME_LAUNCHER, LoadSceneMode::Single);
    auto* launcher = GameObject::FindObjectOfType<ZuriGameLauncher>();
    ASSERT_NE(launcher, nullptr);
    EXPECT_FLOAT_EQ(launcher->startDelay, 1.6f);
    ASSERT_EQ(launcher->enableGoOnStart.size(), 1u);
    Ref<GameObject> services = launcher->enableGoOnStart[0];
    EXPECT_FALSE(services->activeSelf());
    EXPECT_NE(services->GetComponent<ZuriSoundManager>(), nullptr);
    EXPECT_NE(services->GetComponent<ZuriAchievement>(), nullptr);

    // The sign-in call falls on frame 3. The services are still asleep 102 steps later and wake on
    // the step after that, which makes the 103 frames of the delay. These counts fit a step of
    // 1/64 second: 1.6 * 64 = 102.4, rounded up to 103.
    StepFrames(3);
    EXPECT_EQ(service.CountCalls("Authenticate"), 1);
    EXPECT_EQ(service.calls().front().frame, 3);
    StepFrames(102);
    EXPECT_FALSE(services->activeSelf()) << "still waiting";
    // The saved services open their files only once the launcher wakes them.
    for (const char* singleton : {"~GameSettings", "~GameProgress"})
        EXPECT_EQ(GameObject::Find(singleton), nullptr) << singleton;
    EXPECT_FALSE(ZuriAchievement::HasInstance());
    StepFrames(1);
    EXPECT_TRUE(services->activeSelf());
    for (const char* singleton : {"~GameSettings", "~GameProgress"})
        EXPECT_NE(GameObject::Find(singleton), nullptr) << singleton;
    EXPECT_TRUE(ZuriSoundManager::HasInstance());
    EXPECT_TRUE(ZuriAchievement::HasInstance());

    // Even if all 400 frames are used, the test reaches at most 3 + 102 + 1 + 400 = 506 frames,
    // well short of the 1000 the service waits before it answers. The title must therefore open
    // without the sign-in.
    ASSERT_TRUE(StepUntil([] { return HasTitle(); }, 400));
    EXPECT_FALSE(service.IsAuthenticated()) << "the sign-in has not answered yet";
    EXPECT_EQ(FrameOf("InitSDK"), 3);
    // Two frames on top of the 103 of the delay, the same extra two as in the test with the
    // shorter delay.
    EXPECT_EQ(FrameOf("Open the loading screen \"Zuri Loading Screen\" for \"Level Open Scene\"") -
                  FrameOf("InitSDK"),
              105);
    // The launcher's scene goes first, then the backdrop loads, then the menu on top of it. The
    // launcher and its services must survive that unload, which the checks below confirm.
    EXPECT_LT(FrameOf("Scene \"Game Launcher\" unloaded"), FrameOf("Scene \"Level Open Scene\" loaded"));
    EXPECT_LT(FrameOf("Scene \"Level Open Scene\" loaded"), FrameOf("Scene \"Main Menu\" loaded"));
    EXPECT_TRUE(GameLauncher::isLoaded()) << "the launcher outlives its scene";
    EXPECT_TRUE(ZuriSoundManager::HasInstance()) << "so do the services";
    EXPECT_TRUE(ZuriAchievement::HasInstance());
}

TEST_F(ZuriStartScenesTest, ThePublishersCardAndTheLaunchersWaitShowTheirPicturesFromTheFirstFrame) {
    // A frame of a blank card is dark all over; each picture puts light shapes and words in the middle.
    ASSERT_TRUE(RenderSystem::Get().UseSurface(320, 180));
    auto lightInTheMiddle = [this] {
        std::optional<RenderSystem::Picture> shot;
        // The callback writes into the local variable by reference, so the requested frame has to
        // be stepped before this lambda returns. If no picture arrives, the count stays 0 and the
        // caller's check fails.
        RenderSystem::Get().RequestPicture(Time::frameCount() + 1,
                                           [&shot](const RenderSystem::Picture& taken) { shot = taken; });
        StepFrames(1);
        int light = 0;
        if (shot)
            for (int y = shot->height / 4; y < shot->height * 3 / 4; ++y)
                for (int x = shot->width / 4; x < shot->width * 3 / 4; ++x)
                    light += shot->pixels[static_cast<size_t>(y) * shot->width + x].r > 150;
        return light;
    };
    ZuriScenes::BuildPublisherSplash();
    EXPECT_GT(lightInTheMiddle(), 100) << "the publisher's card";
    // Single mode replaces the publisher's card, so the second picture cannot pass on light left
    // over from the first.
    LoadSceneNow(GameLauncher::GAME_LAUNCHER, LoadSceneMode::Single);
    EXPECT_GT(lightInTheMiddle(), 100) << "the launcher's loading picture";
}

TEST_F(ZuriStartScenesTest, TheSignInDoesNotHoldTheLauncherBeyondItsDelay) {
    GameObject* object = GameObject::Create("launcher");
    // The object is switched off while the component is added, so the launcher does not start
    // before the shorter delay is set. Switching it on afterwards starts it with 0.5 seconds,
    // which is 32 frames at 1/64 second each.
    object->SetActive(false);
    object->AddComponent<ZuriGameLauncher>()->startDelay = 0.5f;
    object->SetActive(true);
    StepFrames(50);
    // 2 frames, 32 for the delay, then the activation frame and the next.
    EXPECT_EQ(FrameOf("Open the loading screen") - FrameOf("InitSDK"), 34);
}

TEST_F(ZuriStartScenesTest, VolumeEffectsFollowThePostProcessingSettingAndTheLowEndSwitch) {
    struct Case {
        int postProcessing;
        bool hide;
        std::vector<bool> effects;
        // Per camera: the backdrop's main camera and its pixel camera each take the effects.
        int draws;
    };
    // Just the setting 1 turns the effects on; 0 and 2 both turn them off. In the last case the
    // effects stay active in the profile, yet nothing is drawn because the volume's object is
    // switched off.
    const Case cases[] = {
        {1, false, {true, true, true}, 3},
        {0, false, {false, false, false}, 0},
        {2, false, {false, false, false}, 0},
        {1, true, {true, true, true}, 0},
    };
    for (const Case& c : cases) {
        // Puts both inputs into one number for the failure message, for example 11 for setting 1
        // with hiding on.
        SCOPED_TRACE(c.postProcessing * 10 + c.hide);
        // The setting is stored before the scene loads because the manager applies it while
        // starting.
        GameSettings::instance()->PostProcessing = c.postProcessing;
        Scene* scene = LoadSceneNow(GameLauncher::LEVEL_OPEN_SCENE, LoadSceneMode::Single);
        ASSERT_NE(scene, nullptr);
        auto* manager = GameObject::FindObjectOfType<ZuriVolumeManager>();
        ASSERT_NE(manager, nullptr);
        Volume* volume = manager->generalVolume.Get();
        ASSERT_NE(volume, nullptr);
        // The switch is changed after the scene has loaded, so the manager has to be told to apply
        // it again.
        if (c.hide) {
            manager->hideInLowEndDevice = true;
            manager->UpdateVolume();
        }
        StepFrames(1);
        EXPECT_EQ(EffectsOn(volume), c.effects);
        EXPECT_EQ(volume->gameObject()->activeSelf(), !c.hide);
        // Each camera draws each effect, so three effects with two cameras make six records.
        // Counting the cameras found keeps the check right if the backdrop gains or loses one.
        EXPECT_EQ(PostProcessingDraws(),
                  c.draws * static_cast<int>(GameObject::FindObjectsOfType<Camera>().size()));
    }
}

TEST_F(ZuriStartScenesTest, LeavingTheSettingsReappliesThemAndAMissingEffectIsLeftAlone) {
    GameSettings::instance()->PostProcessing = 1;
    auto* volume = GameObject::Create("volume")->AddComponent<Volume>();
    // The profile holds one of the manager's three effects and one foreign effect. That covers two
    // cases at once: names the manager looks for but does not find, and an effect it must not
    // touch.
    volume->profile->Add(ZuriVolumeManager::NOISE);
    volume->profile->Add("Vignette").active = true;
    GameObject* managerObject = GameObject::Create("manager");
    // Keeps the manager from starting before it has its volume; it is switched on once the field
    // is set.
    managerObject->SetActive(false);
    auto* manager = managerObject->AddComponent<ZuriVolumeManager>();
    manager->generalVolume = volume;
    managerObject->SetActive(true);

    GameSettings::instance()->PostProcessing = 0;
    StepFrames(1);
    // The first two are false because the profile lacks them. Noise is still on although the
    // setting is already 0, since the manager applies a change when the event arrives and not when
    // the value is written.
    EXPECT_EQ(EffectsOn(volume), (std::vector<bool>{false, false, true})) << "only on ExitSettings";
    GameUtil::Dispatch(nullptr, GameEvent::ExitSettings);
    EXPECT_EQ(EffectsOn(volume), (std::vector<bool>{false, false, false}));
    VolumeEffect* vignette = nullptr;
    ASSERT_TRUE(volume->profile->TryGet("Vignette", vignette));
    EXPECT_TRUE(vignette->active) << "not one of the three";
    EXPECT_EQ(volume->profile->effects().size(), 2u) << "nothing added";
}

TEST_F(ZuriStartScenesTest, TheNewestAudioListenerRemovesTheOlderOnesObject) {
    LoadSceneNow(GameLauncher::LEVEL_OPEN_SCENE, LoadSceneMode::Single);
    // Both are held through Ref, which turns false once its object is destroyed. The check on
    // firstObject below depends on that, and a plain pointer would be left dangling.
    Ref<ZuriAudioListener> first = ZuriAudioListener::instance;
    ASSERT_TRUE(first);
    Ref<GameObject> firstObject = first->gameObject();
    // Loaded without Single mode, so the backdrop and its cameras remain beside the menu. Two
    // listeners meet this way, and the newer one takes over the shared instance.
    LoadSceneNow(GameLauncher::MAIN_MENU);
    Ref<ZuriAudioListener> second = ZuriAudioListener::instance;
    ASSERT_TRUE(second);
    EXPECT_NE(second.Get(), first.Get());
    StepFrames(1);
    EXPECT_FALSE(firstObject) << "the whole object goes";
    EXPECT_TRUE(second);
    EXPECT_NE(GameObject::Find("Main Camera"), nullptr) << "the cameras stay";
    EXPECT_EQ(GameObject::FindObjectsOfType<ZuriAudioListener>().size(), 1u);
}

} // namespace

namespace {

TEST_F(ZuriStartScenesTest, TheFadeCoversTheShareOfTheScreenItsValueSays) {
    ASSERT_TRUE(RenderSystem::Get().UseSurface(320, 180));
    GameObject* canvas = GameObject::Create("canvas");
    canvas->AddComponent<ui::Canvas>();
    GameObject* fadeObject = GameObject::Create("fade", canvas->transform());
    auto* rect = fadeObject->AddComponent<ui::RectTransform>();
    // Anchors at opposite corners with no extra size stretch the image over the whole canvas, so
    // covered rows can be compared with the surface height of 180.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    auto* fade = fadeObject->AddComponent<ZuriFadeImage>();
    // The fade reads its value from this material, so the test moves it by setting the float
    // instead of calling the component.
    fade->material = std::make_shared<Material>();
    struct Case {
        float value;
        float coveredRows;
    };
    // The cover grows to the full 180 rows at 0.5 and shrinks again to nothing at 1. It is half
    // closed at both 0.1 and 0.85, so the two sides are not mirror images.
    for (const Case& c : {Case{0.0f, 0}, Case{0.1f, 90}, Case{0.5f, 180}, Case{0.85f, 90}, Case{1.0f, 0}}) {
        SCOPED_TRACE(c.value);
        fade->material->SetFloat(ZuriLoadingManager::FADE_CONTROL, c.value);
        StepFrames(1);
        const auto& list = RenderSystem::Get().drawList();
        bool drawn = false;
        for (const auto& record : list.records())
            drawn = drawn || std::string(record.kind) == "ZuriFadeImage";
        // With nothing to cover, the image must leave no draw record at all, not a bar of zero
        // height.
        EXPECT_EQ(drawn, c.coveredRows > 0);
        if (!drawn)
            continue;
        // Two bars of the same shape, from the top and the bottom edge, together as high as the
        // covered share.
        const auto& vertices = list.vertices();
        ASSERT_EQ(vertices.size() % 2, 0u);
        // Starting from the screen edges means no cover until a vertex says otherwise.
        float top = 180, bottom = 0;
        // The first half of the vertices belongs to the upper bar and the second half to the lower
        // one, with y growing upwards. At value 0.1 the bars are expected to share 90 rows: if
        // each takes 45, top is 135 and bottom is 45, and (180 - 135) + 45 gives 90.
        for (size_t i = 0; i < vertices.size(); ++i) {
            if (i < vertices.size() / 2)
                top = std::min(top, vertices[i].position.y);
            else
                bottom = std::max(bottom, vertices[i].position.y);
        }
        EXPECT_NEAR((180 - top) + bottom, c.coveredRows, 0.5f);
    }
}

} // namespace
