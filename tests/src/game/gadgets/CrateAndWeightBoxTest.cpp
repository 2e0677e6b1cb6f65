// Crates and weight boxes against real contacts: both "toggle type" rules; crates frozen at home on
// reset and free in play; a binary crate presses only a button of its sub type; weight boxes checking
// every 0.12 s, moving in whole tweens, a Binary box once, a Continous box by weight × 2, and a body
// seen by two sensors weighed once.

#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "engine/core/Template.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Renderer.h"
#include "game/gadgets/BinaryCrate.h"
#include "game/gadgets/BinaryCrateButtonUnit.h"
#include "game/gadgets/BinaryCrateUnit.h"
#include "game/gadgets/CarriableObject.h"
#include "game/gadgets/CrateUnit.h"
#include "game/gadgets/GadgetTemplates.h"
#include "game/gadgets/PlayerButton.h"
#include "game/gadgets/PlayerButtonActivated.h"
#include "game/gadgets/WeightSenseBox.h"
#include "game/gadgets/WeightSenseBoxUnit.h"
#include "game/gadgets/WeightSensor.h"
#include "src/game/gadgets/GadgetTestSupport.h"
#include "support/EngineTest.h"
#include "support/PlatformerLevel.h"

#include <string>
#include <vector>

using namespace engine;
using namespace gadget_testing;
using engine::testing::MakeBlock;
using engine::testing::Position;

namespace {

// Shared fixture for crate, button and weight box tests. The gadget templates are registered once
// the engine fixture is up and before a test loads a template by path.
class CrateAndWeightBoxTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GadgetTemplates::RegisterAll();
    }
    template <class U>
    U* Place(const char* path, GridRect rect) {
        // The template at path has to carry a U, because the component found is used at once to
        // take its grid rect. The unit is left out of play; a test calls EnterPlayState itself
        // when it wants things to move.
        GameObject* object = Instantiate(*Template::Load(path));
        auto* unit = object->GetComponent<U>();
        unit->InitUnitData(rect);
        return unit;
    }
};

TEST_F(CrateAndWeightBoxTest, StoredAndEditorToggleTypeRulesDiffer) {
    auto* crate = Place<BinaryCrateUnit>("Units/BinaryCrate", GridRect(0, 0));
    auto* button = Place<BinaryCrateButtonUnit>("Units/BinaryCrateButton", GridRect(3, 0));
    struct Row {
        int index;
        const char* stored;
        const char* edited;
    };
    // Indexes 2 and -1 tell the two rules apart. Stored data gives "positive" for index 1 alone,
    // while an edit gives "negetive" for index 0 alone, so 2 loads as "negetive" but is edited to
    // "positive".
    for (const Row& row : {Row{0, "negetive", "negetive"}, Row{1, "positive", "positive"},
                           Row{2, "negetive", "positive"}, Row{-1, "negetive", "positive"}}) {
        SCOPED_TRACE(row.index);
        crate->SetToggleStateData(BinaryCrateUnit::TOGGLE_TYPE, row.index);
        // Sub types are compared as plain strings, so the table has to keep the spelling
        // "negetive".
        EXPECT_EQ(crate->binaryCrate->subType, row.stored);
        button->SetToggleStateData(BinaryCrateButtonUnit::TOGGLE_TYPE, row.index);
        EXPECT_EQ(button->subType, row.stored);
        // The button hands its sub type on to its activated part, and the two must agree.
        EXPECT_EQ(button->activated->subType, row.stored);
        // The edit runs over the stored value of the same index. For 2 and -1 the sub type
        // therefore changes from "negetive" to "positive" within one pass.
        button->OnToggleState(BinaryCrateButtonUnit::TOGGLE_TYPE, row.index);
        EXPECT_EQ(button->subType, row.edited);
        // The expected material follows the edited sub type, which is the last one applied.
        const auto shown = std::string(row.edited) == "positive" ? button->positiveMat : button->negativeMat;
        EXPECT_EQ(button->mainRenderer->sharedMaterial(), shown);
    }
    // The editor's toggle shows the crate's sub type at once, in its material slot.
    crate->ToggleState(BinaryCrateUnit::TOGGLE_TYPE, 0);
    EXPECT_EQ(crate->binaryCrate->mainRenderer->sharedMaterials()[0], crate->binaryCrate->negativeMat);
    EXPECT_FALSE(crate->binaryCrate->plusMark->activeSelf());
    // A sub type that is neither of the two known strings shows the negative look.
    crate->binaryCrate->subType = "neutral";
    crate->binaryCrate->UpdateBySubType();
    EXPECT_EQ(crate->binaryCrate->mainRenderer->sharedMaterials()[0], crate->binaryCrate->negativeMat);
}

