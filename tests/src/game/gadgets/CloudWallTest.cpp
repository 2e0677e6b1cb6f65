// Cloud walls and their level visual: solidity by the assemble state and the wall kind, one sound
// per switch whatever the count, the refusal flash with its loop sound, its cool-down, and the
// materials put back when the visual goes.

#include "game/gadgets/surfaces/CloudWall.h"
#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/Template.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/gadgets/GadgetTemplates.h"
#include "game/gadgets/surfaces/CloudWallUnit.h"
#include "game/gadgets/surfaces/CloudWallVisual.h"
#include "game/gadgets/surfaces/ParadoxWall.h"
#include "src/game/gadgets/GadgetTestSupport.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace gadget_testing;

namespace {

// Walls are made from the registered template and driven by dispatched game events; the tests read
// back solidity, counted sound posts and the value of the shared wall material. One visual serves
// all the walls, which is why a switch is checked as one sound and one fade.
class CloudWallTest : public engine::testing::EngineTest {
protected:
    CloudWallVisual* visual = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        // The templates must be registered before Wall loads "Units/CloudWall".
        GadgetTemplates::RegisterAll();
        visual = GameObject::Create("Cloud Wall Visual")->AddComponent<CloudWallVisual>();
        // The visual is added to a bare object, so its two materials are handed over here; Normal
        // reads the first of them.
        visual->cloudWallMat = CloudWallVisual::SharedMaterial(false);
        visual->inverseCloudWallMat = CloudWallVisual::SharedMaterial(true);
    }
    // Makes a wall one column wide on rows 0 to 2. UpdateVisual comes last, after the rectangle
    // and the inverse toggle are in the unit's data.
    CloudWallUnit* Wall(int x, bool inverse) {
        auto* unit = Instantiate(*Template::Load("Units/CloudWall"))->GetComponent<CloudWallUnit>();
        unit->InitUnitData(GridRect({x, 0}, {x, 2}));
        unit->SetToggleStateData(CloudWallUnit::TOGGLE_IS_INVERSE, inverse ? 1 : 0);
        unit->UpdateVisual();
        return unit;
    }
    static bool Solid(CloudWallUnit* unit) { return unit->cloudWall->wallGO->activeSelf(); }
    // Reads 1 for the joined look and 0 for the separated one, with values between them during a
    // fade or a flash.
    float Normal() const { return visual->cloudWallMat->GetFloat(CloudWallVisual::WALL_VALUE); }
};

TEST_F(CloudWallTest, WallsSwitchTogetherWithOneSoundAndInverseWallsTheOtherWay) {
    CloudWallUnit* walls[] = {Wall(0, false), Wall(2, false), Wall(4, false)};
    CloudWallUnit* inverse = Wall(6, true);
    StepFrames(3);
    EXPECT_EQ(CloudWallVisual::WallCount, 4);
    EXPECT_EQ(walls[0]->testColliderTf->gameObject()->tag, "Cloud Wall");

    // The payload false means apart: normal walls open and the inverse one closes. No frame is
    // stepped, so the switch has to happen inside the dispatch.
    GameUtil::Dispatch(nullptr, GameEvent::PlayerSetAssembleState, false);
    for (CloudWallUnit* wall : walls)
        EXPECT_FALSE(Solid(wall));
    EXPECT_TRUE(Solid(inverse)) << "an inverse wall is solid while apart";
    EXPECT_EQ(Posts("Play_sfx_cloud_open"), 0) << "a direct set is silent";

    // The event names read the other way round from the walls: CloudWallOff makes normal walls
    // solid and CloudWallOn opens them.
    GameUtil::Dispatch(nullptr, GameEvent::CloudWallOff);
    for (CloudWallUnit* wall : walls)
        EXPECT_TRUE(Solid(wall));
    EXPECT_FALSE(Solid(inverse));
    EXPECT_EQ(Posts("Play_sfx_cloud_open"), 1) << "one sound for every wall";
    // Solidity changes at once while the look fades, so the material is read only after a wait
    // longer than the fade.
    StepSeconds(0.4);
    EXPECT_FLOAT_EQ(Normal(), 1);

    GameUtil::Dispatch(nullptr, GameEvent::CloudWallOn);
    EXPECT_FALSE(Solid(walls[1]));
    EXPECT_EQ(Posts("Play_sfx_cloud_open"), 2);
    StepSeconds(0.4);
    EXPECT_FLOAT_EQ(Normal(), 0);

    // A reset shows the separated arrangement.
    GameUtil::Dispatch(nullptr, GameEvent::CloudWallOff);
    // CloudWallOff has just made the normal wall solid and the inverse one open, so both checks
    // below need the reset to change something.
    walls[0]->ResetState();
    inverse->ResetState();
    EXPECT_FALSE(Solid(walls[0]));
    EXPECT_TRUE(Solid(inverse));
}

