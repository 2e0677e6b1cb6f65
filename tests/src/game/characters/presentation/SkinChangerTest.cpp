// The skin changers: a rebuild only for a new key, the confirmation for every cat type, the models
// handed to the presentations (the toast and its clone in template order), pose offsets that never
// add up, and a missing template that keeps the present model.

#include "Drumel.Common/GameEvent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/events/BusObserver.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "game/characters/presentation/KittyModel.h"
#include "game/characters/presentation/KittyModelHolder.h"
#include "game/characters/presentation/KittySkinChanger.h"
#include "game/characters/presentation/PlayerAnimation.h"
#include "game/characters/presentation/SkinModels.h"
#include "game/characters/presentation/ToastModel.h"
#include "game/characters/presentation/ToastPlayerAnimation.h"
#include "game/characters/presentation/ToastSkinChanger.h"
#include "game/services/GameProgress.h"
#include "game/services/PlayerSkinManager.h"
#include "game/services/PlayerSkinSettings.h"
#include "support/EngineTest.h"

#include <string>
#include <vector>

namespace {

// Gives each test a live skin manager with the shipped skins and save slot 1, and a log of the
// rebuild confirmations. The log is attached only after set-up has settled, so ends starts empty
// and its size counts the confirmations the test itself caused.
class SkinChangerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        PlayerSkinSettings::RegisterShipped();
        SkinModels::Register();
        GameProgress::instance()->LoadSave(1);
        manager = engine::GameObject::Create("Skins")->AddComponent<PlayerSkinManager>();
        PlayerSkinManager::instance = manager;
        manager->Load();
        // The manager loads the slot's choice again when it starts; let that pass first.
        StepFrames(1);
        // The callback keeps the raw fixture pointer. Arguments are turned to text at once, so
        // tests compare plain strings and hold on to nothing from the event.
        observer_ = engine::BusObserver::Add([this](engine::EventKey event, const engine::EventArgs& args) {
            if (event == engine::EventKey(GameEvent::PlayerSkinChangedEnd))
                ends.push_back(engine::BusObserver::FormatArgs(args));
        });
    }
    void TearDown() override {
        // Has to come before the fixture goes away: an observer left behind would push into a
        // destroyed vector on the next confirmation.
        engine::BusObserver::Remove(observer_);
        EngineTest::TearDown();
    }

    PlayerSkinManager* manager = nullptr;
    // One entry per confirmation, in the order they were sent. The second argument in the text is
    // the skin key and the third the skin type, as in changer("Tube","Duvev Skin 0",Tube).
    std::vector<std::string> ends;
    int observer_ = 0;
};

TEST_F(SkinChangerTest, TheCatsModelIsRebuiltOnceForEachNewKey) {
    auto* cat = engine::GameObject::Create("Cat")->AddComponent<PlayerAnimation>();
    // The presentation's own changer took the stored skin as it woke.
    ASSERT_EQ(ends, (std::vector<std::string>{"changer(\"Wall Climb\",\"Duvev Skin 0\",Main)"}));
    // Kept for comparing addresses only; once the skin changes this model is replaced and must not
    // be read through this pointer.
    KittyModel* first = cat->kittyModel.Get();
    ASSERT_NE(first, nullptr);

    // Two requests with one key: the first rebuilds and confirms, the second finds the key already
    // worn. The log therefore goes from one entry to two, not three.
    manager->UseKittySkin("Duvev Skin 1");
    manager->UseKittySkin("Duvev Skin 1");
    StepFrames(1);
    EXPECT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends.back(), "changer(\"Wall Climb\",\"Duvev Skin 1\",Main)");
    KittyModel* second = cat->kittyModel.Get();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);

    // Re-enabling with the current skin does nothing.
    auto* changer = cat->GetComponentInChildren<KittySkinChanger>(true);
    ASSERT_NE(changer, nullptr);
    // Switching the object off and on makes the changer look at the current skin again. The key it
    // last built still matches, so neither the log nor the model pointer moves.
    changer->gameObject()->SetActive(false);
    changer->gameObject()->SetActive(true);
    EXPECT_EQ(ends.size(), 2u);
    EXPECT_EQ(cat->kittyModel.Get(), second);
}

