#pragma once
// The file-system side of the level library: searches by extension with an optional sort, folder
// copy, move, clear and delete, name checks and cleaning, the export and import dialogs, and showing
// a path in the desktop's file browser. Every write lands in the data folder.

#include "engine/async/Task.h"
#include "engine/save/FolderTree.h"

#include <functional>
#include <string>
#include <vector>

struct LdDataHelper {
    LdDataHelper() = delete;

    enum class FileSort { None = 0, Name = 1, LastWriteTime = 2 };

    static constexpr const char* SLASH = "/";
    static constexpr const char* SPACE = " ";
    static constexpr const char* REGX_FORMAT = "[{0}]";
    static constexpr const char* OS_MAC = "Mac OS";
    static constexpr const char* OS_WIN = "Windows";

    static bool IsInMacOS();
    static bool IsInWinOS();

    // Every folder below `folder` (itself included) that directly holds a file whose extension is
    // exactly `extension`, once per such file. Only the top folder's entries are sorted.
    static void GetFolderPathsContainExtension(const std::string& folder, const std::string& extension,
                                               std::vector<std::string>& list, FileSort sort);
    // The same without looking inside a folder that holds such a file, and once per folder. The
    // folder heads of a library are found so without reading any of its thousands of level folders;
    // a folder kept inside another folder is not found. A folder holding a file named `usualName`
    // (which must have the extension) is taken without reading its names.
    static void GetOuterFolderPathsContainExtension(const std::string& folder, const std::string& extension,
                                                    std::vector<std::string>& list,
                                                    const std::string& usualName = {});
    // The same as the first, listing the files themselves.
    static void GetFilePathsContainExtension(const std::string& folder, const std::string& extension,
                                             std::vector<std::string>& list, FileSort sort);
    // LastWriteTime: oldest first, stable; the others keep the listing order.
    static void SortFileEntries(std::vector<engine::save::FolderEntry>& entries, FileSort sort);

    // The copies below answer the new folder's path, or the empty text when refused or failed (with
    // one logged error).
    static std::string DuplicateFolder(const std::string& folderPath, const std::string& newName);
    static std::string RenameAndCopyFolderTo(const std::string& sourcePath, const std::string& newName,
                                             const std::string& targetFolder);
    static std::string CopyFolderTo(const std::string& folderPath, const std::string& targetFolder);
    // Nothing when the target is the folder's own path.
    static bool MoveFolderTo(const std::string& folderPath, const std::string& targetFolder);
    // Gives the folder a new name beside itself in one move, so that a failure leaves it as it was.
    static bool RenameFolder(const std::string& folderPath, const std::string& newName);
    // `name`, or its copy variant ("Cave CP01", ...) while `targetFolder` already holds that name.
    static std::string FreeFolderName(const std::string& targetFolder, const std::string& name);
    static bool DeleteFolder(const std::string& path);
    static bool ClearFolder(const std::string& path);

    // Drops one trailing blank, then the characters no file name may hold here: slashes, backslashes,
    // NUL and control characters.
    static std::string GetValidFileName(const std::string& text);
    // One safe path component: not empty, ".", or ".."; no slash, backslash, NUL, control character
    // or bidirectional control (U+202A to U+202E, U+2066 to U+2069). `why` gets the reason of a refusal.
    static bool IsSafeName(const std::string& name, std::string* why = nullptr);
    // `IsSafeName`, logging one error naming the operation `what` when the name is refused.
    static bool CheckName(const char* what, const std::string& name);
    // Safe components joined by single slashes.
    static bool IsSafeShortPath(const std::string& shortPath, std::string* why = nullptr);

    // Save dialog ("Save Level" / "Save"); on success copies the level folder `filePath` to the chosen
    // folder joined with `saveName`, which must lie in the data folder.
    static engine::Task<void> ExportFile(std::string saveName, std::string filePath);
    // Load dialog ("Load Level" / "Load", several folders); on success copies every folder holding a
    // ".zlv" file below the chosen ones into `destinationPath`. The callback runs in both cases.
    static engine::Task<void> ImportFile(std::string destinationPath, std::function<void()> callback);

    // Reveals the path in the desktop's file browser on macOS and Windows; elsewhere nothing.
    static void OpenInFileBrowser(const std::string& path);
};
