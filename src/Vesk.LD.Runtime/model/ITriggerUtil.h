#pragma once
// Links between trigger-source and trigger-target units, as the editor's reference drags, the edit
// menu and the level loader make them.

#include "Vesk.LD.Runtime/model/UnitData.h"

class ITriggerSourceUnit;
class ITriggerTargetUnit;
class LayerGridManager;

struct ITriggerUtil {
    ITriggerUtil() = delete;

    static bool HaveSource(ITriggerTargetUnit& target);
    static void AddTarget(ITriggerSourceUnit& source, ITriggerTargetUnit& target);
    static void RemoveTarget(ITriggerSourceUnit& source, ITriggerTargetUnit& target);
    static void RemoveTarget(ITriggerSourceUnit& source, int targetIndex);
    static void SetNewTarget(ITriggerSourceUnit& source, ITriggerTargetUnit& target, int index);
    // -1 when the source has no list or the target is not on it.
    static int GetTargetIndex(ITriggerSourceUnit& source, ITriggerTargetUnit& target);
    static bool ContainTarget(ITriggerSourceUnit& source, ITriggerTargetUnit& target);
    static bool IsTargetFull(ITriggerSourceUnit& source);
    // Relinks a loaded source from the record's target uids. The old targets are unlinked on both
    // sides first, so none of them keeps a stale source; unknown uids are dropped.
    static void UpdateTargetData(ITriggerSourceUnit& source, const UnitData& record,
                                 const LayerGridManager& grid);
};
