#pragma once
// A set of dialog entries shown together; what kind of dialog it is decides who reacts to it.

#include <cstdint>

enum class DialogType : int32_t { Unknown = 0, Dialog = 1, Hint = 2, Instruction = 3 };

struct DialogEntrySet {
    DialogType type = DialogType::Unknown;
};
