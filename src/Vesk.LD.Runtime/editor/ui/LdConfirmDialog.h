#pragma once
// The editor's shared yes/no question. While active it answers its key with
// `LDEvent.ConfirmDialogSubmit` (the "Submit" action or its button), closes without an answer on a
// short "Cancel" (released before it grows long) or its close button, and answers
// `LDEvent.ConfirmDialogDeny` on a long "Cancel" or its deny button; a frame with several takes them
// in that order. Only presses that began after the dialog became active count, so the key that
// opened it neither closes it nor, held, denies it.
//
// Becoming active sends `LDEvent.TextInputDialogEnable` true and selects the submit button;
// closing sends it false. Without an input manager it answers only to its buttons.

#include "Vesk.LD.Runtime/editor/LdDialogStyle.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/PressGate.h"

#include <optional>
#include <string>

namespace engine {
class GameObject;
}
namespace engine::ui {
class Text;
}
class LdInputManager;

class LdConfirmDialog : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Text> submitLabel;
    engine::Ref<engine::ui::Text> cancelLabel;
    engine::Ref<engine::ui::Text> blankLabel;
    engine::Ref<engine::GameObject> submmitButtonGO;
    engine::Ref<engine::GameObject> cancelButtonGO;
    engine::Ref<LdInputManager> inputManager;
    std::string dialogKey;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void SetKey(const std::string& key) { dialogKey = key; }
    // None or empty hides the title line.
    void SetTitle(const std::optional<std::string>& text);
    void SetStyle(const LdDialogStyle& style);

    void OnSubmit();
    void OnDeny();
    void OnClose();

private:
    void Deactivate();

    engine::input::PressGate gate_;
};
