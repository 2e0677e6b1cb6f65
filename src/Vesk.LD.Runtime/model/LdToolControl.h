#pragma once
// The level editor's controller that every level scene carries; the level model reaches the scene's
// grid manager, world grid, tile themes, edit flow, level loader and decorator through it. In the
// editor scene it owns the editing session of one level: it opens and creates levels on the layer
// grids, saves them with a thumbnail, takes snapshots, switches into a play-test and back, and tears
// the session down. The editor's pieces it drives are held by reference only, so the model never
// includes the editor's headers.
//
// One transition at a time: a save, a snapshot or a play start refuses to begin while another of the
// three is suspended, and a play start also needs the edit state. Every transition puts back what
// its earlier steps changed (grid and cursor shown, camera restored, the loading flag cleared, the
// tool loop running) on every way out, and a save that did not write the level file leaves the
// history unsaved and says so.

#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "engine/events/EventListener.h"

#include "Vesk.LD.Runtime/model/UnitType.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Texture2D;
} // namespace engine

class LayerGridManager;
class WorldGrid;
class LdCursor;
class LdDataControl;
class LdEditCommandManager;
class LdDecorator;
class LdEditFlowControl;
class LdLevelAnalyzer;
class TileThemeControl;
class Unit;
class LdCameraManager;
class LdUiManager;
class LdToolUpdateLoop;
class LdInfoPanel;
class LdInputManager;
class LevelCreator;
struct LevelData;

class LdToolControl : public engine::EventListener {
public:
    // The editor outlines its camera when a play test starts only while this holds; the settings
    // set it from their "Outline" option.
    static bool OutlineEnable;
    // The key of the confirm dialog that asks whether to save before leaving a level.
    static constexpr const char* SAVE_CONFIRM_DIALOG = "Ld Level Save";
    static constexpr int kThumbnailWidth = 576;
    static constexpr int kThumbnailHeight = 324;
    static constexpr int kSnapshotWidth = 1920;
    static constexpr int kSnapshotHeight = 1080;
    static constexpr float kFrameAspect = 1.7777778f;
    static constexpr float kFrameMargin = 10.0f;

    engine::Ref<LayerGridManager> layerManager;
    engine::Ref<WorldGrid> worldGrid;
    engine::Ref<TileThemeControl> tileThemeControl;
    // May be none.
    engine::Ref<LdEditFlowControl> editFlowControl;
    engine::Ref<LdDataControl> dataControl;
    engine::Ref<LdDecorator> decorator;
    // The undo record; none outside the editor's screens.
    engine::Ref<LdEditCommandManager> commander;
    // The unit-type panel and the rooms' ratio check of the quick actions; may be none.
    engine::Ref<LdLevelAnalyzer> levelAnalyzer;
    // The analyser's canvas: its active flag is the analyser's on/off state; may be none.
    engine::Ref<engine::GameObject> extraCanvas;
    // Set by the authoring loader while it builds a level scene: units are made in UeLoadLevel then.
    bool authoringLoad = false;

    // The editor scene's pieces; each may be none (the level scenes of the game have none of them).
    engine::Ref<LdCameraManager> ldCameraManager;
    engine::Ref<LdUiManager> uiManager;
    engine::Ref<LdToolUpdateLoop> updateLoop;
    engine::Ref<LdInfoPanel> ldInfoPanel;
    engine::Ref<LdInputManager> input;
    engine::Ref<LevelCreator> creator;
    engine::Ref<LdCursor> cursor;
    // The move tool's alignment guides; may be none.
    engine::Ref<engine::GameObject> alignLines;
    // Shown while editing, hidden during a play-test; may be none.
    engine::Ref<engine::GameObject> unitMask;
    // Deactivated when a play-test starts and never brought back by the session.
    std::vector<engine::Ref<engine::GameObject>> disableOnPlayOnce;
    // Deactivated while a play-test runs.
    std::vector<engine::Ref<engine::GameObject>> disableOnPlay;
    // Active only while a play-test runs.
    std::vector<engine::Ref<engine::GameObject>> enableOnPlay;
    // The game's input, which the model cannot include: the horizontal movement flip of a mirrored
    // play-test, and the quick-commit key of the browse screen. Set by the scene; either may be empty.
    std::function<void(bool)> setMovementXFlipped;
    std::function<bool()> quickCommitDown;

