// Floor buttons against real contacts: what each button type does on entering and leaving, with the
// sound after the state and the lamps before the targets; a reset that never calls the targets; two
// bodies on a hold button; who presses which button; the still-standing event once per stay.

#include "game/gadgets/PlayerButton.h"
#include "Vesk.LD.Runtime/model/ButtonLED.h"
#include "engine/core/Template.h"
#include "game/gadgets/BinaryCrate.h"
#include "game/gadgets/GadgetTemplates.h"
#include "game/gadgets/PlayerButtonActivated.h"
#include "game/gadgets/PlayerButtonUnit.h"
#include "src/game/gadgets/GadgetTestSupport.h"
#include "support/EngineTest.h"
#include "support/PlatformerLevel.h"

#include <string>
#include <vector>

using namespace engine;
using namespace gadget_testing;
using engine::testing::MakeBlock;

namespace {

// Checks floor buttons mostly by moving characters on and off a unit at the origin, stepping
// frames so the contacts are noticed, and then comparing the button's state, the states its target
// recorded and the sounds posted. The fixture registers the templates and lays the floor;
// MakeButton adds a button wired to a recording target, and the tests bring their own characters.
// The body matching, the stored type and the template defaults are checked by direct calls,
// without stepping frames.
constexpr Vector2 kAway{6, 0.4f};
constexpr Vector2 kOnButton{0, 0.4f};

class PlayerButtonTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Must come before any Template::Load, since the tests load the button templates by path.
        GadgetTemplates::RegisterAll();
        MakeBlock("Floor", {0, -1}, {30, 2});
    }

    // Places the button at the origin, where kOnButton lies, and sets the type through the toggle,
    // which overrides the template's default. The target is added after that, so it records only
    // what happens from then on. The path must name a template carrying a PlayerButtonUnit, as the
    // result is used unchecked. Each call points the target field at a new object.
    PlayerButtonUnit* MakeButton(const char* path, ButtonType type) {
        GameObject* object = Instantiate(*Template::Load(path), Vector3(0, 0, 0), Quaternion::identity());
        auto* unit = object->GetComponent<PlayerButtonUnit>();
        unit->ToggleState(PlayerButtonUnit::TOGGLE_BUTTON_TYPE, static_cast<int>(type));
        target = GameObject::Create("Target")->AddComponent<RecordingTarget>();
        unit->button->AddTarget(target);
        return unit;
    }

    // Target of the latest MakeButton call, null before the first. It belongs to its GameObject,
    // so a test making several buttons destroys that object itself.
    RecordingTarget* target = nullptr;
};

struct TypeCase {
    ButtonType type;
    // The target's states and the on and off sounds after enter, exit, enter, exit.
    std::vector<bool> states;
    // Both sound counts cover the whole two-pass run, not a single pass.
    int onSounds;
    int offSounds;
};

TEST_F(PlayerButtonTest, EachTypeAnswersEnteringAndLeaving) {
    // Hold follows the cat, so two passes give on, off, on, off with two sounds of each kind.
    // Switch changes once per pass: on in the first, off in the second. Once and EnterTrigger send
    // a single true although the cat enters twice, while ExitTrigger sends true twice. These last
    // three post neither the on nor the off sound.
    const std::vector<TypeCase> cases{
        {ButtonType::Hold, {true, false, true, false}, 2, 2},
        {ButtonType::Switch, {true, false}, 1, 1},
        {ButtonType::Once, {true}, 0, 0},
        {ButtonType::EnterTrigger, {true}, 0, 0},
        {ButtonType::ExitTrigger, {true, true}, 0, 0},
    };
    for (const TypeCase& row : cases) {
        SCOPED_TRACE(static_cast<int>(row.type));
        PlayerButtonUnit* unit = MakeButton("Units/Button", row.type);
        PlayerZuri* cat = MakeCat(kAway);
        StepFrames(2);
        // Drops whatever was posted during setup or by the previous row, so the counts below
        // belong to this row alone.
        audio::SoundEngine::Get().ClearLog();
        for (int pass = 0; pass < 2; ++pass) {
            MoveTo(cat, kOnButton);
            StepFrames(2);
            MoveTo(cat, kAway);
            StepFrames(2);
        }
        // Compared only after both passes, so this fixes the order and number of the states, not
        // the exact step that sent each one.
        EXPECT_EQ(target->states, row.states);
        EXPECT_EQ(Posts(PlayerButtonUnit::kOnSound), row.onSounds);
        EXPECT_EQ(Posts(PlayerButtonUnit::kOffSound), row.offSounds);
        // Every row puts its button at the same spot, so a leftover one would be pressed by the
        // next row's cat and add to its sounds. The button goes before the target it refers to.
        DestroyImmediate(unit->gameObject());
        DestroyImmediate(cat->gameObject());
        DestroyImmediate(target->gameObject());
        StepFrames(1);
    }
}

