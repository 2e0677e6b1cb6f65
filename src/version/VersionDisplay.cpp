/*
 * Writes the version text to the label, if set, with rich text off so that markup is not
 * interpreted.
 */
#include "version/VersionDisplay.h"

void VersionDisplay::SetLabel(const std::string& value) {
    if (engine::ui::Text* label = text.Get()) {
        label->richText = false;
        label->text = value;
    }
}
