/*
 * Writes the version string into the label when one is set.
 */
#include "version/VersionDisplayRichText.h"

void VersionDisplayRichText::SetLabel(const std::string& value) {
    if (engine::ui::Text* label = text.Get()) {
        label->richText = true;
        label->text = value;
    }
}