TEST_F(PlayerButtonTest, LampsTurnBeforeTargetsAndAResetLeavesTargetsAlone) {
    PlayerButtonUnit* unit = MakeButton("Units/Button", ButtonType::Once);
    ButtonLED* lamp = unit->GetComponentInChildren<ButtonLED>();
    ASSERT_NE(lamp, nullptr);
    bool lampWasOn = false;
    // Samples the lamp at the moment the button calls its target. If targets were called before
    // the lamps turned, the sample would be false. A local struct cannot use the test's local
    // variables, so it gets pointers, which must be set before the cat steps on the button.
    struct Watch : RecordingTarget {
        ButtonLED* lamp = nullptr;
        bool* seen = nullptr;
        void SetState(bool value) override {
            *seen = lamp->State();
            RecordingTarget::SetState(value);
        }
    };
    auto* watch = GameObject::Create("Watch")->AddComponent<Watch>();
    watch->lamp = lamp;
    watch->seen = &lampWasOn;
    unit->button->AddTarget(watch);
    PlayerZuri* cat = MakeCat(kAway);
    StepFrames(1);
    MoveTo(cat, kOnButton);
    StepFrames(2);
    EXPECT_TRUE(lampWasOn);
    EXPECT_TRUE(unit->button->state);

    unit->ResetRespawnState();
    EXPECT_FALSE(unit->button->state);
    EXPECT_FALSE(lamp->State());
    // The whole history is compared, so a false sent by the reset would show up as a second entry.
    EXPECT_EQ(target->states, (std::vector<bool>{true}));
    // The cat still inside counts again only when it enters again.
    StepFrames(2);
    EXPECT_FALSE(unit->button->state);
    // A Once button ignores a second entry in the type table above; here the reset has armed it
    // again, so leaving and coming back turns it on.
    MoveTo(cat, kAway);
    StepFrames(2);
    MoveTo(cat, kOnButton);
    StepFrames(2);
    EXPECT_TRUE(unit->button->state);
}

TEST_F(PlayerButtonTest, AHoldButtonStaysOnWhileEitherCharacterIsOnIt) {
    PlayerButtonUnit* unit = MakeButton("Units/Button", ButtonType::Hold);
    PlayerZuri* cat = MakeCat(kAway);
    PlayerToast* toast = MakeToast({-6, 0.4f});
    StepFrames(2);
    // The two stand 0.2 to either side of the centre, so both are on the button together.
    MoveTo(cat, {-0.2f, 0.4f});
    MoveTo(toast, {0.2f, 0.4f});
    StepFrames(2);
    MoveTo(cat, kAway);
    StepFrames(2);
    EXPECT_TRUE(unit->button->state);
    // Two characters entered but only one true was sent, and the first one leaving sent nothing.
    // The false comes when the last one leaves.
    EXPECT_EQ(target->states, (std::vector<bool>{true}));
    MoveTo(toast, {-6, 0.4f});
    StepFrames(2);
    EXPECT_FALSE(unit->button->state);
    EXPECT_EQ(target->states, (std::vector<bool>{true, false}));
}

TEST_F(PlayerButtonTest, PlayerTypesMatchTheirBodies) {
    GameObject* crateObject = GameObject::Create("Crate");
    auto* crate = crateObject->AddComponent<BinaryCrate>();
    crateObject->tag = CarriableObject::PICK_UP_TAG;
    crate->subType = BinaryCrate::POSITIVE;
    // Has the pick-up tag but no BinaryCrate component, which separates matching by tag from
    // matching by crate type.
    GameObject* plainCrate = GameObject::Create("Plain Crate");
    plainCrate->tag = CarriableObject::PICK_UP_TAG;
    PlayerZuri* cat = MakeCat({0, 5});
    PlayerZuri* assembled = MakeCat({0, 8});
    assembled->IsAssembled = true;
    // Built like the first cat apart from its name, yet it matches only in rows where other
    // characters count.
    PlayerZuri* copy = MakeCat({0, 11}, "CopyCat");
    PlayerToast* toast = MakeToast({0, 14});
    GameObject* stranger = GameObject::Create("Stranger");

    struct Row {
        UnitType playerType;
        bool includeOther;
        // cat, assembled cat, copy cat, toast, positive crate, plain crate, stranger
        std::vector<bool> matches;
    };
    // The positive crate matches in every row, and the plain crate in all but the BinaryCrate row,
    // which needs the component. PlayerZuri accepts the assembled cat but not the ordinary one. A
    // type that is no character, such as Button, still takes both crates, even though it refuses
    // every character.
    const std::vector<Row> rows{
        {UnitType::Player, false, {true, true, false, true, true, true, false}},
        {UnitType::Player, true, {true, true, true, true, true, true, false}},
        {UnitType::PlayerKitty, false, {true, true, false, false, true, true, false}},
        {UnitType::PlayerKitty, true, {true, true, true, false, true, true, false}},
        {UnitType::PlayerToast, false, {false, false, false, true, true, true, false}},
        {UnitType::PlayerZuri, false, {false, true, false, false, true, true, false}},
        {UnitType::BinaryCrate, false, {false, false, false, false, true, false, false}},
        {UnitType::Button, true, {false, false, false, false, true, true, false}},
    };
    // The order must follow the columns of matches, because both are read with the same index.
    const std::vector<GameObject*> bodies{cat->gameObject(),
                                          assembled->gameObject(),
                                          copy->gameObject(),
                                          toast->gameObject(),
                                          crateObject,
                                          plainCrate,
                                          stranger};
    for (const Row& row : rows) {
        SCOPED_TRACE(UnitTypeExtensions::GetName(row.playerType) + (row.includeOther ? " with others" : ""));
        for (std::size_t i = 0; i < bodies.size(); ++i)
            EXPECT_EQ(PlayerButtonActivated::IsPlayerTypeMatch(*bodies[i], row.playerType,
                                                               BinaryCrate::POSITIVE, row.includeOther),
                      row.matches[i])
                << bodies[i]->name;
    }
    // The same crate fails once the wanted subtype differs from its own.
    EXPECT_FALSE(PlayerButtonActivated::IsPlayerTypeMatch(*crateObject, UnitType::BinaryCrate,
                                                          BinaryCrate::NEGETIVE, false));
}

