#pragma once
// The restart hint that fits the controls: the scene's first dialog source shows "restart tap" while
// the active controller is touch, else "restart". A controller change rewrites the key for the next
// showing; a hint already on screen keeps its text. Without a dialog source it does nothing.

#include "engine/core/Object.h"
#include "engine/events/EventListener.h"

class DialogSource;

class MobileHackRestartTutorial : public engine::EventListener {
public:
    static constexpr const char* FullName = "MobileHackRestartTutorial";
    static constexpr const char* kRestart = "restart";
    static constexpr const char* kRestartTap = "restart tap";

    engine::Ref<DialogSource> dialogSource;

    static void Register();

    void Start() override;
    void OnActiveControllerChanged(int kind);

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    void Apply(int kind);
};
