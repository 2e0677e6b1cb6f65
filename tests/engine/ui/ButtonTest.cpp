/*
 * Tests a button through the real input path: a canvas with one image button is built, the mouse
 * is moved and pressed over it, and the onClick listener counts. Submitting through the
 * EventSystem has to reach the same listener.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineTest.h"

namespace engine::ui {
namespace {

class ButtonTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        EventSystem::Get();
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        object_ = GameObject::Create("Button", canvas->transform());
        object_->AddComponent<Image>();
        auto* rect = object_->GetComponent<RectTransform>();
        rect->anchorMin = rect->anchorMax = {0, 0};
        Vector2 corners[4];
        canvas->GetComponent<RectTransform>()->GetWorldCorners(corners);
        // The anchor sits in the canvas corner, so subtracting that corner's world position puts
        // the button at (200, 200), where Click aims.
        rect->anchoredPosition = Vector2{200, 200} - corners[0];
        rect->sizeDelta = {100, 100};
        button_ = object_->AddComponent<Button>();
        button_->onClick.Add([this] { ++clicks_; });
        SetMouse({1000, 600});
        StepFrames(1);
    }
    // Each mouse change gets its own frame, so hover, press and release are seen one after
    // another.
    void Click() {
        SetMouse({200, 200});
        StepFrames(1);
        SetMouseButton(0, true);
        StepFrames(1);
        SetMouseButton(0, false);
        StepFrames(1);
    }

    GameObject* object_ = nullptr;
    Button* button_ = nullptr;
    int clicks_ = 0;
};

TEST_F(ButtonTest, ClickAndSubmitRaiseOnClickWhileInteractable) {
    Click();
    EXPECT_EQ(clicks_, 1);
    EventSystem::Get().SetSelectedGameObject(object_);
    EventSystem::Get().Submit();
    EXPECT_EQ(clicks_, 2);

    // The button stays selected, so Submit still targets it and must be refused by this flag.
    button_->interactable = false;
    Click();
    EventSystem::Get().Submit();
    EXPECT_EQ(clicks_, 2);

    button_->interactable = true;
    button_->SetEnabled(false);
    Click();
    EXPECT_EQ(clicks_, 2);
}

} // namespace
} // namespace engine::ui
