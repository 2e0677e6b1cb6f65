#pragma once
// Answers each of the cat's meows in the opening scene: its scene callback runs (the window rattles)
// and the window's rattle sound plays.

#include "engine/core/Object.h"
#include "engine/events/EventListener.h"

#include <functional>
#include <string>
#include <vector>

class PfSliceTwo00MeowRespond : public engine::EventListener {
public:
    static constexpr const char* FullName = "PfSliceTwo00MeowRespond";

    std::vector<std::function<void()>> callback;
    std::string windowShakeSfx = "Play_sfx_window_shake";

    static void Register();
    void OnKittyMeow();

protected:
    const engine::ListenerTable& Listeners() const override;
};
