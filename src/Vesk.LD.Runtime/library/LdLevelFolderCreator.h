#pragma once
// The level designers' batch tools over the library's folders: collecting levels from source folders
// into one folder by the unit types they use, driven by a folder filter text or by the inspector's
// fields, and setting the tile theme of every level below a folder. Levels below the target are
// visited at any depth and written back where they lie.

#include "Vesk.LD.Runtime/model/UnitType.h"
#include "engine/core/Component.h"

#include <optional>
#include <string>
#include <vector>

class LdToolControl;

class LdLevelFolderCreator : public engine::Behaviour {
public:
    static constexpr const char* SLASH = "/";
    enum class FilterOperation { None = 0, ContainsAll = 1, ContainsAny = 2 };
    // More source lines than this in one filter are left out, with one error.
    static constexpr std::size_t kMaxSourceLines = 4096;

    engine::Ref<LdToolControl> tool;
    std::string sourceFoldersRaw;
    std::string unitTypesInclude;
    std::string unitTypesExclude;
    int operation = 0;
    std::string targetFolder;

    // One filter of a filter text.
    struct Filter {
        std::string sourceFoldersRaw;
        std::string unitTypesInclude;
        std::string unitTypesExclude;
        int operation = 0;
    };
    // The filters of a filter text, in order. An "@Operations:" without an integer on the next line
    // ends the text there, with one error naming `label` and the line; the filters before it stand.
    static std::vector<Filter> ParseFolderFilterText(const std::string& rawString, const std::string& label);
    // Runs every filter of the text that has source lines; the reports, in order.
    static std::vector<std::string> StaticCollectRaw(const std::string& rawString,
                                                     const std::string& targetFolder, bool checkOnly,
                                                     const std::string& label = "folder filter");
    // Collects into `targetFolder` (a short path) the levels of the source folders that the types
    // accept, and answers the report, which is also logged. A copy whose name the target already
    // holds takes the next free copy name, shown in the report.
    static std::string StaticCollect(const std::string& sourceFoldersRaw, const std::string& unitTypesInclude,
                                     const std::string& unitTypesExclude, int operation,
                                     const std::string& targetFolder, bool checkOnly);
    // The member names of the text's lines, trimmed; other lines are left out.
    static std::vector<UnitType> GetUnitFilterList(const std::string& typeRawString);
    void Collect();

    // Every level below the target (a short path) whose folder name holds `filterTag` (every level
    // when empty) gets the theme; the number written.
    // Every level below the target (a short path) loses the tags in its name, renamed within its own
    // folder; inner double blanks stay. The number renamed.
    static int ClearTags(const std::string& targetFolder);
    // The name without its tags, trimmed at both ends.
    static std::string NameWithoutTags(const std::string& levelName);
    static int SetFolderTheme(const std::string& targetFolder, const std::string& themeKey,
                              const std::string& filterTag = {});
};
