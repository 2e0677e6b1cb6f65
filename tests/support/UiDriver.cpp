/*
 * Plays input into the UI and advances the fixture through step_, so that a frame runs between one
 * change of input and the next. Mouse and touch states are set directly on Input, while keys are
 * scheduled in script_ by frame number, which relies on each step advancing Time::frameCount by
 * one.
 */
#include "support/UiDriver.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"

#include <fmt/format.h>

#include <stdexcept>

namespace engine::testing {

namespace {

// Corners 0 and 2 are opposite, so their midpoint is the centre: (100, 50) and (300, 150) give
// (200, 100).
Vector2 Centre(const ui::RectTransform& rect) {
    Vector2 corners[4];
    rect.GetWorldCorners(corners);
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
}

} // namespace

UiDriver::UiDriver(std::function<void()> step) : step_(std::move(step)) {
    ui::EventSystem::Get();
}

// An action outside the table throws, and Hold asks for the key before it schedules anything, so a
// wrong name leaves the script untouched.
std::string UiDriver::KeyFor(std::string_view action) {
    // The shipped keyboard keys of the UI actions.
    static constexpr std::pair<std::string_view, const char*> kKeys[] = {
        {"UI Submit", "Return"},  {"UI Cancel", "Backspace"}, {"UI Move Up", "Up"},
        {"UI Move Down", "Down"}, {"UI Move Left", "Left"},   {"UI Move Right", "Right"},
        {"UI Start", "Escape"},
    };
    for (const auto& [name, key] : kKeys)
        if (name == action)
            return key;
    throw std::invalid_argument("UiDriver: no key for the action " + std::string(action));
}

// Each state needs its own step: pressing and releasing without one between would leave the frame
// only the released button to see.
void UiDriver::ClickAt(Vector2 screenPoint) {
    Input::SetMousePosition(screenPoint);
    step_();
    Input::SetMouseButton(0, true);
    step_();
    Input::SetMouseButton(0, false);
    step_();
}

void UiDriver::Click(const ui::RectTransform& rect) {
    ClickAt(Centre(rect));
}

// Needs one step fewer than a click, since a touch begins at its point and has no pointer to move
// there first.
void UiDriver::Tap(const ui::RectTransform& rect, int finger) {
    Vector2 at = Centre(rect);
    Input::SetTouches({{finger, at}});
    step_();
    Input::SetTouches({});
    step_();
}

void UiDriver::Press(std::string_view action) {
    Hold(action, 1);
}

void UiDriver::Hold(std::string_view action, int frames) {
    std::string key = KeyFor(action);
    // The first frame that has not run yet. At frame 10 with `frames` 3, the key goes down at 11
    // and up at 14, and the loop's four steps run 11 to 14, so the release has been played before
    // this returns.
    int64_t next = Time::frameCount() + 1;
    script_.Key(next, key, true);
    script_.Key(next + frames, key, false);
    for (int i = 0; i <= frames; ++i)
        step_();
}

GameObject* UiDriver::MakeCanvas(const std::string& name) {
    GameObject* canvas = GameObject::Create(name);
    canvas->AddComponent<ui::Canvas>();
    return canvas;
}

GameObject* UiDriver::MakeImage(const std::string& name, GameObject* parent, Vector2 centre, Vector2 size) {
    GameObject* object = GameObject::Create(name, parent->transform());
    object->AddComponent<ui::Image>();
    auto* rt = object->GetComponent<ui::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    Vector2 corners[4];
    parent->GetComponent<ui::RectTransform>()->GetWorldCorners(corners);
    // With both anchors at the parent's bottom-left corner the position counts from there, so that
    // corner is taken off the screen point: a parent at (100, 50) and a centre of (300, 200) give
    // (200, 150). The parent must have a RectTransform.
    rt->anchoredPosition = centre - corners[0];
    rt->sizeDelta = size;
    return object;
}

std::string UiDriver::SelectedName() const {
    GameObject* selected = ui::EventSystem::Get().currentSelectedGameObject();
    return selected ? selected->name : "-";
}

std::string UiDriver::Dump() const {
    std::string out;
    GameObject* selected = ui::EventSystem::Get().currentSelectedGameObject();
    for (ui::Selectable* s : ui::Selectable::allSelectables()) {
        auto* rect = s->rectTransform();
        if (!rect)
            continue;
        Vector2 corners[4];
        rect->GetWorldCorners(corners);
        // The size is the difference of opposite corners: (10, 20) and (110, 60) print as "10 20
        // 100 40", followed by the flags that apply.
        out += fmt::format("{} {} {} {} {}{}{}\n", s->gameObject()->name, corners[0].x, corners[0].y,
                           corners[2].x - corners[0].x, corners[2].y - corners[0].y,
                           s->gameObject() == selected ? " selected" : "",
                           s->IsInteractable() ? "" : " disabled");
    }
    return out;
}

} // namespace engine::testing
