#pragma once
// The editor's shared one-line text question. While active it answers its key with
// `LDEvent.TextInputSubmit` (key, the text it was opened with or none, the field's text) on the
// "Submit" action or its button, and closes without an answer on "Cancel" or its button; only presses
// that began after the dialog became active count.
//
// Becoming active empties the field, sends `LDEvent.TextInputDialogEnable` true and, a frame later,
// starts typing in the field; closing sends it false, and becoming inactive forgets `oldText`.

#include "Vesk.LD.Runtime/editor/LdDialogStyle.h"

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/PressGate.h"

#include <optional>
#include <string>

namespace engine::ui {
class InputField;
class Text;
} // namespace engine::ui
class LdInputManager;

class LdTextInputDialog : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Text> submitLabel;
    engine::Ref<engine::ui::Text> cancelLabel;
    engine::Ref<engine::ui::Text> blankLabel;
    engine::Ref<engine::ui::InputField> inputField;
    engine::Ref<LdInputManager> inputManager;
    // The text the field was opened with; none when it was opened without one.
    std::optional<std::string> oldText;
    std::string dialogKey;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void SetKey(const std::string& key) { dialogKey = key; }
    // None or empty hides the title line.
    void SetTitle(const std::optional<std::string>& text);
    // Title and labels, and the style's default text in the field.
    void SetStyle(const LdDialogStyle& style);
    // The field shows the text, which is also the old text submitted.
    void SetDefaultText(const std::string& text);
    std::string fieldText() const;

    void OnSubmit();
    void OnCancel();

private:
    engine::Task<void> FocusRoutine();
    void Deactivate();

    engine::input::PressGate gate_;
};
