#pragma once
// The trace lines of link changes, written wherever a link changes (the edit menu's nodes, the
// history's undo and redo): "editor link SOURCE SLOT TARGET|none" for each slot of a source's list
// whose target changed (a removal closes the gap, so the slots after it change too), and
// "editor parent UNIT PARENT|none". Nothing is read or written while no trace is open.

#include <cstdint>
#include <vector>

struct LinkTrace {
    LinkTrace() = delete;

    // `before` and `after` are the source's target uids in slot order (0 for a target gone).
    static void Targets(int32_t sourceUid, const std::vector<int32_t>& before,
                        const std::vector<int32_t>& after);
    static void Parent(int32_t unitUid, int32_t parentUid);
};
