/*
 * Sets up a small scene around the input manager, a prompt area with its panel and a one-glyph
 * label, and traces how they behave. Build creates the objects and hands four of them to the
 * component as references. Start raises the camera-moving flag, asks for the prompt, and schedules
 * the call that lowers the flag and dispatches the event. The two watches it registers read the
 * labels, while Update writes the button line itself. OnDestroy removes the watches by the ids
 * Start stored.
 */
#include "app/ButtonPromptCheck.h"

#include "Drumel.Common/CameraManager.h"
#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "game/characters/ButtonPromptArea.h"
#include "game/characters/ButtonPromptData.h"
#include "game/characters/ButtonPromptGui.h"
#include "game/characters/ButtonPromptSingle.h"
#include "game/characters/ZuriInputManager.h"
#include "tween/TweenExt.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextReveal.h"

#include <fmt/format.h>

using namespace engine;

namespace {

// Gives the word the trace uses for a button's state. A null button reads "none", and a state
// outside the three named ones reads "Off".
const char* StateName(const std::shared_ptr<platformer::InputButton>& button) {
    if (!button)
        return "none";
    switch (button->State) {
    case platformer::InputButton::ButtonStates::ButtonDown:
        return "Down";
    case platformer::InputButton::ButtonStates::ButtonPressed:
        return "Pressed";
    case platformer::InputButton::ButtonStates::ButtonUp:
        return "Up";
    default:
        return "Off";
    }
}

} // namespace

void ButtonPromptCheck::Start() {
    // The room move that is running when the area asks for its prompt.
    CameraManager::isPosTweening = true;
    // Show has to come after the flag is raised, or the area would be asked for its prompt while
    // no move is reported.
    if (ButtonPromptArea* prompt = area.Get())
        prompt->Show();
    // The flag drops before the event goes out, so a listener that reads it during the dispatch
    // finds the move finished.
    TweenExt::After(this, kCameraMoveSeconds, [this] {
        CameraManager::isPosTweening = false;
        GameUtil::Dispatch(this, GameEvent::CameraPositionTweenEnd);
    });
    // The watches capture this Ref instead of the raw pointer and look it up at each call, so a
    // null component gives no value rather than being dereferenced.
    Ref<ButtonPromptCheck> self = this;
    watches_.push_back(PlayTrace::AddWatch("prompt", [self]() -> std::optional<std::string> {
        const ButtonPromptCheck* check = self.Get();
        const ButtonPromptGui* panel = check ? check->gui.Get() : nullptr;
        // The format below reads text, alpha and progress without further tests, so all three
        // parts must be present.
        if (!panel || !panel->mainLabel || !panel->canvasGroup || !panel->textReveal)
            return std::nullopt;
        return fmt::format("{} alpha {} reveal {}", PlayTrace::Quote(panel->mainLabel->text),
                           PlayTrace::Number(panel->canvasGroup->alpha),
                           PlayTrace::Number(panel->textReveal->progress));
    }));
    watches_.push_back(PlayTrace::AddWatch("glyph", [self]() -> std::optional<std::string> {
        const ButtonPromptCheck* check = self.Get();
        const ButtonPromptSingle* label = check ? check->single.Get() : nullptr;
        if (!label || !label->mainLabel)
            return std::nullopt;
        return fmt::format("{} {}", PlayTrace::Quote(label->mainLabel->text),
                           label->mainLabel->enabled() ? "shown" : "hidden");
    }));
}

void ButtonPromptCheck::Update() {
    const ZuriInputManager* manager = input.Get();
    if (!manager)
        return;
    std::string buttons = fmt::format(
        "DisassembleButton {} IsDisassembleButtonDown {} IsToastDirectionalJumpButtonDown {}",
        StateName(manager->DisassembleButton), PlayTrace::Bool(manager->IsDisassembleButtonDown()),
        PlayTrace::Bool(manager->IsToastDirectionalJumpButtonDown()));
    // One string comparison covers the three readings. lastButtons_ starts empty and the built
    // line never is, so the first Update that has a manager writes a line.
    if (buttons == lastButtons_)
        return;
    // After this move buttons must not be read again, which is why Write takes lastButtons_.
    lastButtons_ = std::move(buttons);
    PlayTrace::Write("button", lastButtons_);
}

void ButtonPromptCheck::OnDestroy() {
    for (int id : watches_)
        PlayTrace::RemoveWatch(id);
    watches_.clear();
}

void ButtonPromptCheck::Build(Scene&) {
    GameObject* eye = GameObject::Create("Main Camera");
    eye->tag = "MainCamera";
    eye->transform()->SetPosition({0, 0, -10});
    auto* camera = eye->AddComponent<Camera>();
    camera->orthographic = true;
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.08f, 0.08f, 0.1f, 1);
    GameObject::Create("Camera Manager")->AddComponent<CameraManager>();
    auto* input = GameObject::Create("Input")->AddComponent<ZuriInputManager>();

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<ui::Canvas>();
    ButtonPromptGui* gui = ButtonPromptGui::Build(canvas);
    auto* area = GameObject::Create("Prompt Area")->AddComponent<ButtonPromptArea>();
    // Jump stands twice and Disassemble once, over two lines, so the panel meets both a repeated
    // action and a line break.
    area->key = "Press <action=\"Jump\"> to jump\nThen <action=\"Disassemble\"> and <action=\"Jump\">";

    GameObject* labelObject = GameObject::Create("Single Glyph", canvas->transform());
    auto* rect = labelObject->AddComponent<ui::RectTransform>();
    rect->anchorMin = {0, 1};
    rect->anchorMax = {0, 1};
    rect->anchoredPosition = {70, -50};
    rect->sizeDelta = {100, 40};
    auto* label = labelObject->AddComponent<ui::Text>();
    label->fontSize = 24;
    label->alignment = TextAnchor::MiddleCenter;
    label->spriteSheet = ButtonPromptData::GlyphSheet();
    auto* single = labelObject->AddComponent<ButtonPromptSingle>();
    single->action = "Jump";
    single->mainLabel = label;

    auto* check = GameObject::Create("Button Prompt Check")->AddComponent<ButtonPromptCheck>();
    // The references are set once AddComponent has returned, so code that needs them belongs in
    // Start or later.
    check->input = input;
    check->area = area;
    check->gui = gui;
    check->single = single;
}
