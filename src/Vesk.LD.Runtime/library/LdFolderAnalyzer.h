#pragma once
// A report for the level designers of the unit kinds each level of the opened folder uses, leaving
// out the players and the kinds every level has (walls, platforms, camera bounds).

#include <string>

struct LdFolderAnalyzer {
    LdFolderAnalyzer() = delete;

    // The levels from the last listed to the first; the report is also logged.
    static std::string Analyze();
};
