#pragma once
// The toaster tutorial: while the toast sits in a toaster slot a button prompt shows over the slot;
// leaving the slot or a player reset hides it.

#include "engine/core/Object.h"
#include "engine/events/EventListener.h"

class ButtonPromptArea;
namespace engine {
class GameObject;
}

class PfSliceTwo02ToasterTutorial : public engine::EventListener {
public:
    static constexpr const char* FullName = "PfSliceTwo02ToasterTutorial";
    static constexpr const char* kPrompt = "prompts/toaster slot";

    engine::Ref<ButtonPromptArea> buttonPromptArea;

    static void Register();

    void OnToastEnterSlot(engine::GameObject* slot);
    void OnToastExitSlot();
    void OnResetPlayer();

protected:
    const engine::ListenerTable& Listeners() const override;
};
