/*
 * Adds copies of one level's units to another level and saves the result. Both ways in, the
 * dialog's submit and MergeLevels, read the levels first, ask an offset function where the new
 * units go and leave the joining to Append. Append works on the receiver in memory only, so
 * nothing reaches the disk until the caller saves. In the dialog's case OnLevelMerge has to come
 * first, as it keeps the receiver's name for the submit.
 */
#include "Vesk.LD.Runtime/library/LdLevelMerger.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/editor/ui/LdDialogManager.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LdDataManager.h"
#include "Vesk.LD.Runtime/model/LevelData.h"
#include "Vesk.LD.Runtime/model/TextNotification.h"

#include <fmt/format.h>

#include <memory>
#include <unordered_map>

float LdLevelMerger::Width(const LevelData& level) {
    return level.GetAllUnitsBound().extents.x * 2.0f;
}

float LdLevelMerger::Height(const LevelData& level) {
    return level.GetAllUnitsBound().extents.y * 2.0f;
}

// A receiver 30 wide and 12 high gives {0, 22}, one 12 wide and 30 high gives {22, 0}. Equal sides
// go to the right, and fractions are cut off before the gap is added.
engine::Vector2Int LdLevelMerger::OffsetForOne(const LevelData& receiver) {
    const float w = Width(receiver);
    const float h = Height(receiver);
    if (w > h)
        return {0, static_cast<int>(h) + 10};
    return {static_cast<int>(w) + 10, 0};
}

// The merged level's shape picks the direction, and the receiver's size along it sets the
// distance. A level 40 wide and 16 high next to a receiver 50 high gives {0, 78}: 50, a gap of 20
// and half of 16.
engine::Vector2Int LdLevelMerger::OffsetForNext(const LevelData& receiver, const LevelData& merged) {
    const float w = Width(merged);
    const float h = Height(merged);
    if (w > h)
        return {0, static_cast<int>(Height(receiver)) + 20 + static_cast<int>(h) / 2};
    return {static_cast<int>(Width(receiver)) + 20 + static_cast<int>(w) / 2, 0};
}

int32_t LdLevelMerger::FreshUid(const std::unordered_set<int32_t>& taken) {
    // Zero means "no unit" to parents and links, so it is never handed out.
    int32_t uid = 0;
    do
        uid = GameUtil::GenerateUID();
    while (uid == 0 || taken.contains(uid));
    return uid;
}

void LdLevelMerger::Append(LevelData& receiver, const LevelData& merged, engine::Vector2Int offset) {
    // The moved records get containers of their own, so moving spline points leaves `merged` as it was.
    LevelData moved{LevelData::Unread{}};
    for (const UnitData& record : merged.unitDataList) {
        if (!UnitTypeExtensions::IsMergable(record.type))
            continue;
        UnitData copy;
        copy.Copy(record);
        // The old uid and parent are set here because the renaming below looks the links up by
        // their old values.
        copy.uid = record.uid;
        copy.parentUid = record.parentUid;
        moved.unitDataList.push_back(std::move(copy));
    }
    // The move is done on the copies while they are still apart, so the receiver's own units stay
    // where they are.
    moved.OffsetUnits(offset);

    std::unordered_set<int32_t> taken;
    for (const UnitData& record : receiver.unitDataList)
        taken.insert(record.uid);
    // Every record gets a uid of its own; a uid repeated within the merged level links to its first
    // record, as reading that file would have renumbered the later ones.
    std::unordered_map<int32_t, int32_t> renamed;
    std::vector<int32_t> fresh;
    fresh.reserve(moved.unitDataList.size());
    // All new uids are given out before any link is rewritten, since a parent or reference may
    // point to a record further down the list.
    for (const UnitData& record : moved.unitDataList) {
        const int32_t uid = FreshUid(taken);
        taken.insert(uid);
        fresh.push_back(uid);
        // try_emplace keeps the entry already there, which is how a repeated uid stays tied to its
        // first record.
        renamed.try_emplace(record.uid, uid);
    }
    for (std::size_t i = 0; i < moved.unitDataList.size(); ++i) {
        UnitData& record = moved.unitDataList[i];
        record.uid = fresh[i];
        if (record.parentUid != 0) {
            // If old uid 5 became 91, a record with parent 5 now has parent 91. A parent that was
            // left behind becomes 0, which makes the unit parentless.
            const auto parent = renamed.find(record.parentUid);
            record.parentUid = parent == renamed.end() ? 0 : parent->second;
        }
        if (record.refUIDs) {
            // A new list is built because the old one sits behind a shared pointer, and changing
            // it in place would reach its other holders.
            auto refs = std::make_shared<std::vector<int32_t>>();
            for (int32_t ref : *record.refUIDs)
                if (const auto target = renamed.find(ref); ref != 0 && target != renamed.end())
                    refs->push_back(target->second);
            record.refUIDs = std::move(refs);
        }
        receiver.unitDataList.push_back(std::move(record));
    }
}

void LdLevelMerger::OnLevelMerge(std::string levelName) {
    sourceLevelPath = std::move(levelName);
    LdDialogManager::Show(this, LdDialogManager::LEVEL_MERGE_DIALOG);
}

void LdLevelMerger::OnLevelMergeSubmit(std::string levelPath) {
    const auto merged = LdDataManager::GetLevelDataByPath(levelPath);
    if (!merged) {
        TextNotification::Show(NOT_FOUND_NOTICE + levelPath);
        return;
    }
    const auto receiver = LdDataManager::GetLevelData(sourceLevelPath);
    if (!receiver) {
        TextNotification::Show(NOT_FOUND_NOTICE + sourceLevelPath);
        return;
    }
    // The notice follows only a successful save; until then the merge exists in memory alone.
    Append(*receiver, *merged, OffsetForOne(*receiver));
    if (LdDataManager::SaveLevelData(*receiver))
        TextNotification::Show(fmt::format(MERGE_NOTICE, levelPath, receiver->name));
}

bool LdLevelMerger::MergeLevels(const std::string& sourceLevelName,
                                const std::vector<std::string>& levelNames) {
    const auto receiver = LdDataManager::GetLevelData(sourceLevelName);
    if (!receiver) {
        TextNotification::Show(NOT_FOUND_NOTICE + sourceLevelName);
        return false;
    }
    // Every level is read before anything is merged, so a missing one leaves the receiver unwritten.
    std::vector<std::shared_ptr<LevelData>> merged;
    merged.reserve(levelNames.size());
    for (const std::string& name : levelNames) {
        auto level = LdDataManager::GetLevelData(name);
        if (!level) {
            TextNotification::Show(NOT_FOUND_NOTICE + name);
            return false;
        }
        merged.push_back(std::move(level));
    }
    // The offset is worked out anew for each level from the receiver as it has grown, so a later
    // level is placed with the earlier ones counted in.
    for (const auto& level : merged)
        Append(*receiver, *level, OffsetForNext(*receiver, *level));
    if (!LdDataManager::SaveLevelData(*receiver))
        return false;
    // The receiver counts as well: three names give "Merge 4 levels".
    TextNotification::Show(fmt::format(MERGE_LEVELS_NOTICE, levelNames.size() + 1));
    return true;
}

const engine::ListenerTable& LdLevelMerger::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&LdLevelMerger::OnLevelMerge>("OnLevelMerge", {LDEvent::LevelMerge}, 0),
        engine::On<&LdLevelMerger::OnLevelMergeSubmit>("OnLevelMergeSubmit", {LDEvent::LevelMergeSubmit}, 0),
    };
    return table;
}