TEST_F(CloudWallTest, RefusalFlashesOnceWithinItsCooldownAndTheLoopLastsTheFlash) {
    Wall(0, false);
    StepFrames(3);
    GameUtil::Dispatch(nullptr, GameEvent::PlayerSetAssembleState, false);
    // The fade to 0 has to be finished here, so that a higher value later on can come only from
    // the flash.
    StepSeconds(0.4);
    ASSERT_FLOAT_EQ(Normal(), 0);

    GameUtil::Dispatch(nullptr, GameEvent::PlayerAssembleForbit, false);
    EXPECT_EQ(Posts("Play_sfx_conduit_loop"), 1);
    StepSeconds(0.05);
    GameUtil::Dispatch(nullptr, GameEvent::PlayerAssembleForbit, false);
    EXPECT_EQ(Posts("Play_sfx_conduit_loop"), 1) << "within 0.4 s: dropped";
    EXPECT_GT(Normal(), 0.1f) << "flashing towards 0.8";
    // This is 0.15 s after the first refusal. One stop matches the one start, so the dropped
    // refusal left no second loop running.
    StepSeconds(0.1);
    EXPECT_EQ(Posts("Stop_sfx_conduit_loop"), 1) << "the loop stops with the flash";
    // Now 0.55 s have passed since the first refusal, which is beyond the 0.4 s cool-down, so the
    // next one is accepted.
    StepSeconds(0.4);
    EXPECT_FLOAT_EQ(Normal(), 0) << "back to the separated look";
    GameUtil::Dispatch(nullptr, GameEvent::PlayerAssembleForbit, false);
    EXPECT_EQ(Posts("Play_sfx_conduit_loop"), 2);
}

TEST_F(CloudWallTest, WithoutWallsTheVisualIsSilentAndItsMaterialsEndAsTheyBegan) {
    StepFrames(3);
    // WallCount is static, so a zero here also shows that walls of earlier tests have left the
    // count.
    EXPECT_EQ(CloudWallVisual::WallCount, 0);
    GameUtil::Dispatch(nullptr, GameEvent::CloudWallOff);
    EXPECT_EQ(Posts("Play_sfx_cloud_open"), 0);

    Wall(0, false);
    StepFrames(2);
    GameUtil::Dispatch(nullptr, GameEvent::CloudWallOn);
    StepSeconds(0.4);
    ASSERT_FLOAT_EQ(Normal(), 0);
    // These shared pointers keep both materials alive, so they can still be read after the visual
    // is destroyed.
    const std::shared_ptr<Material> normal = visual->cloudWallMat;
    const std::shared_ptr<Material> inverted = visual->inverseCloudWallMat;
    // The normal material stands at 0 from the switch above, so reading 1 afterwards proves that
    // the teardown wrote it back.
    Object::DestroyImmediate(visual->gameObject());
    EXPECT_FLOAT_EQ(normal->GetFloat(CloudWallVisual::WALL_VALUE), 1);
    EXPECT_FLOAT_EQ(inverted->GetFloat(CloudWallVisual::WALL_VALUE), 0);
}

