/*
 * Builds a small scene with four buttons and a status line for trying out a controller's vibration
 * and trigger resistance. BuildScene puts the component on the canvas, and each button calls it
 * through a reference. Vibration goes to every connected DualSense, while the trigger effect and
 * the status line look at the first pad alone. Update keeps the line current by comparing it with
 * fresh text. All pad access goes through the engine's input mapping, which may be absent.
 */
#include "devtools/ControllerTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputMapping.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <functional>

using engine::input::Controller;
using engine::input::TriggerSide;

namespace {

constexpr int kFeedbackStart = 6;
constexpr int kFeedbackStrength = 3;

// Null means there is no input mapping, which callers treat like an empty list of pads. The
// pointer leads into the mapping's own list, so it is fetched anew for each action and not kept.
const std::vector<Controller*>* Joysticks() {
    engine::input::InputMapping* mapping = engine::input::InputMapping::TryGet();
    return mapping ? &mapping->joysticks() : nullptr;
}

engine::ui::RectTransform* Place(engine::GameObject* object, engine::Vector2 anchor, engine::Vector2 pivot,
                                 engine::Vector2 position, engine::Vector2 size) {
    auto* rect = object->AddComponent<engine::ui::RectTransform>();
    // Both anchors share one point, so the object keeps the given size and its position is an
    // offset from that point.
    rect->anchorMin = rect->anchorMax = anchor;
    rect->pivot = pivot;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return rect;
}

engine::ui::Text* Label(engine::GameObject* parent, const char* text, engine::Vector2 size, float fontSize) {
    engine::GameObject* object = engine::GameObject::Create("Label", parent->transform());
    // Centred in the parent: a 300 by 44 label leaves 10 units at the sides and 6 above and below
    // inside a 320 by 56 button.
    Place(object, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    auto* label = object->AddComponent<engine::ui::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = engine::TextAnchor::MiddleCenter;
    // The text lies over the button's image, so it is kept out of pointer hits and leaves the
    // click to the button.
    label->raycastTarget = false;
    return label;
}

// The text names the object as well as labelling it. Buttons stand in the middle of the canvas,
// and y moves them up or down from there.
void MakeButton(engine::GameObject* canvas, const char* text, float y, std::function<void()> click) {
    engine::GameObject* object = engine::GameObject::Create(text, canvas->transform());
    Place(object, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {320, 56});
    object->AddComponent<engine::ui::Image>()->color = engine::Color(0.22f, 0.24f, 0.32f, 1);
    Label(object, text, {300, 44}, 22);
    object->AddComponent<engine::ui::Button>()->onClick.Add(std::move(click));
}

} // namespace

// Pads of other kinds are passed over, so with none connected the call does nothing.
void ControllerTest::SetVibration(int motor, float motorLevel, float duration) {
    if (const auto* pads = Joysticks())
        for (Controller* pad : *pads)
            if (pad->isDualSense())
                pad->SetVibration(motor, motorLevel, duration);
}

// Stops the pads' vibration only; a trigger effect set by SetTriggerEffect is not touched here.
void ControllerTest::StopAllVibration() {
    if (const auto* pads = Joysticks())
        for (Controller* pad : *pads)
            if (pad->isDualSense())
                pad->StopVibration();
}

void ControllerTest::SetTriggerEffect() {
    const auto* pads = Joysticks();
    // The order matters: the list must exist and hold a pad before front() may be called. A
    // DualSense further down the list is not used when the first pad is of another kind.
    if (!pads || pads->empty() || !pads->front()->isDualSense())
        return;
    pads->front()->SetTriggerFeedback(TriggerSide::Left, kFeedbackStart, kFeedbackStrength);
    pads->front()->SetTriggerFeedback(TriggerSide::Right, kFeedbackStart, kFeedbackStrength);
}

std::string ControllerTest::StatusText() {
    const auto* pads = Joysticks();
    if (!pads || pads->empty())
        return kNoExtension;
    const Controller& first = *pads->front();
    // An empty text clears the line, which sets this case apart from having no pad at all.
    if (!first.isDualSense())
        return {};
    return fmt::format("Vibration Level: leftTrigger : {}, rightTrigger : {}",
                       engine::input::ToString(first.GetTriggerEffectState(TriggerSide::Left)),
                       engine::input::ToString(first.GetTriggerEffectState(TriggerSide::Right)));
}

void ControllerTest::Update() {
    if (engine::ui::Text* text = label.Get()) {
        std::string status = StatusText();
        // The text is written only when it differs, so an unchanged status does not touch the
        // label each frame.
        if (text->text != status)
            text->text = std::move(status);
    }
}

void ControllerTest::BuildScene(engine::Scene&) {
    engine::GameObject* eye = engine::GameObject::Create("Main Camera");
    eye->tag = "MainCamera";
    eye->transform()->SetPosition({0, 0, -10});
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = engine::Color(0.1f, 0.1f, 0.13f, 1);
    (void)engine::ui::EventSystem::Get();

    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    canvas->AddComponent<engine::ui::RectTransform>();
    auto* scaler = canvas->AddComponent<engine::ui::CanvasScaler>();
    scaler->uiScaleMode = engine::ui::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};
    scaler->matchWidthOrHeight = 1;
    auto* test = canvas->AddComponent<ControllerTest>();
    // The buttons hold a reference and not a bare pointer, and each click asks it for the
    // component first. If the component is gone, the click does nothing.
    engine::Ref<ControllerTest> target(test);
    // Centres 80 units apart with buttons 56 high leave gaps of 24, and the four positions from
    // 120 to -120 lie evenly around the middle.
    MakeButton(canvas, "Strong 0.5 for 1 s", 120, [target] {
        if (ControllerTest* owner = target.Get())
            owner->SetVibration(0, 0.5f, 1);
    });
    MakeButton(canvas, "Weak 1.0 for 0.5 s", 40, [target] {
        if (ControllerTest* owner = target.Get())
            owner->SetVibration(1, 1, 0.5f);
    });
    MakeButton(canvas, "Stop", -40, [target] {
        if (ControllerTest* owner = target.Get())
            owner->StopAllVibration();
    });
    MakeButton(canvas, "Trigger effect", -120, [target] {
        if (ControllerTest* owner = target.Get())
            owner->SetTriggerEffect();
    });
    // The line at x 10, y 10 from the top left; the canvas counts from the bottom left.
    engine::GameObject* status = engine::GameObject::Create("Status", canvas->transform());
    Place(status, {0, 1}, {0, 1}, {10, -10}, {500, 70});
    auto* text = status->AddComponent<engine::ui::Text>();
    text->fontSize = 20;
    text->alignment = engine::TextAnchor::UpperLeft;
    text->raycastTarget = false;
    test->label = text;
    // Fills the line at once, so it is not blank until the first frame; the label has to be
    // assigned before this.
    test->Update();
}
