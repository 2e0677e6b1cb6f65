// Toast stacking: a catch above the top line and a push aside below it (in the falling root's space),
// several hazards costing one toast, the loss cool-down, an empty stack losing nothing, one end of
// the countdown with its sound, and the falling toasts' skins with one and with no unlocked skin.

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/audio/SoundEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/events/BusObserver.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/ui/Text.h"
#include "game/characters/presentation/SkinModels.h"
#include "game/characters/presentation/ToastModel.h"
#include "game/hub/minigames/stacking/FallingToast.h"
#include "game/hub/minigames/stacking/MiniGameFlowToastyStack.h"
#include "game/services/GameProgress.h"
#include "game/services/PlayerSkinManager.h"
#include "game/services/PlayerSkinSettings.h"
#include "game/services/ToastSkinSettings.h"
#include "support/EngineTest.h"

#include <string>
#include <vector>

namespace {

using engine::phys2d::BoxCollider2D;

// Runs the stacking flow on a hand-built stage instead of its shipped scene. SetUp gives the flow
// a cat's back with a collider box, a stack root on the cat, a falling root off to the side and a
// timer text, then steps a few frames so that it starts. The catch tests place toasts and hazards
// by world position, call CheckCatchBox() themselves and read the stack, the parents and the box;
// the countdown tests dispatch the start event and step time. Ends of the round are gathered by a
// bus observer, and the skin fixture further down builds on the same stage.
class ToastyStackTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The save comes before the flow, since the flow prepares its toast models when it starts
        // and those depend on the unlocked skins.
        GameProgress::instance()->LoadSave(1);
        flow = engine::GameObject::Create("Stack Flow")->AddComponent<MiniGameFlowToastyStack>();
        engine::GameObject* cat = engine::GameObject::Create("Cat Back");
        cat->transform()->SetPosition({0, 1, 0});
        box = cat->AddComponent<BoxCollider2D>();
        // With the cat at y 1 the empty box spans 0.85 to 1.15.
        box->SetSize({1, 0.3f});
        flow->boxCollider2D = box;
        flow->stackRoot = engine::GameObject::Create("Stack Root", cat->transform())->transform();
        // Away from the origin, so a local x taken for a world x would show.
        engine::GameObject* falling = engine::GameObject::Create("Falling Root");
        falling->transform()->SetPosition({5, 0, 0});
        flow->fallingRoot = falling->transform();
        flow->timerText = engine::GameObject::Create("Timer")->AddComponent<engine::ui::Text>();
        observer_ = engine::BusObserver::Add([this](engine::EventKey event, const engine::EventArgs&) {
            if (event == engine::EventKey(GameEvent::MiniGameGameOver))
                gameOvers.push_back(engine::Time::time());
        });
        // The flow starts in these frames, so every reference it needs has to be set above. The
        // timer already reads 60 afterwards.
        StepFrames(3);
    }
    void TearDown() override {
        // The observer captures this fixture, so it is removed before the engine goes down and the
        // fixture with it.
        engine::BusObserver::Remove(observer_);
        EngineTest::TearDown();
    }
    FallingToast* Toast(engine::Vector2 world) {
        engine::GameObject* object = engine::GameObject::Create("Toast", flow->fallingRoot.Get());
        // The check tells toasts from hazards by tag: "Collect" here, "Deadly" in Hazard().
        object->tag = "Collect";
        // The position is set in world space although the parent stands at x 5: a toast at world x
        // 0.2 has a local x of -4.8.
        object->transform()->SetPosition({world.x, world.y, 0});
        object->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.2f});
        return object->AddComponent<FallingToast>();
    }
    engine::GameObject* Hazard(engine::Vector2 world) {
        engine::GameObject* object = engine::GameObject::Create("Hazard");
        object->tag = "Deadly";
        object->transform()->SetPosition({world.x, world.y, 0});
        object->AddComponent<BoxCollider2D>()->SetSize({0.3f, 0.3f});
        return object;
    }
    // Puts a toast on the stack the way a catch does.
    void Stack(int count) {
        for (int i = 0; i < count; ++i) {
            // Made far below the cat, so it never meets the box before it is stacked.
            FallingToast* toast = Toast({0, -20});
            // A caught toast has its collider off; left on, it could be found again by a later
            // check.
            toast->GetComponent<BoxCollider2D>()->SetEnabled(false);
            flow->Add(toast);
        }
    }
    static int Posts(const std::string& name) {
        int count = 0;
        for (const auto& record : engine::audio::SoundEngine::Get().log())
            count += record.operation == "post" && record.name == name;
        return count;
    }

    MiniGameFlowToastyStack* flow = nullptr;
    BoxCollider2D* box = nullptr;
    // The time of each MiniGameGameOver: the size tells how often the round ended, the entries
    // tell when.
    std::vector<float> gameOvers;
    int observer_ = 0;
};

