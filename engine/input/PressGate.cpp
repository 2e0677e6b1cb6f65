/*
 * Keeps a list of the button actions whose current press began before the gate opened. Open fills
 * it from the player's state, Refresh drops entries as those presses end, and Passes is a plain
 * lookup by name.
 */
#include "engine/input/PressGate.h"

#include "engine/core/Time.h"
#include "engine/input/InputPlayer.h"

#include <algorithm>

namespace engine::input {

void PressGate::Open(const InputPlayer& player) {
    heldBack_.clear();
    openFrame_ = Time::frameCount();
    for (const InputAction& action : player.catalog().actions()) {
        if (action.kind != ActionKind::Button)
            continue;
        // A press released in this very frame began before too: its release is held back as well.
        if (player.GetButton(action.name))
            heldBack_.push_back({action.name, -1});
        else if (player.GetButtonUp(action.name))
            heldBack_.push_back({action.name, openFrame_});
    }
}

void PressGate::Refresh(const InputPlayer& player) {
    const int64_t frame = Time::frameCount();
    // A press that went down in the opening frame still reads as down now, and the GetButtonDown
    // test below would drop it at once.
    if (frame == openFrame_)
        return;
    std::erase_if(heldBack_, [&](HeldBack& entry) {
        if (entry.releasedFrame >= 0 && frame > entry.releasedFrame)
            return true;
        if (player.GetButtonDown(entry.action))
            return true;
        if (player.GetButtonUp(entry.action)) {
            entry.releasedFrame = frame;
            return false;
        }
        // Neither held nor just released: the release fell in a frame without a Refresh.
        return !player.GetButton(entry.action);
    });
}

bool PressGate::Passes(std::string_view action) const {
    return std::none_of(heldBack_.begin(), heldBack_.end(),
                        [action](const HeldBack& entry) { return entry.action == action; });
}

} // namespace engine::input
