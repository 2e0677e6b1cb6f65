#pragma once
// What the two editor dialogs share in showing a style: the title line, hidden for none or empty
// text, and labels that a dialog may lack.

#include "Vesk.LD.Runtime/editor/LdDialogStyle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

#include <optional>
#include <string>

namespace LdDialogLabels {

inline void SetTitle(const engine::Ref<engine::ui::Text>& title, const std::optional<std::string>& text) {
    engine::ui::Text* label = title.Get();
    if (!label)
        return;
    const bool shown = text && !text->empty();
    label->gameObject()->SetActive(shown);
    if (shown)
        label->text = *text;
}

inline void SetLabel(const engine::Ref<engine::ui::Text>& label, const std::string& text) {
    if (engine::ui::Text* l = label.Get())
        l->text = text;
}

// Title, submit, cancel and blank labels from the style.
template <class Dialog>
void Apply(Dialog& dialog, const LdDialogStyle& style) {
    SetTitle(dialog.title, style.mainTitle);
    SetLabel(dialog.submitLabel, style.submitText);
    SetLabel(dialog.cancelLabel, style.cancelText);
    SetLabel(dialog.blankLabel, style.blankText);
}

} // namespace LdDialogLabels
