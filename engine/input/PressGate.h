#pragma once
// What a screen that has just become active may take from an input player: a button press already
// held at that moment (the press that opened or resumed the screen, read earlier in the same frame by
// whoever handed over) reads as not pressed until it is released, its release and long press included,
// so it cannot act twice. Presses made afterwards pass untouched.
//
//     gate.Open(player);                   // when the screen becomes active
//     gate.Refresh(player);                // once every frame, after the input poll
//     if (gate.Passes("Exit") && player.GetButtonDown("Exit")) ...

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::input {

class InputPlayer;

class PressGate {
public:
    // Holds back every button action of the player's catalogue held or released in this frame.
    void Open(const InputPlayer& player);
    // Lets go of held-back presses once they have ended: a release is still held back in its own
    // frame, a press that began again after an unseen release passes at once. Nothing in the frame
    // of `Open`.
    void Refresh(const InputPlayer& player);
    // Forgets every held-back press.
    void Clear() { heldBack_.clear(); }

    // False while the action's current press is one held back.
    bool Passes(std::string_view action) const;
    bool empty() const { return heldBack_.empty(); }

private:
    struct HeldBack {
        std::string action;
        // The frame in which its release was seen, or -1.
        int64_t releasedFrame = -1;
    };
    std::vector<HeldBack> heldBack_;
    int64_t openFrame_ = -1;
};

} // namespace engine::input
