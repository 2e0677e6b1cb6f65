/*
 * Runs the level editor's session: a level is loaded or created, edited, saved with a rendered
 * picture, play-tested in place and finally cleared away. Events in the listener table start most
 * of this, and the steps pass to the update loop, cameras, layers, theme and edit flow, which are
 * reached through references that may be empty. GameLauncher::GameMode and the transition_ flag
 * decide which requests are accepted, so a save and the start of a play-test cannot overlap. The
 * longer steps are coroutines that suspend between stages, and scope objects put the editor back
 * when one of them fails or is cancelled. A load must come before a save, because a save without a
 * loaded level is refused.
 */
#include "Vesk.LD.Runtime/model/LdToolControl.h"

#include "Drumel.Common/CameraManager.h"
#include "Drumel.Common/GameLauncher.h"
#include "DrumelRunTime/GitUtil.h"
#include "DrumelRunTime/TimeUtil.h"
#include "Vesk.LD.Runtime/editor/LdCameraManager.h"
#include "Vesk.LD.Runtime/editor/LdCurtain.h"
#include "Vesk.LD.Runtime/editor/LdLevelAnalyzer.h"
#include "Vesk.LD.Runtime/editor/LdToolUpdateLoop.h"
#include "Vesk.LD.Runtime/editor/history/LdEditCommandManager.h"
#include "Vesk.LD.Runtime/editor/ui/LdUiManager.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/LdCursor.h"
#include "Vesk.LD.Runtime/model/LdDataControl.h"
#include "Vesk.LD.Runtime/model/LdDataManager.h"
#include "Vesk.LD.Runtime/model/LdDecorator.h"
#include "Vesk.LD.Runtime/model/LdEditFlowControl.h"
#include "Vesk.LD.Runtime/model/LevelData.h"
#include "Vesk.LD.Runtime/model/ShapeLine.h"
#include "Vesk.LD.Runtime/model/ShapeRect.h"
#include "Vesk.LD.Runtime/model/TextNotification.h"
#include "Vesk.LD.Runtime/model/TileThemeControl.h"
#include "Vesk.LD.Runtime/model/TileThemeManager.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "Vesk.LD.Runtime/model/WorldGrid.h"
#include "engine/async/Waits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/services/LogConsole.h"
#include "version/Version.h"

#include <fmt/format.h>

#include <cmath>

// Shared by every control and read when a play-test starts; it decides whether the camera outline
// is switched on for play.
bool LdToolControl::OutlineEnable = true;

namespace {

// Registered during static initialisation, so a static reset brings the flag back to its default
// instead of carrying over the last value.
const bool kReset = engine::StaticReset::Register([] { LdToolControl::OutlineEnable = true; });

// A copy first: a unit's hook may add or remove units.
std::vector<engine::Ref<Unit>> AllUnits(const LayerGridManager* layers) {
    // The entries are references, not raw pointers: a unit destroyed by an earlier unit's hook
    // resolves to null and is skipped by the callers. Units added during the pass are not visited.
    std::vector<engine::Ref<Unit>> units;
    if (layers)
        layers->ProcessAllUnits([&units](Unit& unit) { units.emplace_back(&unit); });
    return units;
}

// "editor open "NAME" UNITS": the level as the editor shows it, once it stands.
void TraceOpen(const LayerGridManager* layers, const std::string& shown) {
    // Leaves before the count, so a closed trace does not cost a walk over the units.
    if (!engine::PlayTrace::IsOpen())
        return;
    int units = 0;
    if (layers)
        layers->ProcessAllUnits([&units](Unit&) { ++units; });
    engine::PlayTrace::Write("editor", fmt::format("open {} {}", engine::PlayTrace::Quote(shown), units));
}

// Objects destroyed since the list was filled resolve to null and are passed over, so the lists
// need no cleaning.
void SetActiveAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active) {
    for (const auto& ref : objects)
        if (engine::GameObject* object = ref.Get())
            object->SetActive(active);
}

void SetActive(const engine::Ref<engine::GameObject>& ref, bool active) {
    if (engine::GameObject* object = ref.Get())
        object->SetActive(active);
}

} // namespace

// ---- The editor's pieces, reached only here

