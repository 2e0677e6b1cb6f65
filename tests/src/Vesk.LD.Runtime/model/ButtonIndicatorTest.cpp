/*
 * Checks how a button's cap travels between two handles and how a lamp swaps its material with the
 * state. The indicator tests build their cap through one templated helper, set a state and then
 * step the engine clock, since a press needs time to play. The heights compared are local ones, 0
 * at the off handle and -0.3 at the on handle.
 */
#include "Vesk.LD.Runtime/model/ButtonLED.h"
#include "Vesk.LD.Runtime/model/ButtonStateIndicator2.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "support/EngineTest.h"

using engine::Vector3;

class ButtonIndicatorTest : public engine::testing::EngineTest {
protected:
    // T is the indicator class under test. The cap and both handles share one parent, so their
    // local positions compare directly.
    template <class T>
    T* Indicator() {
        engine::GameObject* button = engine::GameObject::Create("Button");
        auto* on = engine::GameObject::Create("On", button->transform())->transform();
        on->SetLocalPosition({0, -0.3f, 0});
        auto* off = engine::GameObject::Create("Off", button->transform())->transform();
        off->SetLocalPosition({0, 0, 0});
        auto* indicator = engine::GameObject::Create("Cap", button->transform())->AddComponent<T>();
        indicator->stateOn = on;
        indicator->stateOff = off;
        return indicator;
    }
};

TEST_F(ButtonIndicatorTest, PressesWaitsAndBouncesBack) {
    auto* cap = Indicator<ButtonStateIndicator2>();
    cap->SetState(true);
    StepSeconds(0.2);
    EXPECT_NEAR(cap->transform()->localPosition().y, -0.3f, 1e-4f);
    // Held down through the 0.2 s wait.
    StepSeconds(0.1);
    EXPECT_NEAR(cap->transform()->localPosition().y, -0.3f, 1e-4f);
    // By 0.6 s the cap has left the on handle, and it ends at the off handle although the state is
    // still on.
    StepSeconds(0.3);
    EXPECT_GT(cap->transform()->localPosition().y, -0.3f);
    StepSeconds(1.0);
    EXPECT_NEAR(cap->transform()->localPosition().y, 0.0f, 1e-4f);

    // A change mid-bounce starts a new press on the same handles.
    cap->SetState(false);
    StepSeconds(0.5);
    cap->SetState(true);
    StepSeconds(0.2);
    EXPECT_NEAR(cap->transform()->localPosition().y, -0.3f, 1e-4f);
    // Destroyed before its bounce is over, then stepped well past the end: the pending motion must
    // cope with the cap being gone.
    engine::DestroyImmediate(cap->gameObject());
    StepSeconds(2);
}

TEST_F(ButtonIndicatorTest, PlainIndicatorAndLightFollowTheState) {
    auto* cap = Indicator<ButtonStateIndicator>();
    cap->SetState(true);
    StepSeconds(0.25);
    EXPECT_NEAR(cap->transform()->localPosition().y, -0.3f, 1e-4f);
    // No step follows, so Reset has to move the cap at once.
    cap->Reset();
    EXPECT_NEAR(cap->transform()->localPosition().y, 0.0f, 1e-4f);
    EXPECT_FALSE(cap->State());

    engine::GameObject* lamp = engine::GameObject::Create("Lamp");
    auto* led = lamp->AddComponent<ButtonLED>();
    led->renderer = lamp->AddComponent<engine::SpriteRenderer>();
    // Two separate materials, because the checks compare pointers and not contents.
    led->onMat = std::make_shared<engine::Material>();
    led->offMat = std::make_shared<engine::Material>();
    led->SetState(true);
    EXPECT_EQ(led->renderer->sharedMaterial(), led->onMat);
    led->SetState(false);
    EXPECT_EQ(led->renderer->sharedMaterial(), led->offMat);
}
