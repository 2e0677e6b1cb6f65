/*
 * Holds the shared progress state and formats the text shown for each unit being loaded.
 */
#include "Vesk.LD.Runtime/model/VeskEditorProgressBar.h"

#include "engine/core/StaticReset.h"

int32_t VeskEditorProgressBar::Total = 10;
int32_t VeskEditorProgressBar::Index = 0;
std::string VeskEditorProgressBar::Title;
std::string VeskEditorProgressBar::Shown;

namespace {
// Repeats the initial values above, so that a static reset brings back the starting state; change
// both places together.
const bool kReset = engine::StaticReset::Register([] {
    VeskEditorProgressBar::Total = 10;
    VeskEditorProgressBar::Index = 0;
    VeskEditorProgressBar::Title.clear();
    VeskEditorProgressBar::Shown.clear();
});
} // namespace

void VeskEditorProgressBar::ShowLevelContainer(const UnitData& record) {
    (void)kReset;
    Show(fmt::format(UNIT_PROGRESS_FORMAT, record.uid));
}