TEST_F(PlayerButtonTest, TheCopyCatPressesACatButtonOnlyWhenOtherCharactersCount) {
    PlayerButtonUnit* unit = MakeButton("Units/KittyButton", ButtonType::Once);
    PlayerZuri* copy = MakeCat(kAway, "CopyCat");
    StepFrames(1);
    MoveTo(copy, kOnButton);
    StepFrames(2);
    EXPECT_FALSE(unit->button->state);
    unit->button->activeSource->includeOtherCharacter = true;
    // Changing the flag does not count the copy already standing there, so it leaves and enters
    // again to make a new contact. The refused first visit has not used up the Once button.
    MoveTo(copy, kAway);
    StepFrames(2);
    MoveTo(copy, kOnButton);
    StepFrames(2);
    EXPECT_TRUE(unit->button->state);
}

TEST_F(PlayerButtonTest, StandingStillRaisesTheStayEventOncePerStay) {
    PlayerButtonUnit* unit = MakeButton("Units/Button", ButtonType::Hold);
    int raised = 0;
    unit->button->activeSource->OnStayStaticTrigger = [&raised] { ++raised; };
    PlayerZuri* cat = MakeCat(kAway);
    StepFrames(2);
    MoveTo(cat, kOnButton);
    // Ten frames leave room for the event to repeat, so a count of exactly one shows it is not
    // raised on each still frame.
    StepFrames(10);
    EXPECT_EQ(raised, 1);
    MoveTo(cat, kAway);
    StepFrames(2);
    MoveTo(cat, kOnButton);
    StepFrames(10);
    EXPECT_EQ(raised, 2);
}

TEST_F(PlayerButtonTest, AStoredTypePastTheMenuIsIgnoredWithAWarning) {
    // Switch differs from this template's default, Hold, so the check below shows that the current
    // type is kept rather than reset to the default.
    PlayerButtonUnit* unit = MakeButton("Units/Button", ButtonType::Switch);
    unit->SetToggleStateData(PlayerButtonUnit::TOGGLE_BUTTON_TYPE, 7);
    EXPECT_EQ(unit->button->buttonType, ButtonType::Switch);
    EXPECT_EQ(CountLogs("stores the button type 7", LogLevel::Warning), 1);
}

TEST_F(PlayerButtonTest, TheZoneWidensWithTheRectangleAndTheTemplatesCarryTheirDefaults) {
    struct Row {
        const char* path;
        UnitType type;
        UnitType playerType;
        ButtonType buttonType;
    };
    for (const Row& row :
         {Row{"Units/Button", UnitType::Button, UnitType::Player, ButtonType::Hold},
          Row{"Units/KittyButton", UnitType::KittyButton, UnitType::PlayerKitty, ButtonType::Once},
          Row{"Units/GeneralHoldButton", UnitType::GeneralHoldButton, UnitType::Player, ButtonType::Hold},
          Row{"Units/KittyHoldButton", UnitType::KittyHoldButton, UnitType::PlayerKitty, ButtonType::Hold},
          Row{"Units/KittySwitchButton", UnitType::KittySwitchButton, UnitType::PlayerKitty,
              ButtonType::Switch}}) {
        SCOPED_TRACE(row.path);
        GameObject* object = Instantiate(*Template::Load(row.path));
        auto* unit = object->GetComponent<PlayerButtonUnit>();
        // The rectangle includes both corners, so columns 0 to 2 on a single row give a collider
        // of 3 by 1.
        unit->InitUnitData(GridRect({0, 0}, {2, 0}));
        EXPECT_EQ(unit->type, row.type);
        EXPECT_EQ(unit->button->activeSource->playerType, row.playerType);
        EXPECT_FALSE(unit->button->activeSource->includeOtherCharacter);
        // No toggle is set in this test, so the value comes from the template itself.
        EXPECT_EQ(unit->button->buttonType, row.buttonType);
        EXPECT_EQ(unit->mainCollider->size(), Vector2(3, 1));
    }
}

} // namespace
