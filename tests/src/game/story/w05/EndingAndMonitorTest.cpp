// The ending (the walk, the pause menu closing during it, the credits' fade, the 12 s from "credit"
// to the hub, "Game Completed"), the scene blink's one blink and the live monitor's picture.

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/PixelCamera.h"
#include "Vesk.LD.Runtime/model/TriggerTarget.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/CanvasGroup.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriCharacterHorizontalMovement.h"
#include "game/services/SegmentAPI.h"
#include "game/story/w05/PfGameEnding.h"
#include "game/story/w05/PfLiveMonitor.h"
#include "game/story/w05/PfSceneBlink.h"
#include "support/LevelPlay.h"

#include <memory>
#include <string>

using namespace engine;

namespace {

class EndingTest : public engine::testing::LevelPlayTest {
protected:
    void Scene(const std::string& name) {
        GameUtil::Dispatch(nullptr, GameEvent::TriggerTargetEvent, name,
                           static_cast<TriggerTarget*>(nullptr));
    }
};

TEST_F(EndingTest, TheWalkStopsWhenThePauseMenuClosesAndTheCreditsStillEndTheLevel12sAfterTheyStart) {
    // With analytics switched off the event still appears in the log, which is where the test
    // looks for it.
    GameObject* analytics = GameObject::Create("SegmentAPI");
    analytics->AddComponent<SegmentAPI>()->analyticsEnabled = false;
    PlayerZuri* cat = SpawnCat({10, 1, 0});
    auto* walk = cat->FindAbility<ZuriCharacterHorizontalMovement>();
    ASSERT_NE(walk, nullptr);
    auto* ending = GameObject::Create("Ending")->AddComponent<PfGameEnding>();
    ending->playerZuri = cat;
    auto* credits = GameObject::Create("Credits")->AddComponent<ui::CanvasGroup>();
    ending->creditsCanvasGroup = credits;
    ending->creditTF = GameObject::Create("Roll")->transform();
    StepFrames(1);

    Scene("start ending");
    EXPECT_EQ(EventCount("GameEvent.SpeedRunTimerEnd"), 1);
    EXPECT_TRUE(HasLog("Tracking event: GameCompleted"));
    // The ending takes the input away from the cat and feeds the movement itself, so the cat walks
    // at full value 1 without a key held.
    EXPECT_FALSE(walk->ReadInput);
    EXPECT_FLOAT_EQ(credits->alpha, 0.0f);
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(walk->HorizontalMovement(), 1.0f);
    // By 3.1 s after the start the credits have faded in from 0 to 1.
    StepSeconds(2.1);
    EXPECT_NEAR(credits->alpha, 1.0f, 1e-4f);

    GameUtil::Dispatch(nullptr, GameEvent::HideInGameMenu);
    // Closing the pause menu ends the scripted walk and hands the input back to the player.
    EXPECT_FALSE(ending->isZURILeaving);
    EXPECT_TRUE(walk->ReadInput);
    // Closing the menu again changes nothing.
    GameUtil::Dispatch(nullptr, GameEvent::HideInGameMenu);

    // The fixture has no loading screen: the hub's request shows as its error.
    ExpectError("Zuri Loading Screen");
    // The credits depend on this event alone, so the walk cut short above must not hold them up.
    Scene("credit");
    // By 11.9 s the roll has already reached its height of 900 while the hub has not been asked
    // for; the request shows by 12.1 s.
    StepSeconds(11.9);
    EXPECT_NEAR(ending->creditTF->localPosition().y, 900.0f, 0.5f);
    EXPECT_FALSE(HasLog("Zuri Loading Screen"));
    StepSeconds(0.2);
    EXPECT_TRUE(HasLog("Zuri Loading Screen"));
}

TEST_F(EndingTest, ABlinkGoesThereAndBackOnceAndTheMonitorShowsThePixelPictureAfterEveryRespawn) {
    auto material = std::make_shared<Material>();
    auto* blink = GameObject::Create("Blink")->AddComponent<PfSceneBlink>();
    blink->blinkMaterial = material;
    blink->blinkShaderProperty = "_Glow";
    blink->startValue = 0.2f;
    blink->endValue = 1.0f;
    blink->blinkDuration = 0.5f;
    // One way takes 0.5 s, so the value stands near 1.0 now and is back at 0.2 after 1.05 s.
    StepSeconds(0.5);
    EXPECT_NEAR(material->GetFloat("_Glow"), 1.0f, 0.05f);
    StepSeconds(0.55);
    EXPECT_NEAR(material->GetFloat("_Glow"), 0.2f, 1e-4f);
    // A blink that repeated would be 0.05 s into its third round here, at about 0.28 if it ran
    // evenly. Exactly 0.2 shows that it stopped after one.
    StepSeconds(1.0);
    EXPECT_NEAR(material->GetFloat("_Glow"), 0.2f, 1e-4f);

    GameObject* eye = GameObject::Create("Pixel Camera");
    eye->AddComponent<Camera>();
    auto* pixel = eye->AddComponent<PixelCamera>();
    pixel->renTex = std::make_shared<RenderTexture>(8, 8);
    auto* screen = GameObject::Create("Monitor")->AddComponent<MeshRenderer>();
    auto* monitor = screen->gameObject()->AddComponent<PfLiveMonitor>();
    monitor->pixelCamera = pixel;
    monitor->meshRenderer = screen;
    // The picture is not there after the first frame and appears with the second.
    StepFrames(1);
    EXPECT_EQ(screen->material()->GetTexture("_MainTex"), nullptr);
    StepFrames(1);
    EXPECT_EQ(screen->material()->GetTexture("_MainTex"), pixel->renTex);
    // Clearing the texture by hand makes sure that only the respawn can put it back.
    screen->material()->SetTexture("_MainTex", nullptr);
    GameUtil::Dispatch(nullptr, GameEvent::RespawnPlayer);
    // The picture is still missing 0.45 s after the respawn and back at 0.55 s, so the monitor
    // waits about half a second.
    StepSeconds(0.45);
    EXPECT_EQ(screen->material()->GetTexture("_MainTex"), nullptr);
    StepSeconds(0.1);
    EXPECT_EQ(screen->material()->GetTexture("_MainTex"), pixel->renTex);
    // Only the monitor component goes. The renderer stays, and its material must not keep hold of
    // the camera's texture.
    DestroyImmediate(monitor);
    EXPECT_EQ(screen->material()->GetTexture("_MainTex"), nullptr);
}

} // namespace