// A paradox wall fades its own two looks: 0.17 s to the solid or open look on each switch, a refusal
// flash from 0.4 to 1 in 0.25 s that ends by setting the wall for the refused state, and a cool-down
// of 0.16 s; a reset moves only the solid part.
TEST_F(CloudWallTest, AParadoxWallFadesItsOwnLooksAndFlashesOnARefusal) {
    GameObject* root = GameObject::Create("Paradox Wall");
    auto* wall = root->AddComponent<ParadoxWall>();
    wall->wallGO = GameObject::Create("Solid", root->transform());
    wall->onMeshRenderer = GameObject::Create("On", root->transform())->AddComponent<MeshRenderer>();
    wall->offMeshRenderer = GameObject::Create("Off", root->transform())->AddComponent<MeshRenderer>();
    // Each renderer gets a material of its own; with a shared one the two looks could not hold
    // different values.
    wall->onMeshRenderer->SetSharedMaterial(std::make_shared<Material>("Unlit"));
    wall->offMeshRenderer->SetSharedMaterial(std::make_shared<Material>("Unlit"));
    // The scale is set before the first frame, by the end of which the wall has copied it into
    // both materials with w = 0.
    wall->originalScale = {3, 5, 1};
    StepFrames(1);
    const auto on = [&] { return wall->onMeshRenderer->material()->GetFloat(ParadoxWall::WALL_VALUE); };
    const auto off = [&] { return wall->offMeshRenderer->material()->GetFloat(ParadoxWall::WALL_VALUE); };
    EXPECT_EQ(wall->onMeshRenderer->material()->GetVector(ParadoxWall::WALL_SCALE), Vector4(3, 5, 1, 0));
    EXPECT_EQ(wall->offMeshRenderer->material()->GetVector(ParadoxWall::WALL_SCALE), Vector4(3, 5, 1, 0));

    GameUtil::Dispatch(nullptr, GameEvent::PlayerSetAssembleState, true);
    EXPECT_TRUE(wall->wallGO->activeSelf());
    // A direct set puts both looks at their end values with no frame stepped, unlike the events
    // below, which fade.
    EXPECT_FLOAT_EQ(on(), 0);
    EXPECT_FLOAT_EQ(off(), 1);
    GameUtil::Dispatch(nullptr, GameEvent::CloudWallOn);
    EXPECT_FALSE(wall->wallGO->activeSelf());
    // 0.08 s of 0.17 s is about 0.47 of the way, and ease out cubic gives 1 - 0.53³, about 0.85.
    StepSeconds(0.08);
    EXPECT_GT(on(), 0.5f) << "ease out cubic is past half at half time";
    EXPECT_LT(on(), 1);
    StepSeconds(0.12);
    EXPECT_FLOAT_EQ(on(), 1);
    EXPECT_FLOAT_EQ(off(), 0);

    // Refused while apart: the on-look flashes and the wall is then set as for "not assembled".
    GameUtil::Dispatch(nullptr, GameEvent::PlayerAssembleForbit, false);
    EXPECT_FLOAT_EQ(on(), 0.4f);
    StepSeconds(0.1);
    GameUtil::Dispatch(nullptr, GameEvent::PlayerAssembleForbit, false);
    EXPECT_GT(on(), 0.4f) << "a second refusal within 0.16 s does not restart the flash";
    // 0.3 s after the first refusal the 0.25 s flash is over. Had the second one restarted it at
    // 0.1 s, it would run until 0.35 s and the value would still be below 1.
    StepSeconds(0.2);
    EXPECT_FLOAT_EQ(on(), 1) << "the flash ended on the separated look";
    EXPECT_FALSE(wall->wallGO->activeSelf());
    // The payload is the refused state: true makes the flash end with the wall set as assembled,
    // so solid and with its on-look at 0.
    GameUtil::Dispatch(nullptr, GameEvent::PlayerAssembleForbit, true);
    EXPECT_FLOAT_EQ(on(), 0.4f) << "past the cool-down it flashes again";
    StepSeconds(0.3);
    EXPECT_TRUE(wall->wallGO->activeSelf()) << "set for the assembled state";
    EXPECT_FLOAT_EQ(on(), 0);

    wall->isInverse = true;
    // The reset uses the separated arrangement, in which an inverse wall is solid, so the wall
    // stays solid where a normal one would open.
    wall->ResetState();
    EXPECT_TRUE(wall->wallGO->activeSelf());
    EXPECT_FLOAT_EQ(on(), 0) << "a reset leaves the looks";
}

} // namespace