namespace {

// This and the helpers below do nothing when their piece is missing, so the flows can call them
// without a check in scenes that lack part of the editor.
void LoopEnter(LdToolControl& control) {
    if (LdToolUpdateLoop* loop = control.updateLoop.Get())
        loop->Enter();
}

void LoopExit(LdToolControl& control) {
    if (LdToolUpdateLoop* loop = control.updateLoop.Get())
        loop->Exit();
}

void LoopClearUp(LdToolControl& control) {
    if (LdToolUpdateLoop* loop = control.updateLoop.Get())
        loop->ClearUp();
}

void LoopPause(LdToolControl& control) {
    if (LdToolUpdateLoop* loop = control.updateLoop.Get())
        loop->Pause();
}

void LoopResume(LdToolControl& control) {
    if (LdToolUpdateLoop* loop = control.updateLoop.Get())
        loop->Resume();
}

// A missing loop counts as not running. The console's hidden handler then calls LoopResume, which
// does nothing without a loop.
bool LoopRunning(const LdToolControl& control) {
    const LdToolUpdateLoop* loop = control.updateLoop.Get();
    return loop && loop->isToolUpdating;
}

void CamResetOffset(LdToolControl& control) {
    if (LdCameraManager* camera = control.ldCameraManager.Get())
        camera->ResetLdCamOffset();
}

void CamSetOrthSize(LdToolControl& control, float size) {
    if (LdCameraManager* camera = control.ldCameraManager.Get())
        camera->SetLdCamOrthSize(size);
}

void CamSave(LdToolControl& control) {
    if (LdCameraManager* camera = control.ldCameraManager.Get())
        camera->SaveLastCamParmas();
}

void CamRestore(LdToolControl& control) {
    if (LdCameraManager* camera = control.ldCameraManager.Get())
        camera->RestoreLastCamParmas();
}

void CamMirror(LdToolControl& control, bool mirrored) {
    if (LdCameraManager* camera = control.ldCameraManager.Get())
        camera->SetMirror(mirrored);
}

void CamOutline(LdToolControl& control, bool on) {
    if (LdCameraManager* camera = control.ldCameraManager.Get())
        camera->SetOutlineEnable(on);
}

void UiEnterLevelEditMode(LdToolControl& control) {
    if (LdUiManager* screen = control.uiManager.Get())
        screen->EnterLevelEditMode();
}

} // namespace

// Either piece is enough to count as the editor. The event handlers test this first, so a control
// in a scene with neither ignores editor events.
bool LdToolControl::inEditorScene() const {
    return updateLoop.Get() != nullptr || commander.Get() != nullptr;
}

// ---- Open and create

engine::Task<void> LdToolControl::LoadLevelData(std::shared_ptr<LevelData> level) {
    // The dirty flag, current level, theme key and version are in place before LoadData runs. A
    // null level is accepted: it loads the empty theme key and leaves LoadedVersion at its former
    // value.
    IsLevelDirty = false;
    LoadedLevelData = level;
    TileThemeManager::LoadThemeKey(level && level->themeKey ? *level->themeKey : std::string());
    if (level)
        LevelData::LoadedVersion = level->versionNumber;
    if (LdDataControl* data = dataControl.Get()) {
        engine::Task<void> load = data->LoadData(level);
        co_await load;
    }
}

engine::Task<void> LdToolControl::LoadLevelAsync(std::shared_ptr<LevelData> level,
                                                 std::optional<std::string> title) {
    TextNotification::Show("Loading data");
    engine::Task<void> load = LoadLevelData(level);
    co_await load;
    // Waits for the theme's update to finish before the editor is opened on the level.
    if (TileThemeControl* theme = tileThemeControl.Get()) {
        engine::Task<void> flush = theme->UpdateNow();
        co_await flush;
    }
    co_await engine::Delay(100, destroyToken());
    PostLoadLevelProcess();
    // A title that is given and not empty wins over the level's own name. With the level "Cave",
    // the title "Copy" shows "Copy", an empty title shows "Cave", and no title with no level shows
    // an empty text.
    const std::string shown = title && !title->empty() ? *title : (level ? level->name : std::string());
    ShowTitleName = shown;
    TextNotification::Show("Load: " + shown);
    TraceOpen(layerManager.Get(), shown);
    co_await engine::Delay(100, destroyToken());
}

