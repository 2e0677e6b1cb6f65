#pragma once
// A keyed question's texts: the key its answers carry, whether it asks for a line of text, and the
// texts of its title and buttons (the menus' questions hold localisation terms there, the editor's
// shipped styles plain English). An empty `cancelText` makes a one-button notice; an empty
// `mainTitle` hides the title line.
//
// The editor's styles ship as one JSON file each in "settings/DialogStyle/" below the content folder.
// A file that is not a JSON object, has no text `key` or holds a member of the wrong type is left out
// with one warning naming it; of two files with one key the later in name order is kept, and
// `--check-content` refuses such a pair.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct LdDialogStyleFile;

struct LdDialogStyle {
    static constexpr const char* kFolder = "settings/DialogStyle";

    std::string key;
    bool haveInput = false;
    std::string mainTitle;
    std::string submitText;
    std::string cancelText;
    std::string blankText;
    std::string defaultMainText;

    // One file's style; none with one warning naming `label`.
    static std::optional<LdDialogStyle> Parse(std::string_view text, const std::string& label);

    // The readable styles of the folder's ".json" files, in name order (a missing folder has none).
    static std::vector<LdDialogStyleFile> ReadFolder(const std::filesystem::path& folder);
    // Key → style over the folder; the later of two files with one key wins.
    static std::map<std::string, LdDialogStyle> LoadRegistry(const std::filesystem::path& folder);
    // The shipped folder below the content folder.
    static std::filesystem::path ShippedFolder();
};

// One readable style file of a folder, by its file name.
struct LdDialogStyleFile {
    std::string name;
    LdDialogStyle style;
};
