/*
 * Keeps the stored strings and the component's fields in step: loading copies each string into its
 * field and an edit writes both, while a key without a field is left alone.
 */
#include "game/gadgets/TextFieldsTargetUnit.h"

void TextFieldsTargetUnit::LoadStringsData() {
    Unit::LoadStringsData();
    for (const char* key : TextKeys())
        if (std::string* field = Field(key))
            *field = GetStringData(key);
}

std::optional<std::string> TextFieldsTargetUnit::GetProperty(const std::string& key) {
    if (const std::string* field = Field(key))
        return *field;
    return std::nullopt;
}

void TextFieldsTargetUnit::SetProperty(const std::string& key, const std::string& value) {
    std::string* field = Field(key);
    if (!field)
        return;
    *field = value;
    SetStringData(key, value);
}
