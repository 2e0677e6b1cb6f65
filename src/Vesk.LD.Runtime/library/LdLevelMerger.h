#pragma once
// Copies the units of other levels into a level, beside its own units so that nothing overlaps, and
// saves the receiving level. The browse screen merges one level at a time through the merge dialog;
// the map designer merges a group of levels through `MergeLevels`. The merged levels' files are never
// written, and the receiver keeps its own players and level-data unit.

#include "engine/events/EventListener.h"
#include "engine/math/VectorInt.h"

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

struct LevelData;

class LdLevelMerger : public engine::EventListener {
public:
    static constexpr const char* MERGE_NOTICE = "Merge {0} into {1}";
    static constexpr const char* MERGE_LEVELS_NOTICE = "Merge {0} levels";
    static constexpr const char* NOT_FOUND_NOTICE = "Level not found: ";

    // The receiving level's name in the opened folder, kept while the merge dialog is open.
    std::string sourceLevelPath;

    void OnLevelMerge(std::string levelName);
    // `levelPath` as typed: a level folder below the levels root, or a full path inside the library.
    void OnLevelMergeSubmit(std::string levelPath);
    // Merges the named levels of the opened folder, in order, into the level `sourceLevelName` there
    // and saves it once. A missing level merges nothing and writes nothing; false then, or when the
    // save fails.
    static bool MergeLevels(const std::string& sourceLevelName, const std::vector<std::string>& levelNames);

    // Twice the extents of the level's unit box, as the offsets are worked out from.
    static float Width(const LevelData& level);
    static float Height(const LevelData& level);
    // Where a single merged level goes: below a wide receiver, else to its right.
    static engine::Vector2Int OffsetForOne(const LevelData& receiver);
    // Where the next of several goes, from the receiver as merged so far and the level to merge.
    static engine::Vector2Int OffsetForNext(const LevelData& receiver, const LevelData& merged);
    // Appends the mergeable records of `merged`, moved by `offset`. Every appended unit gets a fresh
    // uid the receiver does not hold, and its parent and references follow it; links to units that
    // were not carried over are dropped.
    static void Append(LevelData& receiver, const LevelData& merged, engine::Vector2Int offset);

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    static int32_t FreshUid(const std::unordered_set<int32_t>& taken);
};
