/*
 * Edits a folder's tag list, tests a level's tags against it and converts the whole setting to and
 * from JSON. The list and the descriptions are separate optionals: an absent list differs from an
 * empty one in some tests, and the JSON keeps the two apart as null and an empty array.
 * IsTagFilterPassed picks one of three tests by tagFilterType, and these share ContainsTag for the
 * lookup.
 */
#include "Vesk.LD.Runtime/model/FolderFilter.h"

#include "Vesk.LD.Runtime/model/LevelDataReader.h"

#include <algorithm>

void FolderFilter::AddTag(const std::string& tag) {
    if (!tags)
        tags.emplace();
    if (!ContainsTag(tag))
        tags->push_back(tag);
}

// The tag's description stays in tagsDescription; GetTagsDescriptions walks the tag list, so the
// text is no longer shown but returns if the tag is added again.
void FolderFilter::RemoveTag(const std::string& tag) {
    if (!tags)
        return;
    auto it = std::find(tags->begin(), tags->end(), tag);
    if (it != tags->end())
        tags->erase(it);
}

// Leaves an empty list, not an absent one, and does not create a list where there was none.
void FolderFilter::ClearTags() {
    if (tags)
        tags->clear();
}

bool FolderFilter::ContainsTag(const std::string& tag) const {
    return tags && std::find(tags->begin(), tags->end(), tag) != tags->end();
}

void FolderFilter::ChangedTagsDescription(const std::string& tag, const std::string& text) {
    if (!tagsDescription)
        tagsDescription.emplace();
    tagsDescription->insert_or_assign(tag, text);
}

std::string FolderFilter::GetTagsDescriptions() const {
    if (!tagsDescription || !tags)
        return {};
    std::string out;
    bool first = true;
    for (const std::string& tag : *tags) {
        auto it = tagsDescription->find(tag);
        if (it == tagsDescription->end())
            continue;
        // A flag is used because out may still be empty after a null description: tags a (null)
        // and b ("x") give ", x".
        if (!first)
            out += ", ";
        out += it->second.value_or("");
        first = false;
    }
    return out;
}

bool FolderFilter::IsTagFilterPassed(const LevelTags& levelTags) const {
    switch (tagFilterType) {
    case TagFilterType::ARE:
        return AreTags(levelTags);
    case TagFilterType::OR:
        return ContainsAnyTags(levelTags);
    case TagFilterType::NOT:
        return NotContainsAnyTags(levelTags);
    case TagFilterType::NONE:
        return false;
    }
    // Reached for a number outside the enum, which FromJson's cast can store.
    return false;
}

bool FolderFilter::ContainsAnyTags(const LevelTags& levelTags) const {
    if (!levelTags || levelTags->empty() || !tags)
        return false;
    return std::any_of(levelTags->begin(), levelTags->end(),
                       [&](const std::string& tag) { return ContainsTag(tag); });
}

// Compares as sets by checking both directions, so order and repeats do not matter: level tags a,
// b, a match filter tags b, a. Two empty lists match, but an absent one on either side does not.
bool FolderFilter::AreTags(const LevelTags& levelTags) const {
    if (!levelTags || !tags)
        return false;
    const auto inLevel = [&](const std::string& tag) {
        return std::find(levelTags->begin(), levelTags->end(), tag) != levelTags->end();
    };
    return std::all_of(levelTags->begin(), levelTags->end(),
                       [&](const std::string& tag) { return ContainsTag(tag); }) &&
           std::all_of(tags->begin(), tags->end(), inLevel);
}

// Untagged levels pass before the filter's own list is looked at. For a tagged level, an absent
// filter list fails and an empty one passes.
bool FolderFilter::NotContainsAnyTags(const LevelTags& levelTags) const {
    if (!levelTags || levelTags->empty())
        return true;
    if (!tags)
        return false;
    return std::none_of(levelTags->begin(), levelTags->end(),
                        [&](const std::string& tag) { return ContainsTag(tag); });
}

using engine::save::Json;

Json engine::save::SaveRecord<FolderFilter>::ToJson(const FolderFilter& filter) {
    Json out = Json::object();
    out["tags"] = filter.tags ? Json(*filter.tags) : Json();
    out["sortType"] = static_cast<int32_t>(filter.sortType);
    out["tagFilterType"] = static_cast<int32_t>(filter.tagFilterType);
    if (filter.tagsDescription) {
        Json descriptions = Json::object();
        // A tag whose description is null is still written, so that FromJson restores the key with
        // no text.
        for (const auto& [tag, text] : *filter.tagsDescription)
            descriptions[tag] = text ? Json(*text) : Json();
        out["tagsDescription"] = std::move(descriptions);
    } else {
        out["tagsDescription"] = Json();
    }
    return out;
}

// Starts from a default filter and overwrites what the JSON names, so an absent member keeps its
// default and an unknown name is ignored.
FolderFilter engine::save::SaveRecord<FolderFilter>::FromJson(const Json& json) {
    const LevelDataReader reader(json, "FolderFilter");
    FolderFilter filter;
    reader.Walk([&](const std::string& name, const Json& value) {
        if (name == "tags") {
            if (value.is_null()) {
                filter.tags.reset();
                // Ends only this call of the lambda, not FromJson.
                return;
            }
            filter.tags.emplace();
            for (const Json& item : reader.Array(name, value))
                filter.tags->push_back(reader.String(name, item));
        } else if (name == "sortType") {
            filter.sortType = static_cast<FolderFilterSortType>(reader.Int(name, value));
        } else if (name == "tagFilterType") {
            filter.tagFilterType = static_cast<TagFilterType>(reader.Int(name, value));
        } else if (name == "tagsDescription") {
            if (value.is_null()) {
                filter.tagsDescription.reset();
                return;
            }
            filter.tagsDescription.emplace();
            for (const auto& [tag, text] : reader.Object(name, value).items()) {
                if (text.is_null())
                    filter.tagsDescription->insert_or_assign(tag, std::nullopt);
                else
                    filter.tagsDescription->insert_or_assign(tag, reader.String(name, text));
            }
        }
    });
    return filter;
}