TEST_F(CrateAndWeightBoxTest, CratesAreFrozenAtHomeOnResetAndFallInPlay) {
    MakeBlock("Floor", {0, -1}, {20, 1});
    auto* unit = Place<CrateUnit>("Units/Crate", GridRect(0, 3));
    CarriableObject* crate = unit->carriableObject.Get();
    EXPECT_EQ(crate->gameObject()->tag, "Pick Up");
    const Vector2 home = Position(unit);
    // No play state yet: ten frames with nothing under the crate must leave it exactly at home, so
    // the comparison has no tolerance.
    StepFrames(10);
    EXPECT_EQ(Position(crate), home);
    unit->EnterPlayState();
    StepSeconds(2);
    // The crate has come to rest on the floor, anywhere from -0.11 to 0.01.
    EXPECT_NEAR(Position(crate).y, -0.05f, 0.06f);
    // One reset has to undo all that play changed: the crate is frozen again, its collider is off,
    // and it is back under its unit at the exact start position.
    unit->ResetRespawnState();
    EXPECT_TRUE(crate->frozen());
    EXPECT_FALSE(crate->collider2D->enabled());
    EXPECT_EQ(crate->transform()->parent(), unit->transform());
    EXPECT_EQ(Position(crate), home);
}

TEST_F(CrateAndWeightBoxTest, ABinaryCratePressesOnlyAButtonOfItsSubType) {
    MakeBlock("Floor", {0, -1}, {40, 1});
    struct Row {
        int crateType;
        int buttonType;
        bool pressed;
    };
    int x = 0;
    // All four pairs are tried; the button goes down just for 1 on 1 and 0 on 0.
    for (const Row& row : {Row{1, 0, false}, Row{1, 1, true}, Row{0, 0, true}, Row{0, 1, false}}) {
        SCOPED_TRACE(std::to_string(row.crateType) + " on " + std::to_string(row.buttonType));
        auto* button = Place<BinaryCrateButtonUnit>("Units/BinaryCrateButton", GridRect(x, 0));
        button->ToggleState(BinaryCrateButtonUnit::TOGGLE_TYPE, row.buttonType);
        // The crate starts two rows above its button, so it reaches it by falling once play frees
        // it.
        auto* crate = Place<BinaryCrateUnit>("Units/BinaryCrate", GridRect(x, 2));
        crate->ToggleState(BinaryCrateUnit::TOGGLE_TYPE, row.crateType);
        StepFrames(1);
        crate->EnterPlayState();
        StepSeconds(1.5);
        // The crate must have come down in each row. Without this check, a crate that never
        // arrived would pass as one that the button refused.
        EXPECT_LT(Position(crate->binaryCrate.Get()).y, 0.6f);
        EXPECT_EQ(button->button->state, row.pressed);
        // Earlier pairs stay in the level, so each new pair stands four cells further along: 0, 4,
        // 8, 12.
        x += 4;
    }
}

class WeightBoxTest : public CrateAndWeightBoxTest {
protected:
    WeightSenseBoxUnit* MakeBox(WeightSenseBox::SenseType sense) {
        auto* unit = Place<WeightSenseBoxUnit>("Units/WeightSenseBox", GridRect({-1, 0}, {1, 0}));
        unit->ToggleState(WeightSenseBoxUnit::SENSE_TYPE, static_cast<int>(sense));
        return unit;
    }
    // Local height, so 0 is the box at home and a negative value is how far it has sunk.
    float BoxY(WeightSenseBoxUnit* unit) { return unit->box->transform()->localPosition().y; }
};

TEST_F(WeightBoxTest, ChecksEveryPeriodAndABinaryBoxMovesOnceUnderTheCat) {
    WeightSenseBoxUnit* unit = MakeBox(WeightSenseBox::SenseType::Binary);
    PlayerZuri* cat = MakeCat({0.2f, 1.45f});
    PlayerToast* toast = MakeToast({1.3f, 1.45f});
    // With the cat not assembled and the toast inactive, the first check weighs the cat alone: 3.
    // The toast adds 2 later.
    cat->IsAssembled = false;
    toast->gameObject()->SetActive(false);
    // 0.12 s is 120 ms: the first check is the frame at which 8 steps of 1/64 s have passed.
    StepFrames(8);
    EXPECT_EQ(unit->box->totalWeight, 0.0f);
    // Seven steps make 0.109 s and eight make 0.125 s, so the ninth frame is the first to find the
    // 0.12 s period over.
    StepFrames(1);
    EXPECT_EQ(unit->box->totalWeight, 3.0f);
    EXPECT_TRUE(unit->box->moveTween.isTweening());
    toast->gameObject()->SetActive(true);
    StepSeconds(2);
    // The weight rises from 3 to 5, yet the box stays at its one offset of -3: a Binary box does
    // not scale its move by weight.
    EXPECT_NEAR(BoxY(unit), -3.0f, 1e-4f);
    EXPECT_EQ(unit->box->totalWeight, 5.0f);
    MoveTo(cat, {8, 1.45f});
    MoveTo(toast, {9, 1.45f});
    StepSeconds(1.5);
    EXPECT_NEAR(BoxY(unit), 0.0f, 1e-4f);
}