engine::Task<void> LdToolControl::CreateLevelAsync() {
    // A default LevelData takes the same route as a stored one, so a new level gets the same
    // setup. Nothing is written to disk until a save.
    auto level = std::make_shared<LevelData>();
    engine::Task<void> load = LoadLevelData(level);
    co_await load;
    if (TileThemeControl* theme = tileThemeControl.Get()) {
        engine::Task<void> flush = theme->UpdateNow();
        co_await flush;
    }
    PostLoadLevelProcess();
    TextNotification::Show("Create: " + level->name);
    ShowTitleName = level->name;
    TraceOpen(layerManager.Get(), level->name);
    co_await engine::Delay(100, destroyToken());
}

void LdToolControl::PostLoadLevelProcess() {
    // Common end of load and create; the units must already stand, because the camera is centred
    // on their bounds. The analyzer runs after the flow's hook, so its result includes what the
    // hook changed.
    LoopEnter(*this);
    if (TileThemeControl* theme = tileThemeControl.Get())
        theme->SetEditMode(true);
    SetUnitMask(true);
    CameraLookAtAllUnitsCenter();
    CamOutline(*this, false);
    UiEnterLevelEditMode(*this);
    if (LdEditFlowControl* flow = editFlowControl.Get())
        flow->PostLoadLevelProcess();
    if (LdLevelAnalyzer* analyzer = levelAnalyzer.Get())
        analyzer->Analyzer();
    engine::Dispatch(this, LDEvent::UpdateSafeRectVisible);
}

// ---- Framing and pictures

void LdToolControl::CameraLookAtAllUnitsCenter() {
    // The offset goes first, otherwise a pan left from earlier editing would shift the view away
    // from the centre set below.
    CamResetOffset(*this);
    const engine::Bounds bounds = layerManager ? layerManager->GetAllUnitsBound() : engine::Bounds();
    CameraManager::HardLookAt(bounds.center);
}

float LdToolControl::FrameSizeFor(float width, float height) {
    // A box without height is wider than 16:9 (a 0 x 0 one too): the ratio is never taken of 0 / 0.
    if (height > 0.0f && width / height < kFrameAspect)
        return (height + kFrameMargin) * 0.5f;
    // Orthographic size is half the view height, so a wide box has its width turned into a height
    // through the aspect. With margin m, a 32 x 9 box (ratio 3.56) gives (32 + m) / 1.78 / 2,
    // about 9 plus the margin's share; a 16 x 18 box (ratio 0.89) takes the branch above and gives
    // (18 + m) / 2.
    return (width + kFrameMargin) / kFrameAspect * 0.5f;
}

void LdToolControl::MoveCameraForScreenshot() {
    CameraLookAtAllUnitsCenter();
    const engine::Bounds bounds = layerManager ? layerManager->GetAllUnitsBound() : engine::Bounds();
    // Extents are half sizes, so they are doubled to the full width and height that FrameSizeFor
    // expects. This changes the editor camera, so the caller has to store its settings first.
    CamSetOrthSize(*this, FrameSizeFor(bounds.extents.x * 2.0f, bounds.extents.y * 2.0f));
}

std::shared_ptr<engine::Texture2D> LdToolControl::SaveTexture2D(int width, int height) {
    // Created before the camera check, so the caller gets a picture of the requested size even
    // without a main camera; nothing is rendered into it then.
    auto picture = std::make_shared<engine::Texture2D>(width, height);
    engine::Camera* camera = engine::Camera::main();
    if (!camera)
        return picture;
    auto target = std::make_shared<engine::RenderTexture>(width, height, 24);
    target->Create();
    // The camera is lent to the picture: its former target is kept here and put back right after
    // the render, so later frames go where they went before.
    std::shared_ptr<engine::RenderTexture> previous = camera->targetTexture;
    camera->targetTexture = target;
    // The main camera's pass alone: the screen's other cameras and the editor's panels are not in it.
    engine::RenderSystem::Get().RenderPicture(*camera);
    camera->targetTexture = previous;
    // The pixels must be copied out before the target is released.
    picture->ReadPixels(*target);
    target->Release();
    // The stored pictures are opaque RGB: whatever the clear colour's alpha was.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            engine::Color32 pixel = picture->GetPixel(x, y);
            pixel.a = 255;
            picture->SetPixel(x, y, pixel);
        }
    return picture;
}

void LdToolControl::SetUnitMask(bool shown) {
    SetActive(unitMask, shown);
}

