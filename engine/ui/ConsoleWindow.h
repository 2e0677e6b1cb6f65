#pragma once
// The console's window: a persistent canvas above every other, with the recent log lines over the
// upper half of the screen and a line to type commands into. F1 toggles it in every scene and
// Escape closes it; while it is open its field holds the UI selection, and a selection another
// component makes meanwhile is given back when it closes.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {
class GameObject;
}

namespace engine::input {
class Controller;
}

namespace engine::ui {

class InputField;
class Text;

class ConsoleWindow final : public Behaviour {
public:
    static constexpr float kFontSize = 18;
    static constexpr float kRowHeight = 22;

    // Makes the one window (a second call returns it) and marks the console as existing.
    static ConsoleWindow* Create();
    static ConsoleWindow* Instance();

    Ref<GameObject> panel;
    Ref<InputField> field;
    std::vector<Ref<Text>> rows;

    // Rows scrolled back from the newest.
    int scroll() const { return scroll_; }
    // The texts of the rows shown now, top first (for tests).
    std::vector<std::string> ShownRows() const;

    void OnDestroy() override;
    void Update() override;

private:
    void OnShown();
    void OnHidden();
    void Submit(const std::string& typed);
    void Refresh(bool force);
    int VisibleRows() const;
    // A key is read by its state, so that a press is taken once, in the frame it is first seen.
    bool Pressed(const input::Controller& keys, int scancode);

    int shownId_ = 0;
    int hiddenId_ = 0;
    int submitId_ = 0;
    int scroll_ = 0;
    uint64_t seenVersion_ = UINT64_MAX;
    int seenScroll_ = -1;
    int totalRows_ = 0;
    std::array<bool, 512> held_{};
    bool closing_ = false;
};

} // namespace engine::ui
