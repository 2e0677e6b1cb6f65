// The passive surfaces: the paddle's trigger side and safe range, the paddle unit turned on its side,
// the jelly's one wobble per half-wobble, the scratcher's pieces, and glass's tag.

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/WallUnit.h"
#include "engine/core/Template.h"
#include "engine/math/DampedSpring.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/gadgets/ButterPaddle.h"
#include "game/gadgets/GadgetTemplates.h"
#include "game/gadgets/SliceVisual.h"
#include "game/gadgets/surfaces/ButterPaddleUnit.h"
#include "game/gadgets/surfaces/GlassUnit.h"
#include "game/gadgets/surfaces/JellyBlock.h"
#include "game/gadgets/surfaces/JellyBlockUnit.h"
#include "game/gadgets/surfaces/Scracher.h"
#include "game/gadgets/surfaces/ScracherUnit.h"
#include "game/gadgets/toasters/ToastFloatingSoul.h"
#include "game/gadgets/toasters/ToastFloatingSoulUnit.h"
#include "src/game/gadgets/GadgetTestSupport.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace gadget_testing;

namespace {

// Builds gadget surfaces from their registered templates, or the paddle component on a bare
// object, and checks geometry, contacts and timed animation by stepping the engine's frames. Each
// test makes its own objects, so the shared ground is only the fixture: its setup registers the
// templates, and the placing helper then loads one by path and sizes it to a grid rect. Effects
// that need time or physics contacts show up only after frames are stepped, so the order of moves,
// steps and checks matters throughout.
class SurfacesTest : public engine::testing::EngineTest {
protected:
    // The templates must be registered before a test body runs, since Place loads them by path.
    void SetUp() override {
        EngineTest::SetUp();
        GadgetTemplates::RegisterAll();
    }
    // The path must name a template whose root object carries a U, because the component is used
    // without a null check. The rect goes in before UpdateVisual, so the visuals are laid out from
    // the unit's own cells.
    template <class U>
    U* Place(const char* path, GridRect rect) {
        GameObject* object = Instantiate(*Template::Load(path));
        auto* unit = object->GetComponent<U>();
        unit->InitUnitData(rect);
        unit->UpdateVisual();
        return unit;
    }
};

TEST_F(SurfacesTest, PaddleTriggersOnlyFromItsBounceSideAgainstItsDirection) {
    GameObject* object = GameObject::Create("Paddle");
    object->transform()->SetPosition({10, 0, 0});
    auto* paddle = object->AddComponent<ButterPaddle>();
    GameObject* player = GameObject::Create("Player");
    struct Row {
        Vector3 at;
        Direction hit;
        bool fires;
    };
    // The paddle stands at y 0 facing up, so a hit fires only when it goes DOWN and the player is
    // above. Equal positions, and an offset of about a millionth purely sideways, count as not
    // above. The last row lies further sideways (1) than up (0.5) and still fires.
    for (const Row& row :
         {Row{{10, 1, 0}, Direction::DOWN, true}, Row{{10, -1, 0}, Direction::DOWN, false},
          Row{{10, 1, 0}, Direction::UP, false}, Row{{10, 0, 0}, Direction::DOWN, false},
          Row{{10.000001f, 0, 0}, Direction::DOWN, false}, Row{{11, 0.5f, 0}, Direction::DOWN, true}}) {
        SCOPED_TRACE(::testing::Message() << row.at.x << "," << row.at.y);
        player->transform()->SetPosition(row.at);
        EXPECT_EQ(paddle->CanTrigger(player->transform(), row.hit), row.fires);
    }
    EXPECT_EQ(paddle->bounceDirection(), Direction::UP);
    // A quarter turn about z carries up (0, 1) to left (-1, 0), so the bounce side follows the
    // object's rotation.
    object->transform()->SetLocalEulerAngles({0, 0, 90});
    EXPECT_EQ(paddle->bounceDirection(), Direction::LEFT);
}

TEST_F(SurfacesTest, PaddleSafeRangeKeepsTheBodyOnItsWidth) {
    GameObject* object = GameObject::Create("Paddle");
    object->transform()->SetPosition({10, 0, 0});
    object->transform()->SetLocalScale({4, 1, 1});
    auto* paddle = object->AddComponent<ButterPaddle>();
    PlayerZuri* cat = MakeCat({0, 0});
    auto* body = cat->GetComponent<KittyController>();
    body->GetComponent<phys2d::BoxCollider2D>()->SetSize({1, 1});
    // The frame lets the controller take up the new collider size. The expected ranges below rest
    // on a width of 1, hence the ASSERT.
    StepFrames(1);
    ASSERT_FLOAT_EQ(body->Width(), 1);
    // At x 10 with scale 4 the paddle spans 8 to 12. Half the body's width, 0.5, comes off each
    // end, which leaves 8.5 to 11.5; an x inside that is returned unchanged.
    for (const auto& [x, kept] :
         std::vector<std::pair<float, float>>{{0, 8.5f}, {8.5f, 8.5f}, {10, 10}, {11.5f, 11.5f}, {20, 11.5f}})
        EXPECT_FLOAT_EQ(paddle->GetSafeMoveRange(body, x), kept) << x;
    // Narrower than the body the bounds cross ([10.25, 9.75]): below the lower bound it wins, and
    // so it does between them; only beyond both the upper bound answers.
    object->transform()->SetLocalScale({0.5f, 1, 1});
    // The paddle now spans 9.75 to 10.25, and moving each edge in by 0.5 makes the two bounds
    // change places.
    for (const auto& [x, kept] : std::vector<std::pair<float, float>>{{0, 10.25f}, {10, 10.25f}, {20, 9.75f}})
        EXPECT_FLOAT_EQ(paddle->GetSafeMoveRange(body, x), kept) << x;
}

TEST_F(SurfacesTest, PaddleUnitTurnedOnItsSideTakesItsHeightAsLengthAndSquashes) {
    // Both corners of the rect are included, so this is one cell wide and four tall.
    auto* unit = Place<ButterPaddleUnit>("Units/ButterPaddle", GridRect({0, 0}, {0, 3}));
    unit->SetToggleStateData(Unit::TOGGLE_DIRECTION_4, 1);
    unit->unitData.intDict = std::make_shared<UnitIntDict>(UnitIntDict{{Unit::TOGGLE_DIRECTION_4, 1}});
    unit->UpdateVisual();
    EXPECT_FLOAT_EQ(unit->paddle->transform()->localScale().x, 4);
    // The collider's size is in the paddle's local space, so it is multiplied by the scale to
    // compare with the four cells.
    EXPECT_FLOAT_EQ(unit->bounceCollider->size().x * unit->paddle->transform()->localScale().x, 4);
    EXPECT_TRUE(unit->sliceVisualNoBottom->gameObject()->activeSelf());
    // ToggleState swaps the two visuals by itself; no UpdateVisual call follows here.
    unit->ToggleState(ButterPaddleUnit::TOGGLE_BOTTOM, 1);
    EXPECT_FALSE(unit->sliceVisualNoBottom->gameObject()->activeSelf());
    EXPECT_TRUE(unit->sliceVisualWithBottom->gameObject()->activeSelf());

    // Trigger sets the squash at once, without a frame step. It still holds at 0.2 seconds and is
    // back to 1 by 0.55.
    unit->paddle->Trigger();
    EXPECT_FLOAT_EQ(unit->paddle->animateTf->localScale().y, 1.5f);
    StepSeconds(0.2);
    EXPECT_FLOAT_EQ(unit->paddle->animateTf->localScale().y, 1.5f);
    StepSeconds(0.35);
    EXPECT_FLOAT_EQ(unit->paddle->animateTf->localScale().y, 1);
}

TEST_F(SurfacesTest, JellyEnteredTwiceWithinAQuarterSecondWobblesOnce) {
    auto* unit = Place<JellyBlockUnit>("Units/JellyBlock", GridRect({0, 0}, {1, 1}));
    const Vector3 at = unit->jelly->transform()->position();
    GameObject* player = GameObject::Create("Player");
    player->tag = "Player";
    player->AddComponent<phys2d::BoxCollider2D>()->SetSize({0.5f, 0.5f});
    player->AddComponent<phys2d::Rigidbody2D>()->bodyType = phys2d::RigidbodyType2D::Kinematic;
    // Starting 10 units off makes the first move in a real entry, not an overlap from the start.
    player->transform()->SetPosition({at.x + 10, at.y, 0});
    StepFrames(1);
    // Each move needs its own frame for the contact to register. Leaving again at the end lets the
    // next call count as a fresh entry.
    const auto enter = [&] {
        player->transform()->SetPosition(at);
        StepFrames(1);
        player->transform()->SetPosition({at.x + 10, at.y, 0});
        StepFrames(1);
    };
    enter();
    StepSeconds(0.2);
    enter();
    EXPECT_EQ(Posts("Play_sfx_jelly_wobble"), 1);
    StepSeconds(1);
    std::shared_ptr<Material> pushed =
        unit->jelly->visualRoot->GetComponentInChildren<Renderer>()->material();
    // The spring's value at the end of the wobble, not quite settled.
    const float push = 1.4f * DampedSpring(0.29f, 0.03f, 200).Evaluate(1);
    // Near 1.4 but not equal to it: the next check allows only 1e-4, so it compares with the
    // spring's own value.
    EXPECT_NEAR(push, 1.4f, 0.02f);
    EXPECT_NEAR(pushed->GetFloat("_NoiseMovement"), push, 1e-4f) << "pushed on and never back";
    enter();
    EXPECT_EQ(Posts("Play_sfx_jelly_wobble"), 2);
    StepSeconds(1);
    // The second wobble adds to where the first one ended, about 2.8 in all, and writes to the
    // same material that was fetched before it.
    EXPECT_NEAR(pushed->GetFloat("_NoiseMovement"), 2 * push, 1e-4f);
}

TEST_F(SurfacesTest, ScratcherColumnHasHeadBodiesAndMirroredHeadAndHidesExtraPieces) {
    auto* unit = Place<ScracherUnit>("Units/Scracher", GridRect({0, 0}, {0, 4}));
    // Checked with ASSERT because the lambdas below index the pieces without a bounds check.
    ASSERT_EQ(unit->scrachers.size(), 5u);
    const auto mesh = [&](size_t i) { return unit->scrachers[i]->meshFilter->mesh; };
    const auto xScale = [&](size_t i) { return unit->scrachers[i]->transform()->localScale().x; };
    EXPECT_EQ(mesh(0), "ScracherHead");
    EXPECT_FLOAT_EQ(xScale(0), 1);
    for (size_t i = 1; i < 4; ++i)
        EXPECT_EQ(mesh(i), "ScracherBody");
    EXPECT_EQ(mesh(4), "ScracherHead");
    EXPECT_FLOAT_EQ(xScale(4), -1);
    EXPECT_LT(unit->scrachers[0]->transform()->localPosition().y,
              unit->scrachers[4]->transform()->localPosition().y)
        << "the column grows from the bottom";
    // The checks above compare mesh names only; this one shows that the head's name stands for a
    // registered mesh.
    EXPECT_TRUE(MeshRenderer::HasMesh("ScracherHead"));
    EXPECT_EQ(unit->boxCollider2D->gameObject()->tag, "Scracher");

    // Shrinking to three cells turns piece 2 from a body into the mirrored end, while pieces 3 and
    // 4 are only deactivated.
    unit->SetGridRect(GridRect({0, 0}, {0, 2}));
    unit->UpdateVisual();
    EXPECT_EQ(unit->scrachers.size(), 5u) << "kept, not destroyed";
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(unit->scrachers[i]->gameObject()->activeSelf(), i < 3) << i;
    EXPECT_FLOAT_EQ(xScale(2), -1);

    // With one cell, piece 0 is both first and last, and the unmirrored head wins.
    auto* single = Place<ScracherUnit>("Units/Scracher", GridRect(5, 0));
    ASSERT_EQ(single->scrachers.size(), 1u);
    EXPECT_FLOAT_EQ(single->scrachers[0]->transform()->localScale().x, 1) << "one cell is only a head";
}

TEST_F(SurfacesTest, GlassIsAWallTaggedGlass) {
    auto* unit = Place<GlassUnit>("Units/Glass", GridRect({0, 0}, {2, 0}));
    EXPECT_EQ(unit->type, UnitType::Glass);
    EXPECT_EQ(unit->colliderTF->gameObject()->tag, "Glass");
}

TEST_F(SurfacesTest, FloatingSoulFollowsTheCatOutsideTubesOnlyOnceShownOrActivated) {
    auto* unit = Place<ToastFloatingSoulUnit>("Units/ToastFloatingSoul", GridRect(0, 0));
    ToastFloatingSoul* soul = unit->soul.Get();
    GameObject* cat = GameObject::Create("Cat");
    cat->transform()->SetPosition({10, 0, 0});
    soul->playerTF = cat->transform();
    // The key differs only in case: no effect.
    unit->SetToggleStateData("show on awake", 0);
    EXPECT_TRUE(soul->showOnAwake);
    // Switched off before EnterPlayState, so that entering play does not start the following.
    unit->SetToggleStateData(ToastFloatingSoulUnit::TOGGLE_SHOW_ON_AWAKE, 0);
    unit->EnterPlayState();
    StepSeconds(1);
    EXPECT_EQ(soul->visualTF->localPosition(), Vector3::zero()) << "stays put until activated";
    soul->SetState(true);
    StepSeconds(3);
    // The soul settles 2 to the right of the cat and 2 above it: 10 + 2 and 0 + 2.
    EXPECT_NEAR(soul->visualTF->position().x, 12, 0.01f);
    EXPECT_NEAR(soul->visualTF->position().y, 2, 0.01f);
    GameUtil::Dispatch(nullptr, GameEvent::EnterTubeEntrance);
    // The cat moves only after the tube event, so a soul still following would leave 12 for 22.
    cat->transform()->SetPosition({20, 0, 0});
    StepSeconds(1);
    EXPECT_NEAR(soul->visualTF->position().x, 12, 0.01f) << "still while the cat travels in tubes";
    GameUtil::Dispatch(nullptr, GameEvent::ExitTubeConnector);
    StepSeconds(3);
    EXPECT_NEAR(soul->visualTF->position().x, 22, 0.01f);
    unit->ResetState();
    EXPECT_EQ(soul->visualTF->localPosition(), Vector3::zero());
    EXPECT_FALSE(soul->isFollowingPlayer);
}

} // namespace