TEST_F(ToastyStackTest, AToastAboveTheTopLineIsCaughtAndOneAtTheSideIsPushedAside) {
    // Empty stack: the top line is the stack root's y less one toast (0.7); the box is 0.3 tall.
    FallingToast* caught = Toast({0.2f, 1.1f});
    // The toast spans y 1.0 to 1.2 and overlaps the box, and its centre at 1.1 is above the line
    // at 0.7, so it is caught.
    flow->CheckCatchBox();
    EXPECT_EQ(flow->stackIndex, 1);
    EXPECT_EQ(caught->transform()->parent(), flow->stackRoot.Get());
    // The first toast sits one toast's height, 0.3, above the stack root.
    EXPECT_EQ(caught->transform()->localPosition(), engine::Vector3(0, 0.3f, 0));
    EXPECT_FALSE(caught->GetComponent<BoxCollider2D>()->enabled());
    ASSERT_EQ(flow->fallingToasts.size(), 1u);
    // The box covers the stack and half a toast above it.
    EXPECT_NEAR(box->size().y, 0.6f, 1e-6f);
    // A height of 0.6 centred 0.15 above the cat keeps the lower edge at 0.85 and moves the upper
    // one from 1.15 to 1.45.
    EXPECT_NEAR(box->offset().y, 0.15f, 1e-6f);
    EXPECT_NEAR(flow->topLocalPosY, 0.3f, 1e-6f);

    // Now the top line is at 1.0: a toast at 0.95, right of the cat, touches the side.
    FallingToast* right = Toast({0.3f, 0.95f});
    FallingToast* left = Toast({-0.3f, 0.95f});
    // Both toasts overlap the box, but 0.95 is under the line at 1.0, so neither is caught.
    flow->CheckCatchBox();
    EXPECT_EQ(flow->stackIndex, 1);
    // The push goes to one unit from the cat in world space, on the side the toast is on. In the
    // falling root's space this toast's x is -4.7, which would point to the wrong side.
    EXPECT_NEAR(right->transform()->position().x, 1, 1e-5f);
    EXPECT_NEAR(left->transform()->position().x, -1, 1e-5f);
    EXPECT_EQ(right->transform()->parent(), flow->fallingRoot.Get());
    // A toast pushed aside goes on falling, so it keeps its parent and its collider.
    EXPECT_TRUE(right->GetComponent<BoxCollider2D>()->enabled());
}

TEST_F(ToastyStackTest, HazardsCostOneToastAFrameAndTheNextLossWaitsForTheCoolDown) {
    Stack(3);
    StepFrames(40);
    ASSERT_EQ(flow->stackIndex, 3);
    engine::GameObject* a = Hazard({0, 1.2f});
    engine::GameObject* b = Hazard({0.2f, 1.3f});
    // Both hazards touch the box in the same check, yet only one toast is lost.
    flow->CheckCatchBox();
    EXPECT_EQ(flow->stackIndex, 2);
    EXPECT_EQ(flow->fallingToasts.size(), 2u);
    // removeTime is the moment from which the next loss is allowed, 0.3 seconds after this one.
    EXPECT_NEAR(flow->removeTime, engine::Time::time() + 0.3f, 1e-5f);
    // Still touching within the cool-down: nothing more.
    StepFrames(10);
    flow->CheckCatchBox();
    EXPECT_EQ(flow->stackIndex, 2);
    // Together with the ten frames above this passes the 0.3 seconds, so the hazards that are
    // still touching cost a second toast.
    StepSeconds(0.2);
    flow->CheckCatchBox();
    EXPECT_EQ(flow->stackIndex, 1);
    engine::Object::Destroy(a);
    engine::Object::Destroy(b);
}

TEST_F(ToastyStackTest, AnEmptyStackLosesNothing) {
    const float before = flow->removeTime;
    Hazard({0, 1});
    flow->CheckCatchBox();
    EXPECT_EQ(flow->stackIndex, 0);
    // A hit on an empty stack must not start the cool-down either, or it would shield the next
    // toast caught.
    EXPECT_FLOAT_EQ(flow->removeTime, before);
    EXPECT_EQ(Posts(flow->toastRemoveSFX), 0);
    // A lost toast goes to the falling root and is gone after its fall.
    Stack(1);
    // The reference turns false once its object is destroyed, which lets the last line test for
    // that without touching a dead object.
    const engine::Ref<FallingToast> top = flow->fallingToasts.back();
    StepFrames(40);
    flow->Remove();
    EXPECT_EQ(top->transform()->parent(), flow->fallingRoot.Get());
    EXPECT_EQ(Posts(flow->toastRemoveSFX), 1);
    StepSeconds(0.7);
    EXPECT_FALSE(top);
}

