#pragma once
// The progress record of building stored levels into scenes: a count, a position and a title, and a
// text for a progress display. The running program has no such display; the last text is kept.

#include "Vesk.LD.Runtime/model/UnitData.h"

#include <fmt/format.h>

#include <cstdint>
#include <string>

struct VeskEditorProgressBar {
    VeskEditorProgressBar() = delete;

    static constexpr const char* LEVEL_CONTAINER = "Container Loading";
    static constexpr const char* UNIT_PROGRESS_FORMAT = "Loading Unit: {0}";
    static constexpr const char* LEVEL_PROGRESS_FORMAT = "Loading Level: {0}";

    static int32_t Total;
    // Only grows; the container resets the display through Clear.
    static int32_t Index;
    static std::string Title;
    // What a progress display would show now; empty after Clear.
    static std::string Shown;

    static void Proceed() { ++Index; }
    static void ShowLevelContainer(const UnitData& record);
    // Any record of a level map that has a display title; nothing else of it is read.
    template <class LevelRecord>
    static void ShowMapContainer(const LevelRecord& record) {
        Show(fmt::format(LEVEL_PROGRESS_FORMAT, record.dspTitle));
    }
    static void Show(const std::string& text) { Shown = text; }
    static void Clear() { Shown.clear(); }
};
