/*
 * Writes link and parent changes to the play trace as text lines, with uid 0 shown as "none".
 */
#include "Vesk.LD.Runtime/model/LinkTrace.h"

#include "engine/core/PlayTrace.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

namespace {

std::string UidOrNone(int32_t uid) {
    return uid == 0 ? std::string("none") : std::to_string(uid);
}

} // namespace

void LinkTrace::Targets(int32_t sourceUid, const std::vector<int32_t>& before,
                        const std::vector<int32_t>& after) {
    if (!engine::PlayTrace::IsOpen())
        return;
    const size_t slots = std::max(before.size(), after.size());
    // Walks the longer of the two lists, counting a missing slot as 0. For source 12, going from
    // {5, 7, 9} to {5, 9} writes "link 12 1 9" and "link 12 2 none"; slot 0 is unchanged and stays
    // silent.
    for (size_t i = 0; i < slots; ++i) {
        const int32_t was = i < before.size() ? before[i] : 0;
        const int32_t now = i < after.size() ? after[i] : 0;
        if (was != now)
            engine::PlayTrace::Write("editor", fmt::format("link {} {} {}", sourceUid, i, UidOrNone(now)));
    }
}

void LinkTrace::Parent(int32_t unitUid, int32_t parentUid) {
    if (engine::PlayTrace::IsOpen())
        engine::PlayTrace::Write("editor", fmt::format("parent {} {}", unitUid, UidOrNone(parentUid)));
}
