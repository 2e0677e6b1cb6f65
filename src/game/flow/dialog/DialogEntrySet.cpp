/*
 * Turns a character count into typing time, and a dialog set into one line of trace text.
 */
#include "game/flow/dialog/DialogEntrySet.h"

#include <fmt/format.h>

namespace {

const char* TypeName(DialogType type) {
    switch (type) {
    case DialogType::Dialog:
        return "Dialog";
    case DialogType::Hint:
        return "Hint";
    case DialogType::Instruction:
        return "Instruction";
    default:
        return "Unknown";
    }
}

} // namespace

float DialogSingleEntry::CalculateDuration(int count) {
    const float factor = speed > 0 ? speed : 1.0f;
    // 40 characters at 0.05 seconds each and speed 2 take 1 second; a count of zero or less takes
    // none.
    duration = count > 0 ? secPerChar * float(count) / factor : 0.0f;
    return duration;
}

std::string FormatForTrace(const DialogEntrySet* set) {
    if (!set)
        return "none";
    return fmt::format("set(type={},entries={},loop={},continue={})", TypeName(set->type),
                       set->entries.size(), set->shouldLoop, set->inputControlContinue);
}
