#pragma once
// Drives the UI of a headless test as a player would: clicks or taps at a control's centre, presses
// a UI action's key for one frame, and reads back the selected object and the visible controls
// (name, screen rect, selected, interactable) as text.

#include "engine/input/ScriptedInputBackend.h"
#include "engine/ui/RectTransform.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine::testing {

class UiDriver {
public:
    // `step` runs one frame of the fixture.
    explicit UiDriver(std::function<void()> step);

    // Mouse: moves there (one frame), presses (one frame), releases (one frame).
    void Click(const ui::RectTransform& rect);
    void ClickAt(Vector2 screenPoint);
    // A finger down for one frame, then up.
    void Tap(const ui::RectTransform& rect, int finger = 0);
    // The action's keyboard key down for one frame, then up (one more frame).
    void Press(std::string_view action);
    // Holds the action's key for whole frames, then releases it.
    void Hold(std::string_view action, int frames);

    // "-" when nothing is selected.
    std::string SelectedName() const;
    // One line per active, enabled selectable in creation order: "NAME x y w h [selected]
    // [disabled]".
    std::string Dump() const;

    input::ScriptedInputBackend& script() { return script_; }

    // A screen-space canvas covering the screen.
    static GameObject* MakeCanvas(const std::string& name = "Canvas");
    // An object under `parent` with an Image, its rect at the screen centre and size given
    // (anchored at the parent's bottom-left corner).
    static GameObject* MakeImage(const std::string& name, GameObject* parent, Vector2 centre, Vector2 size);

private:
    static std::string KeyFor(std::string_view action);
    std::function<void()> step_;
    input::ScriptedInputBackend script_;
};

} // namespace engine::testing
