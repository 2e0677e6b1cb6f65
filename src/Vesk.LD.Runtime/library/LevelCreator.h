#pragma once
// The controller of the level editor's browse screen: it reads the level library when the editor
// scene starts, keeps the editor's preferences (the palette's Quick history among them) when the scene
// goes, and owns the transitions between the browse screen and the level editor: creating a level,
// editing one, playing one from its cell, and leaving the editor with or without saving. Each
// transition sets the game mode and the loading flag and runs behind the curtain; on every way out it
// leaves the loading flag cleared and the curtain hidden, and a leave whose save did not write the
// level stays in the editor. It also holds the level operations of the cell menu (share, delete,
// clone, rename), the tag drop, numbering, import, and the folder commands the console calls.

#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "engine/events/EventListener.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class LdToolControl;
class MdToolControl;
struct FlowScope;
struct LevelData;

class LevelCreator : public engine::EventListener {
public:
    // A level opened for editing as soon as the library is read (the program's `--edit`): its name in
    // the opened folder, and the folder (a short path below "Levels") that becomes the opened one.
    struct EditOnStart {
        std::string folder;
        std::string level;
    };
    static std::optional<EditOnStart> editOnStart;
    // The level of `--edit` ("NAME" in the stored opened folder, or "FOLDER/NAME" with FOLDER a short
    // path below "Levels"), checked as the editor would open it: a safe name, an existing folder and
    // a level file that reads. None with the reason when refused; nothing is written either way.
    static std::optional<EditOnStart> ResolveEditTarget(const std::string& argument, std::string& error);

    engine::Ref<LdToolControl> ldTool;
    std::string selectedLevelName;

    // ---- The map designer's flows. Each runs behind the curtain; a flow that fails leaves the
    // loading flag cleared and, while a level of the map is held, brings the map back in its mode.
    engine::Ref<MdToolControl> mdTool;
    // The opened folder's map.
    void OpenMapView();
    engine::Task<void> OnOpenMapView(std::string folderName);
    // The map designer has set the mode and the loading flag and shown the curtain already.
    engine::Task<void> OnPlayLevelFromMap(std::string levelName, std::optional<std::string> inputTitle);
    engine::Task<void> OnExitEditMap();

    void Start() override;
    void OnDestroy() override;

    static constexpr const char* PATTERN_1 = "^L\\d+ |^L\\d+[A-Z] ";
    static constexpr const char* LEVEL_PREFIX = "L{0:02} ";
    static constexpr const char* LOG_FORMAT = "{0} -> {1}";
    static constexpr const char* RENAME_REFUSED = "Rename refused: ";
    static constexpr const char* RENAME_FAILED = "Rename failed: ";

    engine::Task<void> OnCreateLevel();
    engine::Task<void> OnLoadLevel(std::string levelName);
    engine::Task<void> OnExitEditLevel(bool shouldSave);
    // Nothing for a level the opened folder lacks; else the level plays behind the curtain.
    engine::Task<void> OnPlayLevelFromCell(std::string levelName);

    // The level operations act on `selectedLevelName` and do nothing when it names no level.
    void OnLevelSelected(std::string levelName) { selectedLevelName = std::move(levelName); }
    void OnLevelShare();
    void OnLevelDelete();
    void OnLevelClone();
    void OnLevelRenameSubmit(std::string newLevelName);
    // A dropped tag is taken out of the name when the name holds it, else put in.
    void OnDropLevelCellToTag(std::string levelName, std::string tag);
    void OnRunLevelFolderFilter(int filterIndex, bool checkOnly);
    void OnClearFolderTags();
    void OnSetFolderTheme(std::string themeKey, std::optional<std::string> tag);

    void OpenPersistantPath();
    // Picks level folders in the file panel and copies them into the opened folder under free names.
    void ImportFromFolder();
    // Moves the levels waiting in the import folder into the opened folder; a level that could not be
    // copied stays there, with one error naming it. The number of levels imported.
    static int ImportSearch();

    // Renames the level folder `orgLevelName` of the opened folder. `newLevelName` gets the final name:
    // cleaned and made unique, or the old name when nothing changed (same name, refused, failed).
    static bool RenameLevel(const std::string& orgLevelName, std::string& newLevelName);
    // The same for a level of any folder below the library (its full path): the name is made unique
    // within that folder.
    static bool RenameLevelIn(const std::string& folderPath, const std::string& orgLevelName,
                              std::string& newLevelName);
    // The name with the numbering prefix of `index` (index 0 → "L01 "), after renaming to it.
    static std::string RenameLevelByIndex(const std::string& orgLevelName, int index);
    static std::string NumberedName(const std::string& levelName, int index);
    // The name after dropping `tag` on it: the tag removed where held, else added (in front with
    // `inFront`).
    static std::string TagDropName(const std::string& levelName, const std::string& tag, bool inFront);
    void ReorderCurrentFolder();
    void FixLevelNaming();
    void AnalyzeFolder();
    void Print();

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    engine::Task<void> StartUp();
    // A map flow that fails brings the map back: out of holding, in the map's mode.
    void ReturnToMap(FlowScope& scope);
    // Opens the level, or a new one without a level; `what` names it in the one error of a failure.
    engine::Task<void> OpenFlow(std::shared_ptr<LevelData> level, std::string what);
    engine::Task<void> LoadAndPlay(std::shared_ptr<LevelData> level, std::optional<std::string> title);
    // The editor's preferences, once: at the program's last write or when the scene goes.
    void SavePreferences();
    int lastWriter_ = 0;
    bool saved_ = false;
    bool importOpen_ = false;
    int64_t importClosedFrame_ = -2;
};
