#pragma once
// The level browser's view setting of one folder: sort order and a tag filter with descriptions.
// Kept per folder in the editor's preference file.

#include "Vesk.LD.Runtime/model/LdEnums.h"
#include "engine/core/OrderedMap.h"
#include "engine/save/SaveValue.h"

#include <optional>
#include <string>
#include <vector>

using LevelTags = std::optional<std::vector<std::string>>;

struct FolderFilter {
    LevelTags tags;
    FolderFilterSortType sortType = FolderFilterSortType::ModifyDate;
    TagFilterType tagFilterType = TagFilterType::OR;
    std::optional<engine::OrderedMap<std::string, std::optional<std::string>>> tagsDescription;

    bool hasTags() const { return tags && !tags->empty(); }

    void AddTag(const std::string& tag);
    void RemoveTag(const std::string& tag);
    void ClearTags();
    bool ContainsTag(const std::string& tag) const;
    void ChangedTagsDescription(const std::string& tag, const std::string& text);
    // The descriptions of the filter's tags that have one, in tag order, joined with ", ".
    std::string GetTagsDescriptions() const;

    // `levelTags` as LevelData::GetTagsFromLevelName gives them: none for an untagged level.
    bool IsTagFilterPassed(const LevelTags& levelTags) const;
    bool ContainsAnyTags(const LevelTags& levelTags) const;
    bool AreTags(const LevelTags& levelTags) const;
    bool NotContainsAnyTags(const LevelTags& levelTags) const;
};

template <>
struct engine::save::SaveRecord<FolderFilter> {
    static constexpr std::string_view tag = "FolderFilter";
    static Json ToJson(const FolderFilter& filter);
    static FolderFilter FromJson(const Json& json);
};
