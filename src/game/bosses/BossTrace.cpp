/*
 * Formats the boss lines of the play trace, testing for an open trace first so that no string is
 * built without one. Phase("cube", 2) gives "cube phase 2" under kKind.
 */
#include "game/bosses/BossTrace.h"

#include "engine/core/PlayTrace.h"

#include <fmt/format.h>

void BossTrace::Phase(std::string_view boss, int phase) {
    if (engine::PlayTrace::IsOpen())
        engine::PlayTrace::Write(kKind, fmt::format("{} phase {}", boss, phase));
}

void BossTrace::Hit(std::string_view boss, std::string_view face) {
    if (engine::PlayTrace::IsOpen())
        engine::PlayTrace::Write(kKind, fmt::format("{} hit {}", boss, face));
}

void BossTrace::Ending(std::string_view boss) {
    if (engine::PlayTrace::IsOpen())
        engine::PlayTrace::Write(kKind, fmt::format("{} ending", boss));
}
