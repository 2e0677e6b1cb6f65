#pragma once
// The map designer's data: which folder map holds a level, for the dialog keys of a level played
// from the editor.

#include <cstdint>
#include <string>

class MdDataManager {
public:
    MdDataManager() = delete;

    // "{0}_{1}" of the folder map's key and the level's title; empty when the folder has no map or
    // the map lacks the level. No folder keeps a map yet, so the prefix is empty.
    static std::string GetLevelDialogPrefix(const std::string& folderPath, int32_t levelUid);
};