TEST_F(ToastyStackTest, TheCountdownEndsTheRoundOnceAtSixtySeconds) {
    EXPECT_EQ(flow->timerText->text, "60");
    GameUtil::Dispatch(flow, GameEvent::MiniGameStart);
    const float started = engine::Time::time();
    // Just past the first second, so rounding in the frame times can't leave the text at 60.
    StepSeconds(1.01);
    EXPECT_EQ(flow->timerText->text, "59");
    StepSeconds(58);
    EXPECT_EQ(flow->timerText->text, "1");
    EXPECT_TRUE(gameOvers.empty());
    // Brings the total to 60.51 seconds, past the end of the countdown.
    StepSeconds(1.5);
    EXPECT_EQ(flow->timerText->text, "0");
    ASSERT_EQ(gameOvers.size(), 1u);
    // Allows 1/32 of a second, because the end can only fall on a frame.
    EXPECT_NEAR(gameOvers[0] - started, 60, 1.0 / 32);
    EXPECT_EQ(Posts(flow->endingSFX), 1);
    // Time running on past zero must not end the round again.
    StepSeconds(3);
    EXPECT_EQ(gameOvers.size(), 1u);
}

TEST_F(ToastyStackTest, ADeathEndsTheRoundAndTheCountdownRunsOnWithoutASecondEnd) {
    GameUtil::Dispatch(flow, GameEvent::MiniGameStart);
    StepSeconds(5);
    // Ends the round by hand after five seconds, long before the countdown would.
    flow->Test();
    ASSERT_EQ(gameOvers.size(), 1u);
    EXPECT_TRUE(flow->isGameOvered());
    GameUtil::Dispatch(flow, GameEvent::KillPlayer);
    // 5 and 57 make 62 seconds, so the countdown passes zero with the round already over.
    StepSeconds(57);
    EXPECT_EQ(flow->timerText->text, "0");
    EXPECT_EQ(gameOvers.size(), 1u);
    // The ending sound belongs to a round that the countdown ends, so it stays silent here.
    EXPECT_EQ(Posts(flow->endingSFX), 0);
}

// Adds the toast skins to the stage. They are registered before the base set-up because the flow
// starts in there and prepares its models from them. The skins are locked only afterwards, since
// the base set-up loads the save that holds the unlocks.
class ToastyStackSkinTest : public ToastyStackTest {
protected:
    void SetUp() override {
        PlayerSkinSettings::RegisterShipped();
        SkinModels::Register();
        ToastyStackTest::SetUp();
        flow->modelSpawnRoot = engine::GameObject::Create("Models")->transform();
        for (const auto& skin : PlayerSkinManager::GetToastSettingsList())
            GameProgress::SetUnlock(skin->key, false);
        // The scene start prepared the slot's models already; the cases prepare their own.
        flow->stackModelsGO.clear();
        // The sources go in step with the models, entry by entry, so both lists are emptied
        // together.
        flow->stackModelSources.clear();
        // Drops any warning logged by the start, which the case below would otherwise count.
        ClearLogs();
    }
};

TEST_F(ToastyStackSkinTest, OneUnlockedSkinMakesOneModelAndNoneFallsBackToTheDefault) {
    const auto skins = PlayerSkinManager::GetToastSettingsList();
    // The case unlocks the second entry, so there must be at least two.
    ASSERT_GE(skins.size(), 2u);
    GameProgress::SetUnlock(skins[1]->key, true);
    flow->PrepareModels();
    ASSERT_EQ(flow->stackModelsGO.size(), 1u);
    // The prepared model stays inactive: it serves as the pattern that toasts are copied from.
    EXPECT_FALSE(flow->stackModelsGO[0]->activeSelf());
    EXPECT_EQ(CountLogs("no toast skin is unlocked"), 0);

    GameProgress::SetUnlock(skins[1]->key, false);
    flow->stackModelsGO.clear();
    flow->stackModelSources.clear();
    flow->PrepareModels();
    ASSERT_EQ(flow->stackModelsGO.size(), 1u);
    EXPECT_EQ(CountLogs("no toast skin is unlocked", engine::LogLevel::Warning), 1);
    // With everything locked the flow falls back to "Toast Skin 0", even though that skin is
    // locked as well.
    EXPECT_EQ(flow->stackModelSources[0],
              engine::Template::Load(PlayerSkinManager::GetToastSettings("Toast Skin 0")->mainModel));

    // A falling toast gets a copy of that model, spinning until it stops upright.
    flow->fallingToast = std::make_shared<engine::Template>(
        engine::Template{"Falling Toast", [](engine::GameObject& top) { top.AddComponent<FallingToast>(); }});
    // The template holds nothing but the component, so the model and the spin checked below are
    // added by the flow.
    flow->SpawnToast();
    FallingToast* falling = flow->fallingRoot->GetComponentInChildren<FallingToast>();
    ASSERT_NE(falling, nullptr);
    EXPECT_NE(falling->model.Get(), nullptr);
    EXPECT_TRUE(falling->visualRotationTween.isTweening());
    // Stopping has to end both tweens, the spin and the fall; one left running would go on moving
    // a toast that should rest.
    falling->Stop();
    EXPECT_FALSE(falling->visualRotationTween.isTweening());
    EXPECT_FALSE(falling->fallingTween.isTweening());
}

} // namespace
