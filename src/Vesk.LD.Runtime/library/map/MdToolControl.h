#pragma once
// The map designer's controller: it owns one level folder's map while it is open on the board, keeps
// the node list and the node objects in step, answers the map designer's events and its dialogs,
// saves the map, and hands one level of the map to the level editor and takes it back (holding).
// Every disk action on a node's level finds the level by the node's own path; a node whose level is
// gone, or lies below another folder than the opened one, is reported and left alone. While the
// launcher's loading flag is set no action runs.

#include "Vesk.LD.Runtime/editor/LdCameraManager.h"
#include "Vesk.LD.Runtime/library/map/MapData.h"
#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "engine/events/EventListener.h"
#include "engine/math/Vector3.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class DrawTextObject;
struct LevelData;
class LdUiManager;
class LevelCreator;
class LevelTestUnitSettings;
class MapRenderer;
class MdBoard;
class MdToolUpdateLoop;
class MdUnit;

class MdToolControl : public engine::EventListener {
public:
    static constexpr const char* LOAD_UNITS = "Load {0}/{1} units...";
    static constexpr const char* LOAD_UNITS_END = "Load {0} units done!";
    static constexpr const char* SNAPSHOT_FORMAT = "Snapshot {0} {1}";
    static constexpr const char* MD_SAVE_MAP = "Md Save Map";
    static constexpr const char* MD_DELETE_UNIT = "Md Delete Unit";
    static constexpr const char* MD_REORDER_LEVEL = "Md Reorder Level";
    static constexpr const char* MD_EDIT_NOTE = "Md Edit Note";
    static constexpr const char* MD_EDIT_SCENE = "Md Edit Scene";
    static constexpr const char* MD_LEVEL_RENAME = "Md Level Rename";
    static constexpr engine::Vector3 COPY_OFFSET{5.0f, -4.0f, 0.0f};

    // ---- Set in the scene
    engine::Ref<LevelCreator> creator;
    engine::Ref<LdUiManager> uiManager;
    engine::Ref<MapRenderer> mapRenderer;
    engine::Ref<MdToolUpdateLoop> mdToolUpdateLoop;
    engine::Ref<LdCameraManager> ldCameraManager;
    engine::Ref<engine::Transform> cameraAgent;
    engine::Ref<MdBoard> board;
    engine::Ref<engine::Transform> mdSpawnNode;
    std::shared_ptr<LevelTestUnitSettings> levelTestUnitSettings;
    std::vector<engine::Ref<engine::GameObject>> disableOnEditBegin;

    // ---- State of the open map
    bool InHoldingState = false;
    bool AutoPlayNextLevel = false;
    MdLevelDataList mdLevelDatas;
    std::vector<engine::Ref<MdUnit>> mdUnits;
    std::shared_ptr<MapData> loadedMapData;
    engine::Ref<MdUnit> operatingUnit;
    std::shared_ptr<MdLevelData> currentLevelData;
    engine::Vector3 lastMenuPos;
    LdCameraParameter camParams;

    bool IsOpen() const { return open_; }
    // Puts the view on the map's nodes.
    void FrameNodes();

    engine::Task<void> OpenMapAsync(std::string folderName);
    engine::Task<void> ExitMapEditAsync();
    engine::Task<void> SaveMapAsync();
    void PreEnterLevel();
    void PostExitLevel();

    void RecordLastMenuPos();
    void EditMapKey();
    void ClearDirtyLevelList();
    void UpdateLevelDisplayTitle(bool shouldPrintResult);
    // The node of the level takes its title into the map's list of changed levels.
    void MarkLevelDirty(const std::string& levelName, int32_t levelUid);
    // After the editor is left: the node of the level reloads its picture, or a level made from the
    // map gets its node where the board menu was opened.
    void UpdateLevelUnit(const std::string& levelName, int32_t levelUid);
    void UpdateAllUnitsCollider();

    void ShowLoading(int total);
    engine::Task<void> ProgressLoading(float amount);
    void DoneLoading();

    // The node object of a node, or none.
    MdUnit* UnitOf(const MdLevelData& node) const;
    // "map node ..." lines for every node, in list order.
    void TraceNodes() const;
    // "select I J ...": the places in the node list of the nodes drawn as selected, while a map is open.
    std::optional<std::string> SelectionText() const;
    // "map link I J on|off" by the nodes' places in the list.
    void TraceLink(const MdLevelData& from, const MdLevelData& to, bool on) const;