void LdToolControl::ShowGridAndCursor(bool shown) {
    if (WorldGrid* grid = worldGrid.Get())
        grid->gameObject()->SetActive(shown);
    if (LdCursor* pointer = cursor.Get())
        pointer->gameObject()->SetActive(shown);
}

// ---- Save and snapshot

namespace {

// Puts back what a picture's steps changed, on every way out of the save or snapshot.
struct PictureScope {
    // Each flag is set once its step is done and cleared once that step is undone. Restore
    // therefore undoes just what is outstanding, and a second call, such as the one from the
    // destructor, does nothing. The control is held by reference because it may be destroyed while
    // the coroutine waits for the end of the frame.
    engine::Ref<LdToolControl> control;
    bool hidden = false;
    bool announced = false;
    bool cameraStored = false;

    void Restore() {
        LdToolControl* tool = control.Get();
        if (hidden && tool) {
            // Grid and cursor are switched on, not returned to a remembered state.
            if (WorldGrid* grid = tool->worldGrid.Get())
                grid->gameObject()->SetActive(true);
            if (LdCursor* pointer = tool->cursor.Get())
                pointer->gameObject()->SetActive(true);
        }
        hidden = false;
        if (announced)
            engine::Dispatch(tool, LDEvent::PostProcessOnSnapshot);
        announced = false;
        if (cameraStored && tool) {
            // Both camera stores are restored, matching the two that were saved before the
            // framing.
            CamRestore(*tool);
            CameraManager::RestoreLastCamParmas();
        }
        cameraStored = false;
    }
    ~PictureScope() { Restore(); }
};

} // namespace

engine::Task<void> LdToolControl::OnSaveLevel() {
    // The missing name is what selects a save; a snapshot passes its name, even an empty one.
    engine::Task<void> save = SaveOrSnapshot(std::nullopt);
    co_await save;
}

engine::Task<void> LdToolControl::TakeSnapshot(std::string snapshotName) {
    engine::Task<void> snapshot = SaveOrSnapshot(std::move(snapshotName));
    co_await snapshot;
}

engine::Task<void> LdToolControl::SaveOrSnapshot(std::optional<std::string> snapshotName) {
    const bool saving = !snapshotName;
    // Cleared before the refusal below, so a refused save also reads as not succeeded. A snapshot
    // leaves the result of the last save alone.
    if (saving)
        lastSaveSucceeded_ = false;
    // Without a loaded level the request ends silently; only a clash with a running transition is
    // logged.
    if (transition_ || !LoadedLevelData) {
        if (transition_)
            engine::Log::Warning("LdToolControl: a {} was refused while another transition runs",
                                 saving ? "save" : "snapshot");
        co_return;
    }
    transition_ = true;
    struct Transition {
        // Declared before the picture scope and so destroyed after it: the view is restored before
        // another transition can begin.
        LdToolControl* control;
        ~Transition() { control->transition_ = false; }
    } transition{this};
    // Own share of the level, so the picture and the file belong to the same level even if
    // LoadedLevelData changes during the wait below.
    std::shared_ptr<LevelData> level = LoadedLevelData;
    PictureScope scope{this};
    try {
        // Brings the level object up to date from the editor's data; the file written further down
        // is made from this object, not from the scene.
        if (saving)
            if (LdDataControl* data = dataControl.Get())
                data->SaveInto(*level);
        LoopClearUp(*this);
        ShowGridAndCursor(false);
        scope.hidden = true;
        // Listeners hear this after grid and cursor are hidden and before the camera moves. Each
        // announcement is paired with one PostProcessOnSnapshot, sent here or by the scope.
        engine::Dispatch(this, LDEvent::PreProcessOnSnapshot);
        scope.announced = true;
        CameraManager::SaveLastCamParmas();
        CamSave(*this);
        scope.cameraStored = true;
        MoveCameraForScreenshot();
        // Lets the current frame finish with the helpers hidden and the camera framed before the
        // picture is taken. The control can be destroyed during this wait, which ends the
        // coroutine by cancellation.
        co_await engine::EndOfFrame(destroyToken());
        const int width = saving ? kThumbnailWidth : kSnapshotWidth;
        const int height = saving ? kThumbnailHeight : kSnapshotHeight;
        std::shared_ptr<engine::Texture2D> picture = SaveTexture2D(width, height);
        bool written = false;
        if (saving) {
            // The results of the thumbnail and the folder head are not counted; only the level
            // file decides whether the save succeeded.
            LdDataManager::SaveLevelThumbnail(*picture, level->name);
            LdDataManager::SaveLevelToMainFolder(level);
            written = LdDataManager::SaveLevelData(*level);
        } else {
            LdDataManager::SaveLevelSnapshot(*picture, *snapshotName);
        }
        ShowGridAndCursor(true);
        scope.hidden = false;
        engine::Dispatch(this, LDEvent::PostProcessOnSnapshot);
        scope.announced = false;
        // Moves the history's saved mark to the present state, which TryExitEditLevel relies on
        // when it decides whether to ask.
        if (saving && written)
            if (LdEditCommandManager* history = commander.Get())
                history->SetSaveFlag();
        // Grid and announcement are already settled, so only the cameras are put back here.
        scope.Restore();
        if (saving) {
            // Without a written level file the edits are not safe: the history stays unsaved, so the
            // next leave asks again.
            lastSaveSucceeded_ = written;
            // Despite its name, the flag turns true once a save has been written and stays so
            // through later failed saves, until the next load clears it.
            IsLevelDirty = IsLevelDirty || written;
            TextNotification::Show((written ? "Save Level: " : "Save failed: ") + level->name);
        }
    } catch (const engine::OperationCanceled&) {
        // Cancellation is passed on without a message; the scopes restore what they can while the
        // coroutine unwinds.
        throw;
    } catch (const std::exception& error) {
        // The view is put right before the failure is reported. lastSaveSucceeded_ needs no
        // change, as it has been false since the start of the save.
        scope.Restore();
        engine::Log::Error("LdToolControl: the {} of \"{}\" failed: {}", saving ? "save" : "snapshot",
                           level->name, error.what());
        if (saving)
            TextNotification::Show("Save failed: " + level->name);
    }
}

