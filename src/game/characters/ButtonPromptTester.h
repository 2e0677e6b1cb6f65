#pragma once
// A developer screen that shows the glyph of whatever element was pressed this frame, appended to
// what it showed before, and on demand the glyphs of the main actions for the controller in use.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <map>
#include <string>
#include <vector>

namespace engine::input {
class Controller;
}
namespace engine::ui {
class Text;
}

class ButtonPromptTester : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> mainLabel;
    std::string output;

    void Update() override;
    void Show();
    void ClearSB();
    // The glyph of the first element pressed this frame on any controller; empty for none.
    std::string PressedGlyph();

private:
    std::string GlyphOfPress(engine::input::Controller& controller);
    // The buttons held at the last read, by controller.
    std::map<const engine::input::Controller*, std::vector<char>> held_;
};
