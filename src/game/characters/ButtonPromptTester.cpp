/*
 * Polls the controllers each frame and collects the glyphs of new presses in `output`, which the
 * label mirrors. Presses are found by comparing each button with its state in held_ from the
 * previous read. Show writes only to the label, so the next press that has a glyph brings the
 * collected output back.
 */
#include "game/characters/ButtonPromptTester.h"

#include "game/characters/ButtonPromptData.h"
#include "game/characters/ButtonPromptManager.h"

#include "engine/input/ControllerMap.h"
#include "engine/input/InputMapping.h"
#include "engine/ui/Text.h"

#include <vector>

std::string ButtonPromptTester::GlyphOfPress(engine::input::Controller& controller) {
    std::vector<char>& held = held_[&controller];
    // A controller seen for the first time starts with all buttons up, so one already down counts
    // as pressed.
    held.resize(static_cast<size_t>(controller.buttonCount()), 0);
    std::string glyph;
    for (int button = 0; button < controller.buttonCount(); ++button) {
        const bool down = controller.GetButton(button);
        const bool pressed = down && !held[static_cast<size_t>(button)];
        // Stored before the skip below, so each button's state is kept up to date even once a
        // glyph is found. If buttons 3 and 5 go down together and 3 has a glyph, 5 is marked as
        // held and does not show up a frame later.
        held[static_cast<size_t>(button)] = down ? 1 : 0;
        if (!pressed || !glyph.empty())
            continue;
        const std::string name =
            engine::input::FormatElementName(controller.type(), engine::input::ElementType::Button, button);
        glyph =
            controller.type() == engine::input::ControllerKind::Keyboard
                ? ButtonPromptData::GetKeyGlyph(name, {})
                : ButtonPromptData::GetKeyGlyph(name, controller.hardwareTypeGuid,
                                                std::string(engine::input::ToString(controller.padLayout)));
    }
    return glyph;
}

// When several controllers have a press in one frame, the order is keyboard, pads, mouse, custom,
// and the other glyphs are dropped.
std::string ButtonPromptTester::PressedGlyph() {
    engine::input::InputMapping* mapping = engine::input::InputMapping::TryGet();
    if (!mapping)
        return {};
    // Every controller is read each frame so that a held button counts once, when it goes down.
    std::string glyph = GlyphOfPress(mapping->keyboard());
    // The read sits in the if's initialiser so that it runs before the test of `glyph`. Testing
    // first would skip the read and leave that controller's held state stale.
    for (engine::input::Controller* pad : mapping->joysticks())
        if (pad)
            if (std::string padGlyph = GlyphOfPress(*pad); glyph.empty())
                glyph = padGlyph;
    if (std::string mouseGlyph = GlyphOfPress(mapping->mouse()); glyph.empty())
        glyph = mouseGlyph;
    if (std::string customGlyph = GlyphOfPress(mapping->custom()); glyph.empty())
        glyph = customGlyph;
    return glyph;
}

void ButtonPromptTester::Update() {
    const std::string glyph = PressedGlyph();
    if (glyph.empty())
        return;
    output += glyph;
    if (engine::ui::Text* label = mainLabel.Get())
        label->text = output;
}

void ButtonPromptTester::Show() {
    static const std::vector<std::string> actions{"Jump",
                                                  "UI Submit",
                                                  "UI Cancel",
                                                  "Player Reset",
                                                  "Swap",
                                                  "Disassemble",
                                                  "Toast Direction Toggle",
                                                  "Toast Jump Left",
                                                  "Toast Jump Right",
                                                  "Move Left",
                                                  "Move Right"};
    if (engine::ui::Text* label = mainLabel.Get())
        label->text = ButtonPromptManager::GetActionSpriteForKey(actions);
}

// Clears the collected text and the label together, as the label is otherwise rewritten only on
// the next press or Show.
void ButtonPromptTester::ClearSB() {
    output.clear();
    if (engine::ui::Text* label = mainLabel.Get())
        label->text = output;
}