// ---- Play-test

engine::Task<void> LdToolControl::OnPlayLevel(int playMode) {
    // Play starts only from editing. A second request during the start fails on both the mode and
    // the transition flag.
    if (!inEditorScene() || GameLauncher::GameMode != GameMode::LdEditLevel || transition_)
        co_return;
    transition_ = true;
    // A start that fails part-way goes back to editing instead of leaving the editor frozen.
    struct Scope {
        // Held by reference, since the editor scene may go away while the curtain or the play
        // setup is awaited. The done flag is set only after the curtain has gone; any earlier way
        // out counts as a failed start.
        engine::Ref<LdToolControl> control;
        bool done = false;
        ~Scope() {
            LdToolControl* tool = control.Get();
            if (tool)
                tool->transition_ = false;
            if (done)
                return;
            GameLauncher::InLoadingState = false;
            // The way back follows the order of OnExitPlayLevel, with the mode changed last. The
            // mode test skips this when something else has already moved the game to another mode.
            if (tool && GameLauncher::GameMode == GameMode::LdPlayLevel) {
                engine::Dispatch(tool, LDEvent::SetLdToolVisible, true);
                LoopResume(*tool);
                tool->SetUnitMask(true);
                tool->ExitPlayModeProcess();
                GameLauncher::GameMode = GameMode::LdEditLevel;
            }
            // A destructor cannot await, so the curtain's task is left to finish by itself.
            LdCurtain::Hide().Forget();
        }
    } scope{this};
    try {
        GameLauncher::GameMode = GameMode::LdPlayLevel;
        GameLauncher::InLoadingState = true;
        engine::Dispatch(this, LDEvent::SetLdToolVisible, false);
        engine::Task<void> show = LdCurtain::Show();
        co_await show;
        engine::Task<void> play = PlayLevel(playMode);
        co_await play;
        GameLauncher::InLoadingState = false;
        engine::Task<void> hide = LdCurtain::Hide();
        co_await hide;
        scope.done = true;
    } catch (const engine::OperationCanceled&) {
        throw;
    } catch (const std::exception& error) {
        // Nothing is undone here: the scope does that when the coroutine ends right after this
        // message.
        engine::Log::Error("LdToolControl: the play-test could not start: {}", error.what());
    }
}