TEST_F(WeightBoxTest, AContinousBoxSinksByWeightTwiceOverInWholeMoves) {
    WeightSenseBoxUnit* unit = MakeBox(WeightSenseBox::SenseType::Continous);
    PlayerZuri* cat = MakeCat({0.5f, 1.45f});
    // Longer than the 0.12 s period, so the first check has already seen the cat when it is
    // parented to the box.
    StepSeconds(0.2);
    // The cat rides down with the box; its weight keeps the target.
    cat->transform()->SetParent(unit->box->transform(), true);
    StepSeconds(1);
    // Weight 3 × 2 gives 6 down; with the toast, 5 × 2 gives 10.
    EXPECT_NEAR(BoxY(unit), -6.0f, 1e-4f);
    // The box has sunk by 6, so the toast is placed at the cat's present height and not at the
    // starting 1.45.
    auto* toast = MakeToast({1.5f, cat->transform()->position().y});
    toast->transform()->SetParent(unit->box->transform(), true);
    StepSeconds(1.5);
    EXPECT_NEAR(BoxY(unit), -10.0f, 1e-4f);
}

TEST_F(WeightBoxTest, ABodyAcrossTwoSensorsIsWeighedOnce) {
    WeightSenseBoxUnit* unit = MakeBox(WeightSenseBox::SenseType::Continous);
    GameObject* second = GameObject::Create("Second Sensor", unit->box->transform());
    second->AddComponent<WeightSensor>();
    MakeCat({0.5f, 1.45f});
    StepFrames(9);
    ASSERT_EQ(unit->box->sensors.size(), 2u);
    // The cat weighs 3; counting it once for each sensor would give 6.
    EXPECT_EQ(unit->box->totalWeight, 3.0f);
}

TEST_F(WeightBoxTest, AnEmptyStoredOffsetTakesTheTemplatesAndABadSenseTypeIsIgnored) {
    WeightSenseBoxUnit* unit = MakeBox(WeightSenseBox::SenseType::Binary);
    UnitData record = unit->unitData;
    // The copied record may share its containers with the unit, so new ones are put in and the
    // unit's own are not edited.
    record.vector3s = std::make_shared<std::vector<Vector3>>();
    record.intDict = std::make_shared<UnitIntDict>();
    record.intDict->insert_or_assign(WeightSenseBoxUnit::SENSE_TYPE, 5);
    // A wrong offset is set first, so that (0, -3, 0) can only come from the load and not from a
    // value left alone.
    unit->box->binaryOffset = {1, 1, 0};
    unit->SetUnitData(record);
    EXPECT_EQ(unit->box->binaryOffset, Vector3(0, -3, 0));
    // The offset taken from the template is also written into the unit's data, which now holds one
    // entry.
    ASSERT_EQ(unit->unitData.vector3s->size(), 1u);
    EXPECT_EQ(unit->box->senseType, WeightSenseBox::SenseType::Binary);
    EXPECT_EQ(CountLogs("stores the sense type 5", LogLevel::Warning), 1);
}

TEST_F(WeightBoxTest, ChildUnitsRideInPlayAndReturnOnReset) {
    WeightSenseBoxUnit* unit = MakeBox(WeightSenseBox::SenseType::Binary);
    auto* rider = Place<CrateUnit>("Units/Crate", GridRect(0, 1));
    rider->childable = true;
    rider->transform()->SetParent(unit->transform(), true);
    unit->EnterPlayState();
    // Entering play moves a childable unit from the unit to the moving box, so that it is carried
    // along; reset hands it back.
    EXPECT_EQ(rider->transform()->parent(), unit->box->transform());
    MakeCat({0.5f, 1.45f});
    StepSeconds(1);
    unit->ResetRespawnState();
    EXPECT_EQ(rider->transform()->parent(), unit->transform());
    EXPECT_EQ(BoxY(unit), 0.0f);
    // The tween has to be stopped as well, or it would pull the box away from home after the
    // reset.
    EXPECT_FALSE(unit->box->moveTween.isTweening());
}

} // namespace
