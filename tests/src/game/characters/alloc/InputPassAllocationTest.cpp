/*
 * Warms up a ZuriInputManager with two keys held, then runs its update pair and button queries a
 * hundred times inside an allocation counter that must stay at zero.
 */
#include "game/characters/ZuriInputManager.h"

#include "engine/input/ScriptedInputBackend.h"
#include "support/CountingAllocator.h"
#include "support/EngineTest.h"

ZURI_COUNTING_ALLOCATOR()

namespace {

class InputPassAllocationTest : public engine::testing::EngineTest {};

TEST_F(InputPassAllocationTest, TheButtonPassAndItsQueriesAllocateNothing) {
    auto* manager = engine::GameObject::Create("Input")->AddComponent<ZuriInputManager>();
    engine::input::ScriptedInputBackend script;
    script.Key(3, "Q", true);
    script.Key(3, "U", true);
    // These frames run before the scope opens, so whatever start-up allocates is not counted.
    StepFrames(5);
    ASSERT_EQ(manager->ButtonList.size(), 12u);
    bool any = false;
    zuri::testing::AllocationScope scope;
    for (int i = 0; i < 100; ++i) {
        manager->Update();
        manager->LateUpdate();
        any |= manager->IsDisassembleButtonDown() || manager->IsToastDirectionalJumpButtonDown() ||
               manager->ButtonMeowDown() || manager->CheatButtonNextLevel();
    }
    EXPECT_EQ(scope.count(), 0);
    // A pressed state shows that held keys reached the button, so the zero was not measured on
    // idle input.
    EXPECT_EQ(manager->DisassembleButton->State,
              engine::platformer::InputButton::ButtonStates::ButtonPressed);
    (void)any;
}

} // namespace