engine::Task<void> LdToolControl::PlayLevel(int playMode) {
    // Only mode 1 mirrors; every other value plays the level as built.
    const bool mirrored = playMode == 1;
    if (LdEditFlowControl* flow = editFlowControl.Get())
        flow->OnPlayLevelPreProcess();
    // The loop is cleaned up before it is paused, so no unfinished tool action stays open during
    // play.
    LoopClearUp(*this);
    LoopPause(*this);
    SetUnitMask(false);
    CamMirror(*this, mirrored);
    SetActiveAll(disableOnPlayOnce, false);
    // Emptied after use, so these objects stay off when play ends; those in disableOnPlay come
    // back in ExitPlayModeProcess.
    disableOnPlayOnce.clear();
    SetActiveAll(disableOnPlay, false);
    SetActiveAll(enableOnPlay, true);
    TextNotification::Show("Clean up");
    co_await engine::Delay(150, destroyToken());
    // The decoration is put on before the units enter play, so it meets them in their edit state.
    // Leaving play runs the other way round: units first, then the decoration.
    if (LdDecorator* decoration = decorator.Get())
        decoration->Process();
    TextNotification::Show("Decorating");
    co_await engine::Delay(150, destroyToken());
    SetAllUnitsPlayMode(true);
    if (TileThemeControl* theme = tileThemeControl.Get())
        theme->SetPlayMode(true);
    if (LdEditFlowControl* flow = editFlowControl.Get())
        flow->OnPlayLevel();
    if (OutlineEnable)
        CamOutline(*this, true);
    CamResetOffset(*this);
    // An optional callback that keeps the movement direction in step with the mirrored camera;
    // both get the same value here and are reset together on exit.
    if (setMovementXFlipped)
        setMovementXFlipped(mirrored);
    TextNotification::Show("Play " + (LoadedLevelData ? LoadedLevelData->name : std::string()));
}

void LdToolControl::OnExitPlayLevel() {
    // Refused while a start is still running, because that coroutine would go on switching things
    // to play after this method had returned to editing.
    if (!inEditorScene() || GameLauncher::GameMode != GameMode::LdPlayLevel || transition_)
        return;
    engine::Dispatch(this, LDEvent::SetLdToolVisible, true);
    LoopResume(*this);
    SetUnitMask(true);
    ExitPlayModeProcess();
    GameLauncher::GameMode = GameMode::LdEditLevel;
}

void LdToolControl::ExitPlayModeProcess() {
    // Also used after a failed start, so each step must be harmless when its play counterpart
    // never ran: units may be told to leave play without having entered it.
    CamOutline(*this, false);
    SetActiveAll(disableOnPlay, true);
    SetActiveAll(enableOnPlay, false);
    SetAllUnitsPlayMode(false);
    if (TileThemeControl* theme = tileThemeControl.Get())
        theme->SetPlayMode(false);
    if (LdDecorator* decoration = decorator.Get())
        decoration->Remove();
    // A designer expects the edit view as it is built, whichever way the play-test ran.
    CamMirror(*this, false);
    if (setMovementXFlipped)
        setMovementXFlipped(false);
}

void LdToolControl::SetAllUnitsPlayMode(bool state) {
    // Player units are left out here because the edit flow handles them through its own pair of
    // hooks.
    for (const auto& ref : AllUnits(layerManager.Get()))
        if (Unit* unit = ref.Get(); unit && !UnitTypeExtensions::IsPlayer(unit->type))
            unit->SetPlayMode(state);
    // In this mode the units switch but the flow's player hooks are not called.
    if (GameLauncher::GameMode == GameMode::UeLoadLevel)
        return;
    if (LdEditFlowControl* flow = editFlowControl.Get()) {
        if (state)
            flow->PlayerEnterPlayMode();
        else
            flow->PlayerExitPlayMode();
    }
}

// ---- Leaving

void LdToolControl::TryExitEditLevel() {
    if (!inEditorScene())
        return;
    // Without a history there is nothing to ask about, and the exit goes ahead at once. The
    // event's flag is true only when the user accepts the dialog; a refusal or an unedited level
    // sends false.
    const LdEditCommandManager* history = commander.Get();
    if (history && history->isEdited())
        engine::Dispatch(this, LDEvent::ShowGeneralDialog, std::string(SAVE_CONFIRM_DIALOG));
    else
        engine::Dispatch(this, LDEvent::ExitEditLevel, false);
}

