#pragma once
// The play trace's boss lines: "F boss NAME phase N" when a boss's phase changes, "F boss NAME hit
// FACE" when a damage sequence starts on a face, "F boss NAME ending" when its ending starts. NAME is
// the boss's lower-case short name ("jellyfish", "cube", "stove"); nothing is written while no trace
// is open.

#include <string_view>

class BossTrace {
public:
    BossTrace() = delete;

    static void Phase(std::string_view boss, int phase);
    static void Hit(std::string_view boss, std::string_view face);
    static void Ending(std::string_view boss);

    static constexpr const char* kKind = "boss";
};
