#pragma once
// The head of a library folder ("Folder Head.zfd"): whether it is a cartridge, its title, author,
// note and the level names kept with it.

#include "engine/save/SaveValue.h"

#include <string>
#include <vector>

struct LevelFolderData {
    bool isCart = false;
    std::string cartName;
    std::string author;
    std::string note;
    std::vector<std::string> levelNameList;

    void RemoveLevelName(const std::string& name);
    // In place, keeping the position; nothing when absent.
    void RenameLevelName(const std::string& oldName, const std::string& newName);
    const std::vector<std::string>& LevelNameList() const { return levelNameList; }
    void SetLevelNameList(std::vector<std::string> names) { levelNameList = std::move(names); }
    void Print() const;
};

// The five fields under their names; read tolerantly, as the level file.
template <>
struct engine::save::SaveRecord<LevelFolderData> {
    static constexpr std::string_view tag = "LevelFolderData";
    static Json ToJson(const LevelFolderData& head);
    static LevelFolderData FromJson(const Json& json);
};