void LdToolControl::OnConfirmDialogSubmit(std::string key) {
    // Dialog events carry the key of the dialog they answer, so answers to other dialogs are
    // ignored.
    if (inEditorScene() && key == SAVE_CONFIRM_DIALOG)
        engine::Dispatch(this, LDEvent::ExitEditLevel, true);
}

void LdToolControl::OnConfirmDialogDeny(std::string key) {
    if (inEditorScene() && key == SAVE_CONFIRM_DIALOG)
        engine::Dispatch(this, LDEvent::ExitEditLevel, false);
}

engine::Task<void> LdToolControl::ExitLevelEditor() {
    co_await engine::Delay(100, destroyToken());
    // The scene is emptied first; history, loop, analyzer and data follow after a pause. Each
    // piece is optional, so a partly built editor can be closed too.
    if (LayerGridManager* layers = layerManager.Get())
        layers->ClearLayers();
    if (TileThemeControl* theme = tileThemeControl.Get())
        theme->SetEditMode(false);
    ShapeRect::RemoveAll();
    ShapeLine::RemoveAll();
    TextNotification::Show("Cleaning up");
    co_await engine::Delay(100, destroyToken());
    if (LdEditCommandManager* history = commander.Get())
        history->Clear();
    LoopExit(*this);
    if (LdLevelAnalyzer* analyzer = levelAnalyzer.Get())
        analyzer->DisableAnalyzer();
    if (LdDataControl* data = dataControl.Get())
        data->ClearData();
    // From here on a save or snapshot is refused until another level is loaded.
    LoadedLevelData = nullptr;
    engine::PlayTrace::Write("editor", "close");
    co_await engine::DelayFrame(2, destroyToken());
}

// ---- Pause rules

void LdToolControl::OnTextInputDialogEnable(bool state) {
    // During a play-test the loop is already paused by the play flow, and a closing dialog must
    // not wake it.
    if (!inEditorScene() || GameLauncher::GameMode != GameMode::LdEditLevel)
        return;
    if (state) {
        LoopPause(*this);
        return;
    }
    LoopResume(*this);
    engine::Dispatch(this, LDEvent::SetLdToolVisible, true);
}

void LdToolControl::OnToolViewExpand(bool state) {
    if (!inEditorScene() || GameLauncher::GameMode != GameMode::LdEditLevel)
        return;
    if (state) {
        LoopPause(*this);
        return;
    }
    // Cleared before the loop resumes, so it does not start with cursor movement recorded earlier.
    WorldGrid::ResetCursorMoved();
    LoopResume(*this);
}

// ---- Developer

std::string LdToolControl::CommitMessage(const std::string& shortPath, const std::string& localTime) {
    const Version* version = Version::Instance();
    // Version 1.4 with build 27 gives "1.4 (27)", so a folder "Main" yields "Save Main, TIME,
    // build 1.4 (27)". Without version data the build reads "0.0 (0)".
    const std::string build = version ? fmt::format("{0}.{1} ({2})", version->GameVersion.Major,
                                                    version->GameVersion.Minor, version->GameVersion.Build)
                                      : std::string("0.0 (0)");
    return fmt::format("Save {0}, {1}, build {2}", shortPath, localTime, build);
}

void LdToolControl::CommitLevels() {
    const std::string folder = LdDataManager::ReadingFolderPath;
    const std::string message =
        CommitMessage(LdDataManager::FullToShortPath(folder), TimeUtil::GetLocalTimeString("%m-%d %H:%M"));
    // Stages new, changed and deleted files; this has to run before the commit, which takes only
    // what is staged.
    const std::vector<std::string> add{"add", "-A"};
    (void)GitUtil::CommandOutput(add, folder);
    // The message is one element of the argument list, so its spaces and commas need no quoting.
    const std::vector<std::string> commit{"commit", "-m", message};
    (void)GitUtil::CommandOutput(commit, folder);
    TextNotification::Show(message);
}