    // ---- Session state
    // The level being edited; none outside a session.
    std::shared_ptr<LevelData> LoadedLevelData;
    // The title shown for the level during play: the caller's title or the level's name.
    std::string ShowTitleName;
    // True once the level file was written during this session (false at load); the library reads it.
    bool IsLevelDirty = false;
    // The editor scene's session, which has a tool loop or a history; the level scenes of the game
    // carry the class for their model only, and its event handlers leave them alone.
    bool inEditorScene() const;
    // A save, snapshot or play start is suspended.
    bool inTransition() const { return transition_; }
    // The last save wrote the level file.
    bool lastSaveSucceeded() const { return lastSaveSucceeded_; }

    // ---- Session operations, in the order of a session
    // "Loading data", the load, the tile flush, 0.1 s, the post-load steps, "Load: " + title, 0.1 s.
    // An empty or missing title shows the level's name.
    engine::Task<void> LoadLevelAsync(std::shared_ptr<LevelData> level, std::optional<std::string> title);
    // A new level with its defaults: the load, the tile flush, the post-load steps (no wait before
    // them), "Create: " + name, 0.1 s.
    engine::Task<void> CreateLevelAsync();
    // The record, theme, version and units of the level; the history stays as it is.
    engine::Task<void> LoadLevelData(std::shared_ptr<LevelData> level);
    // Tool loop on, tiles into edit mode, mask shown, the level framed, the screen into edit mode,
    // the flow hook, the analyser, the safe frames' visibility.
    void PostLoadLevelProcess();
    // Writes the level, its thumbnail and the folder head; marks the history saved only when the
    // level file was written. Refused (returns at once) while another transition runs.
    engine::Task<void> OnSaveLevel();
    // A 1920 x 1080 picture into the reading folder's "Snapshot" folder; no level data is written
    // and the history is left alone.
    engine::Task<void> TakeSnapshot(std::string snapshotName);
    // The play-test behind the curtain; only in the edit state and when no transition runs.
    engine::Task<void> OnPlayLevel(int playMode);
    // Mode 1 is mirrored, every other mode normal.
    engine::Task<void> PlayLevel(int playMode);
    // Back to editing, when a play-test runs.
    void OnExitPlayLevel();
    void ExitPlayModeProcess();
    // The save prompt when the history has unsaved edits, else leaving without saving.
    void TryExitEditLevel();
    void OnConfirmDialogSubmit(std::string key);
    void OnConfirmDialogDeny(std::string key);
    // Tears the session down: layers, tiles, overlays, history, tool loop, analyser, level record.
    engine::Task<void> ExitLevelEditor();

    // ---- Pause rules of the tool loop (edit state only)
    void OnTextInputDialogEnable(bool state);
    void OnToolViewExpand(bool state);

    // ---- Pictures and framing
    void CameraLookAtAllUnitsCenter();
    void MoveCameraForScreenshot();
    // The orthographic size that frames bounds of the given full width and height at 16:9.
    static float FrameSizeFor(float width, float height);
    // Renders the main camera once into a new opaque picture of that size; call after the end of a frame.
    std::shared_ptr<engine::Texture2D> SaveTexture2D(int width, int height);
    void SetUnitMask(bool shown);

    // ---- Developer
    // Browse state only: stages and commits the reading folder with a dated message.
    void CommitLevels();
    // The commit message of CommitLevels for the time given.
    static std::string CommitMessage(const std::string& shortPath, const std::string& localTime);

    // A new unit of the kind from its catalogue template, under its layer's root, in its edit state;
    // none while a level is being loaded for the game (but for an authoring load) or when the kind
    // has no template.
    Unit* Instantiate(UnitType type);
    // Every unit that is not a player unit into its play state (true) or back to its edit state,
    // then the flow hook for the players outside UeLoadLevel.
    void SetAllUnitsPlayMode(bool state);
    // Every unit of every layer into the mode of a level scene of the main game.
    void SetAllUnitsContainerMode();
    // Every unit of every layer marked changed.
    void MarkAllUnitsDirty();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    engine::Task<void> SaveOrSnapshot(std::optional<std::string> snapshotName);
    void ShowGridAndCursor(bool shown);
    bool transition_ = false;
    int consoleShownId_ = -1;
    int consoleHiddenId_ = -1;
    bool lastSaveSucceeded_ = false;
};
