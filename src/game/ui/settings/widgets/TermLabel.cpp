/*
 * Writes the translated term into the object's text on enabling and again at each language change,
 * holding a callback registration in between.
 */
#include "game/ui/settings/widgets/TermLabel.h"

#include "engine/core/GameObject.h"
#include "engine/text/Localization.h"
#include "engine/ui/Text.h"

void TermLabel::OnEnable() {
    Refresh();
    engine::Ref<TermLabel> self(this);
    callback_ = engine::Localization::AddChangedCallback([self] {
        if (TermLabel* label = self.Get())
            label->Refresh();
    });
}

void TermLabel::OnDisable() {
    // Zero stands for no registration, so there is nothing to remove.
    if (callback_ != 0)
        engine::Localization::RemoveChangedCallback(callback_);
    callback_ = 0;
}

void TermLabel::Refresh() {
    if (auto* text = GetComponent<engine::ui::Text>())
        text->text = engine::Localization::TranslateOrTerm(term);
}
