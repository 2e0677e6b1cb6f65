/*
 * Checks that a scene singleton becomes the instance when it wakes and stops being it when it is
 * removed. A small subclass counts its initialisations in a static, which outlives a test and is
 * therefore reset before counting. With two copies the later one is the instance, and removing the
 * earlier one must not clear it.
 */
#include "engine/platformer/SceneSingleton.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class Registry : public SceneSingleton<Registry> {
public:
    static int initialized;

protected:
    void InitializeSingleton() override {
        ++initialized;
        SceneSingleton::InitializeSingleton();
    }
};
int Registry::initialized = 0;

class SceneSingletons : public engine::testing::EngineTest {};

TEST_F(SceneSingletons, AwakeRegistersTheInstanceAndRemovalClearsIt) {
    Registry::initialized = 0;
    EXPECT_FALSE(Registry::Exists());
    GameObject* parent = GameObject::Create("parent");
    // Under an inactive parent the component exists but does not wake, which separates creation
    // from registration.
    parent->SetActive(false);
    auto* registry = GameObject::Create("registry", parent->transform())->AddComponent<Registry>();
    EXPECT_FALSE(Registry::Exists()) << "not awake yet";
    parent->SetActive(true);
    EXPECT_EQ(Registry::initialized, 1);
    EXPECT_TRUE(Registry::Exists());
    EXPECT_EQ(Registry::Instance(), registry);
    GameObject::Destroy(parent);
    // Destroy takes effect with the frame, unlike DestroyImmediate below.
    StepFrames(1);
    EXPECT_FALSE(Registry::Exists());
    EXPECT_EQ(Registry::Instance(), nullptr);
}

TEST_F(SceneSingletons, RemovingAnOlderCopyLeavesTheNewerInstance) {
    auto* first = GameObject::Create("first")->AddComponent<Registry>();
    auto* second = GameObject::Create("second")->AddComponent<Registry>();
    EXPECT_EQ(Registry::Instance(), second);
    GameObject::DestroyImmediate(first->gameObject());
    EXPECT_EQ(Registry::Instance(), second);
}

} // namespace
