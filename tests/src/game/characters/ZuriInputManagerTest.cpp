#include "game/characters/ZuriInputManager.h"

#include "engine/input/ScriptedInputBackend.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace engine::input;

namespace {

class ZuriInputManagerTest : public engine::testing::EngineTest {};

TEST_F(ZuriInputManagerTest, GetInstanceAnswersOnlyAZuriInputManager) {
    EXPECT_EQ(ZuriInputManager::GetInstance(), nullptr);
    auto* base = GameObject::Create("Base")->AddComponent<VeInputManager>();
    EXPECT_EQ(ZuriInputManager::GetInstance(), nullptr);
    Object::DestroyImmediate(base->gameObject());
    auto* manager = GameObject::Create("Input")->AddComponent<ZuriInputManager>();
    EXPECT_EQ(ZuriInputManager::GetInstance(), manager);
    EXPECT_EQ(VeInputManager::GetInstance(), manager);
}

TEST_F(ZuriInputManagerTest, SlowMotionButtonIsDownInItsFirstFrameOnly) {
    auto* manager = GameObject::Create("Input")->AddComponent<ZuriInputManager>();
    ScriptedInputBackend script;
    script.Key(2, "Left Shift", true);
    std::vector<bool> down;
    for (int frame = 0; frame < 4; ++frame) {
        StepFrames(1);
        down.push_back(manager->ButtonA11ySlowMotionDown());
    }
    EXPECT_EQ(down, (std::vector<bool>{false, true, false, false}));
}

} // namespace
