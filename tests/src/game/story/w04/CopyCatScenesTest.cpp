// World four's copy-cat scenes and the metal cat head: the dialog events' exact names, the drop, the
// portal's shrink and the walk half a second later, and the head's pass of 2 s.

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/TriggerTarget.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "game/characters/presentation/CopyCatForShow.h"
#include "game/story/w04/PfMetalCatHead.h"
#include "game/story/w04/PfW04BeginDurezo.h"
#include "game/story/w04/PfW04EndingDurezo.h"
#include "support/LevelPlay.h"

#include <string>

using namespace engine;

namespace {

class CopyCatScenesTest : public engine::testing::LevelPlayTest {
protected:
    void Dialog(const std::string& name) { GameUtil::Dispatch(nullptr, GameEvent::DialogTriggerEvent, name); }
};

TEST_F(CopyCatScenesTest, TheCopyCatDropsFindsTheToastAndWalksOffWhileThePortalShrinks) {
    // Both flows live in the same scene, so each dialog name has to reach its own flow and leave
    // the other alone.
    GameObject::Create("Begin")->AddComponent<PfW04BeginDurezo>();
    auto* ending = GameObject::Create("Ending")->AddComponent<PfW04EndingDurezo>();
    GameObject* catObject = GameObject::Create("Copy Cat");
    auto* animator = GameObject::Create("Model", catObject->transform())->AddComponent<Animator>();
    // The cat starts 8 units above the drop point and 5 to the side. The drop takes only the
    // point's height, so x is still 5 when the walk begins.
    catObject->transform()->SetPosition({5, 10, 0});
    auto* cat = catObject->AddComponent<CopyCatForShow>();
    // Four units at 2 units a second make a walk of 2 s, from x = 5 to x = 9.
    cat->walkOffset = 4;
    cat->walkSpeed = 2;
    catObject->SetActive(false);
    ending->copyCat = cat;
    GameObject* drop = GameObject::Create("Drop Point");
    drop->transform()->SetPosition({0, 2, 0});
    ending->copyCatDropPoint = drop->transform();
    ending->exitPortal = GameObject::Create("Exit Portal")->transform();
    StepFrames(1);

    // Only the case of one letter differs from the right name, and that is enough for the flow to
    // ignore it.
    Dialog("W04 begin durezos");
    EXPECT_EQ(EventCount("GameEvent.CopyCatMove"), 0);
    Dialog("W04 begin Durezos");
    EXPECT_EQ(EventCount("GameEvent.CopyCatMove"), 1);

    Dialog("W04 durezo end 1");
    EXPECT_TRUE(catObject->activeSelf());
    // After 0.45 s the cat is still in the air; after 0.55 s it stands at y = 2 and the animator
    // trigger is raised, so the drop lasts about 0.5 s.
    StepSeconds(0.45);
    EXPECT_GT(cat->transform()->position().y, 2.0f);
    EXPECT_FALSE(animator->GetTrigger(CopyCatForShow::FIND_TOAST));
    StepSeconds(0.1);
    EXPECT_FLOAT_EQ(cat->transform()->position().y, 2.0f);
    EXPECT_TRUE(animator->GetTrigger(CopyCatForShow::FIND_TOAST));
    StepSeconds(0.2);
    EXPECT_NEAR(ending->exitPortal->localScale().x, 0.0f, 1e-4f);

    Dialog("W04 durezo end 2");
    // The walk waits half a second: at 0.45 s the cat has not moved. The 2.1 s after that cover
    // the last 0.05 s of waiting, the 2 s walk and a small margin.
    StepSeconds(0.45);
    EXPECT_FLOAT_EQ(cat->transform()->position().x, 5.0f);
    StepSeconds(2.1);
    EXPECT_NEAR(cat->transform()->position().x, 9.0f, 1e-3f);
}

TEST_F(CopyCatScenesTest, TheMetalCatHeadPassesToItsAnchorIn2sAndHides) {
    auto* flow = GameObject::Create("Head Flow")->AddComponent<PfMetalCatHead>();
    GameObject* head = GameObject::Create("Metal Cat Head");
    head->SetActive(false);
    flow->metalCatHead = head;
    GameObject* end = GameObject::Create("End");
    end->transform()->SetPosition({20, 0, 0});
    flow->metalCatHeadEndAnchor = end->transform();
    StepFrames(1);
    // This name is only the beginning of the right one, so a match on the prefix would show the
    // head too early.
    GameUtil::Dispatch(nullptr, GameEvent::TriggerTargetEvent, std::string("metal cat"),
                       static_cast<TriggerTarget*>(nullptr));
    EXPECT_FALSE(head->activeSelf());
    GameUtil::Dispatch(nullptr, GameEvent::TriggerTargetEvent, std::string("metal cat start"),
                       static_cast<TriggerTarget*>(nullptr));
    EXPECT_TRUE(head->activeSelf());
    // Halfway through the 2 s the head is near x = 10 of the 20 units. At 2.05 s it is exactly on
    // the anchor and hidden again.
    StepSeconds(1.0);
    EXPECT_NEAR(head->transform()->position().x, 10.0f, 1.0f);
    StepSeconds(1.05);
    EXPECT_FLOAT_EQ(head->transform()->position().x, 20.0f);
    EXPECT_FALSE(head->activeSelf());
}

} // namespace