void LdToolControl::OnEnable() {
    // The debug console's log window takes the keys while it is shown.
    consoleShownId_ = engine::LogConsole::AddWindowShown([self = engine::Ref<LdToolControl>(this)] {
        // The handler holds a reference and checks it, since the console may outlive the control.
        // The loop is paused only if it runs.
        if (LdToolControl* control = self.Get();
            control && GameLauncher::GameMode == GameMode::LdEditLevel && LoopRunning(*control))
            LoopPause(*control);
    });
    consoleHiddenId_ = engine::LogConsole::AddWindowHidden([self = engine::Ref<LdToolControl>(this)] {
        if (LdToolControl* control = self.Get();
            control && GameLauncher::GameMode == GameMode::LdEditLevel && !LoopRunning(*control))
            LoopResume(*control);
    });
}

void LdToolControl::OnDisable() {
    // Registration and removal are paired with enabling, so a disabled control no longer reacts to
    // the console; -1 marks that no handler is held.
    engine::LogConsole::RemoveWindowShown(consoleShownId_);
    engine::LogConsole::RemoveWindowHidden(consoleHiddenId_);
    consoleShownId_ = consoleHiddenId_ = -1;
}

void LdToolControl::Update() {
    (void)kReset;
    // The shortcut works only while browsing levels, and only where a key test has been supplied.
    if (GameLauncher::GameMode == GameMode::LdBrowse && quickCommitDown && quickCommitDown())
        CommitLevels();
}

// ---- Units

Unit* LdToolControl::Instantiate(UnitType type) {
    // In this mode units are made only for an authoring load. Callers must expect null here, and
    // also for a missing template or one without a unit.
    if (GameLauncher::GameMode == GameMode::UeLoadLevel && !authoringLoad)
        return nullptr;
    const std::shared_ptr<engine::Template> prefab = UnitSettings::GetPrefab(type);
    if (!prefab) {
        engine::Log::Error("LdToolControl: the unit kind {} has no template",
                           UnitTypeExtensions::GetName(type));
        return nullptr;
    }
    engine::Transform* root = layerManager ? layerManager->GetLayerRoot(type) : nullptr;
    engine::GameObject* object = engine::Instantiate(*prefab, root);
    object->name = prefab->name;
    // The template's own object may be inactive, so the copy is switched on before its unit is
    // used.
    object->SetActive(true);
    Unit* unit = object->GetComponent<Unit>();
    if (!unit) {
        engine::Log::Error("LdToolControl: the template of {} has no unit",
                           UnitTypeExtensions::GetName(type));
        // Removes the useless copy at once, so it does not remain below the layer root.
        engine::DestroyImmediate(object);
        return nullptr;
    }
    unit->sourceTemplate = prefab;
    // A new unit starts in its edit state; SetAllUnitsPlayMode moves it into play later.
    unit->SetPlayMode(false);
    return unit;
}

void LdToolControl::SetAllUnitsContainerMode() {
    // Includes player units, unlike the switch to play mode.
    for (const auto& ref : AllUnits(layerManager.Get()))
        if (Unit* unit = ref.Get())
            unit->EnterContainerMode();
}

void LdToolControl::MarkAllUnitsDirty() {
    for (const auto& ref : AllUnits(layerManager.Get()))
        if (Unit* unit = ref.Get())
            unit->MarkDirty();
}

const engine::ListenerTable& LdToolControl::Listeners() const {
    // Built on the first call and shared by all controls, so it names methods and holds no state
    // of an instance.
    static const engine::ListenerTable table{
        engine::On<&LdToolControl::OnSaveLevel>("OnSaveLevel", {LDEvent::SaveLevel}),
        engine::On<&LdToolControl::OnPlayLevel>("OnPlayLevel", {LDEvent::PlayLevel}),
        engine::On<&LdToolControl::OnExitPlayLevel>("OnExitPlayLevel", {LDEvent::ExitPlayLevel}, -1),
        engine::On<&LdToolControl::TryExitEditLevel>("TryExitEditLevel", {LDEvent::TryExitEditLevel}),
        engine::On<&LdToolControl::OnConfirmDialogSubmit>("OnConfirmDialogSubmit",
                                                          {LDEvent::ConfirmDialogSubmit}),
        engine::On<&LdToolControl::OnConfirmDialogDeny>("OnConfirmDialogDeny", {LDEvent::ConfirmDialogDeny}),
        engine::On<&LdToolControl::OnTextInputDialogEnable>("OnTextInputDialogEnable",
                                                            {LDEvent::TextInputDialogEnable}),
        engine::On<&LdToolControl::OnToolViewExpand>("OnToolViewExpand", {LDEvent::ToolViewExpand}),
    };
    return table;
}