TEST_F(SkinChangerTest, EveryCatTypeConfirmsAndAMissingTemplateKeepsTheModel) {
    for (KittySkinType type : {KittySkinType::Tube, KittySkinType::TubeConnector, KittySkinType::TrailSprite,
                               KittySkinType::TubeHead}) {
        engine::GameObject* part = engine::GameObject::Create(KittySkinTypeName(type));
        // Adding a component to an active object wakes it at once, so the part stays inactive
        // until its type is set. Otherwise the changer would build and confirm with its default
        // type.
        part->SetActive(false);
        part->AddComponent<KittySkinChanger>()->skinType = type;
        part->SetActive(true);
    }
    EXPECT_EQ(ends, (std::vector<std::string>{
                        "changer(\"Tube\",\"Duvev Skin 0\",Tube)",
                        "changer(\"TubeConnector\",\"Duvev Skin 0\",TubeConnector)",
                        "changer(\"TrailSprite\",\"Duvev Skin 0\",TrailSprite)",
                        "changer(\"TubeHead\",\"Duvev Skin 0\",TubeHead)",
                    }));

    auto* cat = engine::GameObject::Create("Cat")->AddComponent<PlayerAnimation>();
    KittyModel* before = cat->kittyModel.Get();
    // Both fields are edited on the asset itself. The path makes the template lookup fail; the new
    // key is needed because the changers already wear "Duvev Skin 0" and would skip a rebuild for
    // an unchanged key.
    manager->currentKittySkinSettings->mainKitty = "Player Skin/Models/No Such Model";
    manager->currentKittySkinSettings->key = "Duvev Skin 9";
    // Drops the four confirmations of the parts and the one of the cat, so that the five counted
    // below are one new confirmation from each of these changers.
    ends.clear();
    manager->UseKittySkin("Duvev Skin 0");
    EXPECT_TRUE(HasLog("no model template", engine::LogLevel::Warning));
    // Still confirmed, so that a listener waiting for the rebuild goes on.
    EXPECT_EQ(ends.size(), 5u);
    // The asset was edited in place above; a fresh lookup restores it for later tests.
    PlayerSkinSettings::RegisterShipped();
    EXPECT_EQ(cat->kittyModel.Get(), before);
}

TEST_F(SkinChangerTest, TheBackGetsTheToastAndItsCloneInTemplateOrder) {
    auto* cat = engine::GameObject::Create("Cat")->AddComponent<PlayerAnimation>();
    manager->UseToastSkin("Toast Skin 1");
    StepFrames(1);
    ToastModel* main = cat->toastOnBack.Get();
    ToastModel* clone = cat->cloneToastOnBack.Get();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(clone, nullptr);
    // The names tell which child of the template landed in which field: the plain model is the
    // main toast and the dead one its clone. Swapped fields would still pass the null checks
    // above.
    EXPECT_EQ(clone->gameObject()->name, "Toast Model Dead");
    EXPECT_EQ(main->gameObject()->name, "Toast Model");
    EXPECT_EQ(main->transform()->parent(), clone->transform()->parent());
    // The changer is reached through the models' shared parent, which also proves that both were
    // built directly under the changer's own object.
    auto* back = main->transform()->parent()->gameObject()->GetComponent<ToastSkinChanger>();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->currentModels.size(), 2u);
    EXPECT_EQ(back->currentModels[0].Get(), main);
    EXPECT_EQ(back->currentModels[1].Get(), clone);

    // A toast made now wears the chosen skin's crust at once.
    auto* toast = engine::GameObject::Create("Toast")->AddComponent<ToastPlayerAnimation>();
    // No frame is stepped here: model and material have to be in place when AddComponent returns.
    ASSERT_NE(toast->toastModel.Get(), nullptr);
    EXPECT_NEAR(toast->toastModel->inControlMat->color().r, 0.62f, 1e-5f);
}

