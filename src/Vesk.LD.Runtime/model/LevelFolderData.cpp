/*
 * Edits the list of level names in a folder head and converts the head to and from JSON. The
 * reading side goes through LevelDataReader, so a member of the wrong type throws while unknown
 * ones are passed over. The member names in ToJson and FromJson must stay the same, or a saved
 * value would be skipped on loading.
 */
#include "Vesk.LD.Runtime/model/LevelFolderData.h"

#include "Vesk.LD.Runtime/model/LevelDataReader.h"
#include "engine/core/Log.h"

#include <algorithm>

// Erases the first match only, so a second equal name stays; an absent name changes nothing.
void LevelFolderData::RemoveLevelName(const std::string& name) {
    auto it = std::find(levelNameList.begin(), levelNameList.end(), name);
    if (it != levelNameList.end())
        levelNameList.erase(it);
}

void LevelFolderData::RenameLevelName(const std::string& oldName, const std::string& newName) {
    auto it = std::find(levelNameList.begin(), levelNameList.end(), oldName);
    if (it != levelNameList.end())
        *it = newName;
}

void LevelFolderData::Print() const {
    if (levelNameList.empty()) {
        engine::Log::Info("LevelFolderData.levelDataList is 0");
        return;
    }
    for (const std::string& name : levelNameList)
        engine::Log::Info("{}", name);
}

using engine::save::Json;

Json engine::save::SaveRecord<LevelFolderData>::ToJson(const LevelFolderData& head) {
    Json out = Json::object();
    out["isCart"] = head.isCart;
    out["cartName"] = head.cartName;
    out["author"] = head.author;
    out["note"] = head.note;
    out["levelNameList"] = head.levelNameList;
    return out;
}

// Starts from a default head, so a missing member keeps its default. The title and the level names
// are held to the name length limit; author and note are not.
LevelFolderData engine::save::SaveRecord<LevelFolderData>::FromJson(const Json& json) {
    const LevelDataReader reader(json, "LevelFolderData");
    LevelFolderData head;
    reader.Walk([&](const std::string& name, const Json& value) {
        if (name == "isCart") {
            if (!value.is_boolean())
                reader.WrongType(name, "a bool", value);
            head.isCart = value.get<bool>();
        } else if (name == "cartName") {
            head.cartName = reader.NameText(name, value);
        } else if (name == "author") {
            head.author = reader.String(name, value);
        } else if (name == "note") {
            head.note = reader.String(name, value);
        } else if (name == "levelNameList") {
            head.levelNameList.clear();
            // A bad item is reported under the name of the list, without its position.
            for (const Json& item : reader.Array(name, value))
                head.levelNameList.push_back(reader.NameText(name, item));
        }
    });
    return head;
}