    // ---- Handlers
    void OnTryExitEdit();
    void OnMdAskSaveMap();
    void OnMdAskReorderLevel();
    void OnMdAskDeleteUnit();
    void OnConfirmDialogSubmit(std::string key);
    void OnConfirmDialogDeny(std::string key);
    void OnConfirmSaveMap();
    void OnCancelSaveMap();
    void OnSaveMap();
    void OnTextInputSubmit(std::string key, std::optional<std::string> oldText, std::string newText);
    void OnCreateBlankUnit();
    void OnCreateNoteUnit();
    void EditNote(MdUnit* unit);
    void EditScene(MdUnit* unit);
    void OnEditNoteType(MdUnit* unit);
    void OnSetUnitNodeType(MdUnit* unit, MdNodeType type);
    void OnSetUnitExtraType(MdUnit* unit, MdExtraType extra);
    void RenameUnit(MdUnit* unit);
    void OnRenameUnitSubmit(std::string newName);
    void OnDeleteLines(MdUnit* unit);
    void OnDeleteUnit(MdUnit* unit);
    void OnEditMapKeySubmit(std::string text);
    void OnFlatX(MdUnit* unit);
    void OnFlatY(MdUnit* unit);
    void OnSnapToGrid(MdUnit* unit);
    void OnReorderLevel();
    void OnGenerateTestTable();

    // ---- Level actions
    void OnPlayLevel(MdUnit* unit);
    void ExitPlayLevel(bool toBranch);
    void OnPlayNextLevel(bool playBranch);
    void OnExitPlayLevel();
    void OnEditLevel(MdUnit* unit);
    void OnCreateLevel();
    void OnSnapshotLevel(MdUnit* unit);
    void OnSnapshotAllLevels();
    // The new level's name, or none.
    std::optional<std::string> CopyUnit(MdUnit* unit);
    void OnMergeLevels(MdUnit* unit);
    void OnAssignSpecialTag(MdUnit* unit, std::string tag);
    // The next node to play after `node`: the first live link of the type, else through the first
    // blank link.
    static std::shared_ptr<MdLevelData> GetNextLevelData(const MdLevelData& node, MdNodeType type);
    // "NAME (KEY_TITLE)".
    std::string PlayTitle(const MdLevelData& node) const;

    // The first level of each uid as it is; every later one of a uid already seen gets a fresh uid and
    // its level file is rewritten. Answers the levels in order, the repaired ones last.
    static std::vector<std::shared_ptr<LevelData>>
    ProcessLevelDatas(std::vector<std::shared_ptr<LevelData>> levels);
    // Drops every link to and from the node.
    void ClearConnectedLevel(MdLevelData& node);
    // The node's level folder as a full path when it is the level of that name in the opened folder;
    // otherwise none, with a notice naming the level.
    std::optional<std::string> ResolveLevelFolder(const MdLevelData& node) const;

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    engine::Task<void> CreateMapAsync(std::string folderName);
    engine::Task<void> LoadMapAsync(std::string folderName);
    engine::Task<void> SaveAndExit();
    engine::Task<void> PlayFlow(std::shared_ptr<MdLevelData> node, bool next);
    engine::Task<void> ExitPlayFlow();
    engine::Task<void> EditFlow(std::shared_ptr<LevelData> level);
    engine::Task<void> SnapshotFlow(std::shared_ptr<MdLevelData> node, bool alone);
    engine::Task<void> SnapshotAllFlow(std::vector<std::shared_ptr<MdLevelData>> nodes);
    engine::Task<void> RunTestTable(std::vector<std::shared_ptr<MdLevelData>> levels, std::string mapKey);
    MdUnit* MakeUnit(const std::shared_ptr<MdLevelData>& node);
    int32_t NewUid() const;
    bool Busy() const;
    bool DrawThumbnail() const;
    void ShowHidden(bool shown);
    void DeleteUnit(MdUnit* unit);
    void MarkChange();
    // Moves the level's folder to the name; answers the name it took, or none when nothing moved.
    std::optional<std::string> RenameLevelFolder(const MdLevelData& node, std::string newName);

    bool open_ = false;
    float totalLoading_ = 0;
    float currentLoading_ = 0;
    engine::Ref<DrawTextObject> loadingObj_;
    engine::Ref<MdUnit> pendingDelete_;
    bool selectionWatch_ = false;
};