TEST_F(SkinChangerTest, PoseOffsetsMoveByTheDifferenceAndNeverAddUp) {
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    // Inactive while the type and the flags are set, so the changer wakes with its final settings
    // and builds one model.
    holder->SetActive(false);
    auto* changer = holder->AddComponent<ToastSkinChanger>();
    changer->skinType = ToastSkinType::Main;
    changer->useNormalPose = true;
    changer->useSurfPose = true;
    holder->SetActive(true);
    ASSERT_EQ(changer->currentModels.size(), 1u);
    ToastModel* model = changer->currentModels[0].Get();
    // The reference height, read before either offset is set. From here the model goes to start +
    // 1, then start + 3, then back to start.
    const engine::Vector3 start = model->transform()->localPosition();
    changer->normalPosePositionOffset = {0, 1, 0};
    changer->surfPosePositionOffset = {0, 3, 0};
    // Normal wins over surf.
    for (int i = 0; i < 3; ++i)
        changer->ApplyPoseOffsetsFromFlags();
    // Three calls with an offset of 1 leave the model 1 higher, not 3, because each call moves it
    // only by what differs from the offset already applied.
    EXPECT_NEAR(model->transform()->localPosition().y, start.y + 1, 1e-5f);
    changer->useNormalPose = false;
    changer->OnPoseOffsetsChanged();
    // Surf takes over with 3: the model rises by the difference of 2. Adding the new offset
    // without taking off the old one would give start + 4.
    EXPECT_NEAR(model->transform()->localPosition().y, start.y + 3, 1e-5f);
    changer->useSurfPose = false;
    changer->ApplyPoseOffsetsFromFlags();
    // With both flags off the target offset is zero, so the remaining 3 is taken back.
    EXPECT_NEAR(model->transform()->localPosition().y, start.y, 1e-5f);
    // A destroyed model is skipped.
    engine::DestroyImmediate(model->gameObject());
    // No expectation follows; the test passes if the call gets past the dead model and returns.
    changer->ApplyPoseOffsetsFromFlags();
}

} // namespace

TEST_F(SkinChangerTest, WithoutACatPresentationTheRidersLooksTakeTheModelsAnimator) {
    // A holder in place of the ride's rider looks, which lives in a later subsystem.
    struct Rider : engine::Behaviour, KittyModelHolder {
        engine::Ref<engine::Animator> mainAnimator;
        // Replaces the animator on each call, so the field shows whose model was handed over last.
        void SetKittyModel(KittyModel* model) override { mainAnimator = model->animator; }
    };
    engine::GameObject* root = engine::GameObject::Create("Rider");
    auto* rider = root->AddComponent<Rider>();
    // The changer sits on a child and the holder on its parent, so the changer has to look beyond
    // its own object to hand over the model.
    engine::GameObject* skin = engine::GameObject::Create("Kitty Skin", root->transform());
    // The first model is built inside AddComponent, before the flag is set; the flag matters for
    // the skin change further down.
    skin->AddComponent<KittySkinChanger>()->clearChildrenOnChange = true;
    KittyModel* model = skin->GetComponentInChildren<KittyModel>(true);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->transform()->parent(), skin->transform());
    ASSERT_NE(rider->mainAnimator.Get(), nullptr);
    EXPECT_EQ(rider->mainAnimator.Get(), model->animator.Get());

    manager->UseKittySkin("Duvev Skin 1");
    StepFrames(1);
    // The same search as before must now find another model. An old one left among the children
    // could be returned instead, which is why a frame passes first and the result is compared with
    // the first model.
    KittyModel* second = skin->GetComponentInChildren<KittyModel>(true);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, model);
    EXPECT_EQ(rider->mainAnimator.Get(), second->animator.Get());
}
