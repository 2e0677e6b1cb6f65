/*
 * Carries a map from opening to leaving: it loads or builds the nodes, gives each a unit in the
 * scene, applies the edits that events ask for and hands the screen to the level editor for play,
 * edit and snapshot. The nodes are in mdLevelDatas, their units in mdUnits, and the list inside
 * loadedMapData is what a save writes, so adding or removing a node has to update all three and
 * the renderer. PreEnterLevel and PostExitLevel enclose the time a level is on screen, and Busy()
 * holds back map actions meanwhile. Edits reach the map's file only through SaveMapAsync.
 */
#include "Vesk.LD.Runtime/library/map/MdToolControl.h"

#include "Drumel.Common/CameraManager.h"
#include "Drumel.Common/GameLauncher.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/editor/LdCurtain.h"
#include "Vesk.LD.Runtime/editor/ui/LdUiManager.h"
#include "Vesk.LD.Runtime/library/LdFlowScope.h"
#include "Vesk.LD.Runtime/library/LdLevelMerger.h"
#include "Vesk.LD.Runtime/library/LevelCreator.h"
#include "Vesk.LD.Runtime/library/MDEvent.h"
#include "Vesk.LD.Runtime/library/map/LevelTestUnitSettings.h"
#include "Vesk.LD.Runtime/library/map/MapRenderer.h"
#include "Vesk.LD.Runtime/library/map/MdBoard.h"
#include "Vesk.LD.Runtime/library/map/MdDataManager.h"
#include "Vesk.LD.Runtime/library/map/MdMapLayout.h"
#include "Vesk.LD.Runtime/library/map/MdMapTitles.h"
#include "Vesk.LD.Runtime/library/map/MdToolUpdateLoop.h"
#include "Vesk.LD.Runtime/library/map/MdUnit.h"
#include "Vesk.LD.Runtime/model/DrawTextObject.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/LdDataHelper.h"
#include "Vesk.LD.Runtime/model/LdDataManager.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/LevelData.h"
#include "Vesk.LD.Runtime/model/TextNotification.h"
#include "Vesk.LD.Runtime/model/TileThemeControl.h"
#include "Vesk.LD.Runtime/model/WorldGrid.h"
#include "engine/async/Waits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Transform.h"
#include "engine/services/Clipboard.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

namespace fs = std::filesystem;
using engine::PlayTrace;

namespace {

// Milliseconds; the pause after opening, leaving and writing a map, and between two levels played
// in a row.
constexpr int64_t kStepWaitMs = 100;

// A value without a name is written as its number, so the trace line keeps its count of fields.
std::string NodeTypeName(MdNodeType type) {
    const std::string_view name = EnumInfoOf(type).NameOf(static_cast<int32_t>(type));
    return name.empty() ? std::to_string(static_cast<int32_t>(type)) : std::string(name);
}

std::string ExtraTypeName(MdExtraType extra) {
    const std::string_view name = EnumInfoOf(extra).NameOf(static_cast<int32_t>(extra));
    return name.empty() ? std::to_string(static_cast<int32_t>(extra)) : std::string(name);
}

// The dialogs take a key, the text to start from and a title.
void ShowDialog(const engine::Object* sender, const char* key,
                std::optional<std::string> text = std::nullopt) {
    GameUtil::Dispatch(sender, LDEvent::ShowGeneralDialog, std::string(key), std::move(text),
                       std::optional<std::string>());
}

// Makes two spellings of a path comparable as text: "a/./b" and "a/c/../b" both become "a/b". It
// works on the text alone and does not look at the disk.
std::string Normal(const std::string& path) {
    return fs::path(path).lexically_normal().generic_string();
}

} // namespace

// ---- Open, leave, save

engine::Task<void> MdToolControl::OpenMapAsync(std::string folderName) {
    // Done before the first wait, so the browse panels are already gone while the nodes load.
    ShowHidden(false);
    co_await engine::DelayFrame(1, destroyToken());
    // The flag is static and could still carry the mark of the map opened before.
    MdToolUpdateLoop::HaveChanges = false;
    if (mdToolUpdateLoop)
        mdToolUpdateLoop->ClearSelection();
    if (MdDataManager::HaveMapData(folderName)) {
        engine::Task<void> load = LoadMapAsync(folderName);
        co_await load;
    } else {
        // A file there that does not read is reported once here and left as it is until a save.
        if (fs::exists(MdDataManager::MapFilePath(folderName)))
            MdDataManager::LoadMapData(folderName);
        engine::Task<void> create = CreateMapAsync(folderName);
        co_await create;
    }
    if (LdUiManager* ui = uiManager.Get())
        ui->EnterMapEditMode();
    // Comes after loading, which has given the renderer its units.
    if (MapRenderer* renderer = mapRenderer.Get())
        renderer->gameObject()->SetActive(true);
    if (MdToolUpdateLoop* loop = mdToolUpdateLoop.Get())
        loop->Enter(false);
    // The view starts on the map's nodes, wherever the editor left the camera: the home framing, the
    // agent on the nodes' middle, zoomed so that they fit.
    FrameNodes();
    // Cleared a second time so that nothing done while opening counts as a change by the designer.
    MdToolUpdateLoop::HaveChanges = false;
    // From here on Busy() can be false; edit events that arrive during loading are refused.
    open_ = true;
    // The watch is added once and stays over later maps; SelectionText answers with no value while
    // no map is open.
    if (PlayTrace::IsOpen() && !selectionWatch_) {
        selectionWatch_ = true;
        PlayTrace::AddWatch("map", engine::Ref<engine::Object>(this),
                            [this]() -> std::optional<std::string> { return SelectionText(); });
    }
    const std::string shortPath = LdDataManager::FullToShortPath(folderName);
    PlayTrace::Write("map", fmt::format("open {0} {1}", PlayTrace::Quote(shortPath), mdLevelDatas.size()));
    TraceNodes();
    TextNotification::Show("Open: " + shortPath);
    co_await engine::Delay(kStepWaitMs, destroyToken());
}

// Undoes OpenMapAsync. It asks nothing and saves nothing: the save question has been settled by
// the time this runs.
engine::Task<void> MdToolControl::ExitMapEditAsync() {
    if (LdUiManager* ui = uiManager.Get())
        ui->ExitMapEditMode();
    if (MapRenderer* renderer = mapRenderer.Get()) {
        renderer->gameObject()->SetActive(false);
        renderer->Clear();
    }
    if (MdToolUpdateLoop* loop = mdToolUpdateLoop.Get()) {
        loop->Exit();
        loop->ClearSelection();
    }
    // From the last child to the first, so the indices still to come stay right even if a child
    // leaves the list at once.
    if (engine::Transform* spawn = mdSpawnNode.Get())
        for (int i = spawn->childCount() - 1; i >= 0; --i)
            engine::Destroy(spawn->GetChild(i)->gameObject());
    mdUnits.clear();
    ShowHidden(true);
    // The nodes lose their thumbnails and links here while the list itself stays until the next
    // map replaces it. A save therefore has to come before this step.
    for (const auto& node : mdLevelDatas) {
        node->UnloadThumbnail();
        node->DisconnectAllLevel();
    }
    // Makes Busy() true, so map events that come later are refused.
    open_ = false;
    operatingUnit = nullptr;
    pendingDelete_ = nullptr;
    PlayTrace::Write("map", "close");
    co_await engine::Delay(kStepWaitMs, destroyToken());
}

// Gives no result: callers learn of success from HaveChanges, which is cleared at the end and left
// alone when writing fails.
engine::Task<void> MdToolControl::SaveMapAsync() {
    if (!loadedMapData)
        co_return;
    // Before writing, so that the file holds the new version.
    loadedMapData->UpdateVersion();
    const bool saved = MdDataManager::SaveMapData(*loadedMapData);
    co_await engine::Delay(kStepWaitMs, destroyToken());
    if (!saved) {
        // The changes stay marked, so leaving still asks.
        TextNotification::Show("Save Map Failed");
        co_return;
    }
    PlayTrace::Write("map", "saved");
    TraceNodes();
    TextNotification::Show("Save Map Done");
    MdToolUpdateLoop::HaveChanges = false;
}

engine::Task<void> MdToolControl::SaveAndExit() {
    engine::Task<void> save = SaveMapAsync();
    co_await save;
    // A failed save leaves the flag set, and the map then stays open instead of dropping the
    // changes.
    if (!MdToolUpdateLoop::HaveChanges)
        GameUtil::Dispatch(this, MDEvent::ExitEditMap);
}

// Centres the camera on a box around the board and all nodes, then picks the zoom at which that
// box fits.
void MdToolControl::FrameNodes() {
    LdCameraManager* camera = ldCameraManager.Get();
    if (camera)
        camera->ResetLdCamOffset();
    // The board reaches from its top-left corner at 0, 0 to the right and downwards, so its low y
    // is negative. Nodes can only widen the box, and an empty map shows the board.
    engine::Vector2 low{0, 0}, high{0, 0};
    if (const MdBoard* area = board.Get())
        low = {0, -area->size.y}, high = {area->size.x, 0};
    for (const auto& node : mdLevelDatas) {
        low = {std::min(low.x, node->position.x), std::min(low.y, node->position.y)};
        high = {std::max(high.x, node->position.x), std::max(high.y, node->position.y)};
    }
    const engine::Vector2 middle = (low + high) * 0.5f;
    // The agent keeps its own z; only x and y move.
    CameraManager::SafeHardLookAt({middle.x, middle.y, CameraManager::CamAgentPos().z});
    if (!camera)
        return;
    // Half the height to show, with a node's margin; the width by the screen's aspect.
    const float half = std::max((high.y - low.y) * 0.5f, (high.x - low.x) * 0.5f / (16.0f / 9.0f)) + 8.0f;
    // For a box 64 wide and 20 high, half is the larger of 10 and 32 / 1.78 = 18, plus 8, so 26.
    // In a zoom range of 10 to 42 that is (26 - 10) / 32 = 0.5. A range without extent takes 1,
    // which avoids a division by zero.
    const engine::Vector2 range = camera->ldOrthZoomRange;
    camera->SetZoomByLerp(range.y > range.x ? (half - range.x) / (range.y - range.x) : 1.0f);
}

// ---- Building and loading

std::vector<std::shared_ptr<LevelData>>
MdToolControl::ProcessLevelDatas(std::vector<std::shared_ptr<LevelData>> levels) {
    // Makes the uids unique in two passes. The first keeps each uid with the first level that has
    // it; the second gives the repeats new ones, when all uids in use are known. For 7, 9, 7 the
    // first two stay, and the third gets a new uid and moves to the end.
    std::unordered_set<int32_t> seen;
    std::vector<std::shared_ptr<LevelData>> ordered, repaired;
    for (auto& level : levels) {
        if (!level)
            continue;
        if (seen.insert(level->uid).second)
            ordered.push_back(std::move(level));
        else
            repaired.push_back(std::move(level));
    }
    for (auto& level : repaired) {
        int32_t uid = 0;
        // Zero means that no uid has been drawn yet, so it is never given out here.
        while (uid == 0 || seen.count(uid) > 0)
            uid = GameUtil::GenerateUID();
        seen.insert(uid);
        // Set before the level is written below; the repair is on disk at once and does not wait
        // for the map to be saved.
        level->uid = uid;
        // Written where the level lies, a sub-folder's level included.
        LdDataManager::SaveLevelDataByPath(*level, level->path);
        ordered.push_back(std::move(level));
    }
    return ordered;
}

// Creates the scene object and adds it to mdUnits. Putting the node into mdLevelDatas and handing
// the units to the renderer is left to the caller, so a loop can do the latter once at its end.
MdUnit* MdToolControl::MakeUnit(const std::shared_ptr<MdLevelData>& node) {
    engine::GameObject* object = engine::GameObject::Create("Md Unit", mdSpawnNode.Get());
    auto* unit = object->AddComponent<MdUnit>();
    unit->SetData(node);
    unit->UpdateColliderSize(DrawThumbnail());
    mdUnits.emplace_back(unit);
    return unit;
}

// Builds a map from the folder's levels alone, for a folder without a readable map. Nothing is
// written to the map's file here.
engine::Task<void> MdToolControl::CreateMapAsync(std::string folderName) {
    mdLevelDatas.clear();
    mdUnits.clear();
    const float outsideX = board ? board->OutsideFocusDrawOffsetX() : 0.0f;
    const auto levels = ProcessLevelDatas(LdDataManager::GetAllLevelData(folderName));
    ShowLoading(static_cast<int>(levels.size()));
    for (const auto& level : levels) {
        auto node = std::make_shared<MdLevelData>(*level, folderName);
        node->LoadThumbnail();
        mdLevelDatas.push_back(std::move(node));
        // A level counts half when its node is made and half when its unit is made: four levels
        // give 4 * 0.5 + 4 * 0.5 = 4, the announced total.
        engine::Task<void> step = ProgressLoading(0.5f);
        co_await step;
    }
    // Needs the whole list for sorting and grouping, and has to come before the units are made
    // from the nodes.
    MdMapLayout::LayOutNewMap(mdLevelDatas, outsideX);
    for (const auto& node : mdLevelDatas) {
        MakeUnit(node);
        engine::Task<void> step = ProgressLoading(0.5f);
        co_await step;
    }
    loadedMapData = std::make_shared<MapData>(mdLevelDatas);
    // NewUid later reads the folder from here to find the uids in use.
    loadedMapData->SetFolderPath(folderName);
    // The titles follow the links, which the layout has just made.
    UpdateLevelDisplayTitle(false);
    UpdateAllUnitsCollider();
    if (MapRenderer* renderer = mapRenderer.Get())
        renderer->SetUnits(mdUnits);
    DoneLoading();
}

// Joins the stored map with the levels that are on disk now. Stored nodes are refreshed from their
// levels and linked again, and levels without a node get one below the stored ones.
engine::Task<void> MdToolControl::LoadMapAsync(std::string folderName) {
    loadedMapData = MdDataManager::LoadMapData(folderName);
    // The map can still fail to load at this point; it is then built anew from the levels.
    if (!loadedMapData) {
        engine::Task<void> create = CreateMapAsync(folderName);
        co_await create;
        co_return;
    }
    mdLevelDatas = loadedMapData->mapLevelDataList;
    mdUnits.clear();
    const float outsideX = board ? board->OutsideFocusDrawOffsetX() : 0.0f;
    const auto levels = ProcessLevelDatas(LdDataManager::GetAllLevelData(folderName));
    // Holds the levels that no node has claimed. Each match below removes one, so what is left at
    // the end is new to the map.
    std::unordered_map<int32_t, std::shared_ptr<LevelData>> byUid;
    for (const auto& level : levels)
        byUid.emplace(level->uid, level);
    ShowLoading(static_cast<int>(levels.size()));
    for (const auto& node : mdLevelDatas) {
        if (node->IsLevelNode()) {
            if (const auto found = byUid.find(node->uid); found != byUid.end()) {
                node->UpdateByLevelData(*found->second, folderName);
                node->LoadThumbnail();
                byUid.erase(found);
            } else {
                // The links through a node whose level is gone survive it.
                node->nodeType = MdNodeType::Blank;
            }
        }
        if (node->connectedLevelUIDs) {
            // A copy, so the loop does not depend on what ConnectLevel does to the stored list.
            // Uids without a node on this map give no link.
            const std::vector<int32_t> targets = *node->connectedLevelUIDs;
            for (int32_t target : targets)
                if (auto linked = loadedMapData->GetData(target))
                    node->ConnectLevel(linked);
        }
        engine::Task<void> step = ProgressLoading(1.0f);
        co_await step;
    }
    const engine::Vector2 start = MdMapLayout::UnplacedStart(mdLevelDatas, outsideX);
    // Runs on through both placing loops: with two rejected nodes in places 0 and 1, the first new
    // level takes place 2.
    size_t k = 0;
    for (const auto& node : mdLevelDatas)
        if (node->positionRejected)
            node->position = MdMapLayout::GridPosition(start, k++);
    // Only now, because the rejected positions had to be replaced first.
    for (const auto& node : mdLevelDatas)
        MakeUnit(node);
    // Goes over the level list and not over byUid, whose order is not defined, so new levels are
    // placed in the order they were read.
    for (const auto& level : levels) {
        if (byUid.count(level->uid) == 0)
            continue;
        auto node = std::make_shared<MdLevelData>(*level, folderName);
        node->LoadThumbnail();
        node->position = MdMapLayout::GridPosition(start, k++);
        mdLevelDatas.push_back(node);
        MakeUnit(node);
        engine::Task<void> step = ProgressLoading(1.0f);
        co_await step;
    }
    // The map data still has the list as it was stored; without this a save would leave out the
    // new nodes.
    loadedMapData->mapLevelDataList = mdLevelDatas;
    UpdateLevelDisplayTitle(false);
    UpdateAllUnitsCollider();
    if (MapRenderer* renderer = mapRenderer.Get())
        renderer->SetUnits(mdUnits);
    DoneLoading();
}

// ---- Loading notice

void MdToolControl::ShowLoading(int total) {
    // Kept as fractions because CreateMapAsync advances in halves.
    totalLoading_ = static_cast<float>(total);
    currentLoading_ = 0;
    loadingObj_ = TextNotification::Show(fmt::format(LOAD_UNITS, 0, total));
}

engine::Task<void> MdToolControl::ProgressLoading(float amount) {
    // The shown count is cut to whole numbers, so 2.5 reads as 2. If the notice is gone, the count
    // goes on without it.
    currentLoading_ += amount;
    if (DrawTextObject* notice = loadingObj_.Get())
        notice->SetText(
            fmt::format(LOAD_UNITS, static_cast<int>(currentLoading_), static_cast<int>(totalLoading_)));
    // One frame for each step, so a large folder is spread over frames and the count can be seen
    // moving.
    co_await engine::DelayFrame(1, destroyToken());
}

void MdToolControl::DoneLoading() {
    if (DrawTextObject* notice = loadingObj_.Get())
        notice->SetText(fmt::format(LOAD_UNITS_END, static_cast<int>(totalLoading_)));
    // Lets go of the notice, so later progress cannot overwrite the closing text.
    loadingObj_ = nullptr;
}

// ---- Holding a level

void MdToolControl::PreEnterLevel() {
    // The camera is recorded before anything is handed over, since the level will move it;
    // PostExitLevel puts it back.
    camParams.CamPos = CameraManager::CamAgentPos();
    if (LdCameraManager* camera = ldCameraManager.Get())
        camera->SaveLastCamParmas(&camParams);
    if (MapRenderer* renderer = mapRenderer.Get())
        renderer->gameObject()->SetActive(false);
    if (engine::Transform* spawn = mdSpawnNode.Get())
        spawn->gameObject()->SetActive(false);
    if (MdBoard* area = board.Get())
        area->gameObject()->SetActive(false);
    if (LdUiManager* ui = uiManager.Get())
        ui->ExitMapEditMode();
    if (MdToolUpdateLoop* loop = mdToolUpdateLoop.Get())
        loop->Exit();
    // The objects hidden when the map was opened are active again while the level is held;
    // PostExitLevel hides them once more.
    ShowHidden(true);
    // Keeps Busy() true until PostExitLevel, so the map's handlers do not act on a board that is
    // out of sight.
    InHoldingState = true;
    PlayTrace::Write("map", "hold");
}

void MdToolControl::PostExitLevel() {
    // The mirror of PreEnterLevel and to be called once for each call of it: the camera values it
    // restores are the ones saved there.
    ShowHidden(false);
    if (MapRenderer* renderer = mapRenderer.Get())
        renderer->gameObject()->SetActive(true);
    if (engine::Transform* spawn = mdSpawnNode.Get())
        spawn->gameObject()->SetActive(true);
    if (MdBoard* area = board.Get())
        area->gameObject()->SetActive(true);
    if (LdUiManager* ui = uiManager.Get())
        ui->EnterMapEditMode();
    // True marks a return to a map that is still open; OpenMapAsync passes false.
    if (MdToolUpdateLoop* loop = mdToolUpdateLoop.Get())
        loop->Enter(true);
    CameraManager::SafeHardLookAt(camParams.CamPos);
    if (LdCameraManager* camera = ldCameraManager.Get())
        camera->RestoreLastCamParmas(&camParams);
    // The counterpart of ActiveCameraBoundsControl, which the edit and snapshot flows send after
    // PreEnterLevel.
    GameUtil::Dispatch(this, MDEvent::DeActiveCameraBoundsControl);
    InHoldingState = false;
    PlayTrace::Write("map", "resume");
}

// ---- Small services

bool MdToolControl::Busy() const {
    // Three reasons to refuse a map action: no map is open, a flow is loading, or a level has the
    // screen.
    return !open_ || GameLauncher::InLoadingState || InHoldingState;
}

bool MdToolControl::DrawThumbnail() const {
    const MapRenderer* renderer = mapRenderer.Get();
    return renderer ? renderer->drawThumbnail : true;
}

void MdToolControl::ShowHidden(bool shown) {
    for (const auto& object : disableOnEditBegin)
        if (engine::GameObject* target = object.Get())
            target->SetActive(shown);
}

void MdToolControl::MarkChange() {
    MdToolUpdateLoop::MarkChange();
}

// Draws until the uid is neither zero nor in use. The nodes alone are not enough, as the folder
// may hold levels that are not on the map; the levels alone are not enough either, as blanks and
// notes have none. Reads all levels of the folder on each call.
int32_t MdToolControl::NewUid() const {
    std::unordered_set<int32_t> taken;
    for (const auto& node : mdLevelDatas)
        taken.insert(node->uid);
    for (const auto& level : LdDataManager::GetAllLevelData(loadedMapData ? loadedMapData->FolderPath() : ""))
        taken.insert(level->uid);
    int32_t uid = 0;
    while (uid == 0 || taken.count(uid) > 0)
        uid = GameUtil::GenerateUID();
    return uid;
}

// Compares the node's address and not its uid, and skips references whose unit is gone. Null when
// the node has no unit.
MdUnit* MdToolControl::UnitOf(const MdLevelData& node) const {
    for (const auto& ref : mdUnits)
        if (MdUnit* unit = ref.Get(); unit && unit->data() == &node)
            return unit;
    return nullptr;
}

void MdToolControl::TraceNodes() const {
    // Returns before the index is built, so a session without a trace does not pay for it.
    if (!PlayTrace::IsOpen())
        return;
    // The trace names link targets by their place in the list and not by uid. With a repeated uid
    // the first place counts.
    std::unordered_map<int32_t, size_t> index;
    for (size_t i = 0; i < mdLevelDatas.size(); ++i)
        index.try_emplace(mdLevelDatas[i]->uid, i);
    for (size_t i = 0; i < mdLevelDatas.size(); ++i) {
        const MdLevelData& node = *mdLevelDatas[i];
        std::string links;
        // Keeps only live links to nodes on the map. Links to places 2 and 5 end the line with "->
        // 2,5", no links with a bare "->".
        for (const auto& [uid, target] : node.LineData())
            if (const auto at = index.find(uid); at != index.end() && target.lock())
                links += (links.empty() ? " " : ",") + std::to_string(at->second);
        PlayTrace::Write("map",
                         fmt::format("node {0} {1} {2} {3} {4} {5} ->{6}", i, NodeTypeName(node.nodeType),
                                     ExtraTypeName(node.extraType), PlayTrace::Quote(node.levelName),
                                     PlayTrace::Vector(node.position), PlayTrace::Quote(node.DisplayTitle()),
                                     links));
    }
}

std::optional<std::string> MdToolControl::SelectionText() const {
    const MdToolUpdateLoop* loop = mdToolUpdateLoop.Get();
    // No value means that no map is open, which differs from the bare "select" of an open map with
    // nothing selected.
    if (!open_ || !loop)
        return std::nullopt;
    std::string text = "select";
    // The numbers are places in the node list, as in TraceNodes: with the first and fourth node
    // selected the text is "select 0 3".
    for (size_t i = 0; i < mdLevelDatas.size(); ++i)
        if (const MdUnit* unit = UnitOf(*mdLevelDatas[i]); unit && unit->isSelected)
            text += " " + std::to_string(i);
    return text;
}

void MdToolControl::TraceLink(const MdLevelData& from, const MdLevelData& to, bool on) const {
    const auto indexOf = [&](const MdLevelData& node) {
        for (size_t i = 0; i < mdLevelDatas.size(); ++i)
            if (mdLevelDatas[i].get() == &node)
                return static_cast<int>(i);
        // Stands in the trace for a node that is not in the list.
        return -1;
    };
    PlayTrace::Write("map", fmt::format("link {0} {1} {2}", indexOf(from), indexOf(to), on ? "on" : "off"));
}

void MdToolControl::RecordLastMenuPos() {
    // Kept because the cursor moves on to the menu entry; CopyUnit and UpdateLevelUnit place their
    // new nodes from this point.
    lastMenuPos = WorldGrid::CursorWorldPosRaw;
}

void MdToolControl::EditMapKey() {
    if (Busy() || !loadedMapData)
        return;
    // Sends the present key along as the text to start from, empty when the map has none.
    GameUtil::Dispatch(this, MDEvent::EditMapKey, loadedMapData->mapKey.value_or(std::string()));
}

void MdToolControl::ClearDirtyLevelList() {
    if (!loadedMapData || !loadedMapData->dirtyLevelList)
        return;
    loadedMapData->dirtyLevelList->clear();
    TextNotification::Show("Clear Dirty Level List");
}

void MdToolControl::MarkLevelDirty(const std::string& /*levelName*/, int32_t levelUid) {
    if (!loadedMapData)
        return;
    for (const auto& node : mdLevelDatas)
        if (node->uid == levelUid) {
            // The list is optional in the map data and comes into being with the first mark.
            if (!loadedMapData->dirtyLevelList)
                loadedMapData->dirtyLevelList.emplace();
            // Stores the title as it reads now, so numbering the map again later does not change
            // the entry.
            loadedMapData->dirtyLevelList->push_back(node->DisplayTitle());
            TextNotification::Show("Mark Dirty Level " + node->DisplayTitle());
            return;
        }
}

// Called for a level whose uid may or may not be on the map. A known one just reloads its
// thumbnail; an unknown one gets a node where the menu was last opened, provided the level can be
// read.
void MdToolControl::UpdateLevelUnit(const std::string& levelName, int32_t levelUid) {
    for (const auto& node : mdLevelDatas)
        if (node->uid == levelUid) {
            node->LoadThumbnail();
            return;
        }
    if (!LdDataManager::IsLevelDataExist(levelName))
        return;
    const auto level = LdDataManager::GetLevelData(levelName);
    if (!level)
        return;
    // The node's path has to name the folder that is found by the level's name, or
    // ResolveLevelFolder would refuse the node later.
    level->path = LdDataManager::FullToShortPath(LdDataManager::GetLevelFolderPath(levelName));
    auto node = std::make_shared<MdLevelData>(*level, LdDataManager::ReadingFolderPath);
    node->LoadThumbnail();
    node->position = {lastMenuPos.x, lastMenuPos.y};
    mdLevelDatas.push_back(node);
    MakeUnit(node);
    // Keeps the list to be saved in step with the nodes.
    if (loadedMapData)
        loadedMapData->mapLevelDataList = mdLevelDatas;
    if (MapRenderer* renderer = mapRenderer.Get())
        renderer->SetUnits(mdUnits);
    MarkChange();
}

void MdToolControl::UpdateLevelDisplayTitle(bool shouldPrintResult) {
    MdMapTitles::UpdateDisplayTitles(mdLevelDatas, shouldPrintResult);
}

void MdToolControl::UpdateAllUnitsCollider() {
    // Asked once, so all units are sized for the same display.
    const bool thumbnails = DrawThumbnail();
    for (const auto& ref : mdUnits)
        if (MdUnit* unit = ref.Get())
            unit->UpdateColliderSize(thumbnails);
}

// The gate before a level's folder is played, edited, copied, renamed or deleted. It gives the
// normalised folder, or shows a notice and gives no value, so callers can simply stop.
std::optional<std::string> MdToolControl::ResolveLevelFolder(const MdLevelData& node) const {
    const std::string& name = node.levelName;
    if (name.empty() || node.path.empty() || !LdDataHelper::IsSafeName(name) ||
        !LdDataManager::IsLevelDataExist(name)) {
        TextNotification::Show("Level missing: " + name);
        return std::nullopt;
    }
    // The name is looked up in the folder now being read, while the node remembers where its level
    // came from. If both places hold a level of the same name, the two paths differ and the action
    // stops before it touches the wrong one.
    const std::string byName = Normal(LdDataManager::GetLevelFolderPath(name));
    if (Normal(LdDataManager::ShortToFullPath(node.path)) != byName) {
        TextNotification::Show("Level not in this folder: " + name);
        return std::nullopt;
    }
    return byName;
}

// ---- Exit and dialogs

void MdToolControl::OnTryExitEdit() {
    if (Busy())
        return;
    // With changes the way leads over the dialog: submitting it saves and then leaves, denying it
    // leaves at once. Without changes the map closes directly.
    if (MdToolUpdateLoop::HaveChanges)
        GameUtil::Dispatch(this, MDEvent::AskSaveMap);
    else
        GameUtil::Dispatch(this, MDEvent::ExitEditMap);
}

void MdToolControl::OnMdAskSaveMap() {
    ShowDialog(this, MD_SAVE_MAP);
}

void MdToolControl::OnMdAskReorderLevel() {
    if (Busy())
        return;
    ShowDialog(this, MD_REORDER_LEVEL);
}

void MdToolControl::OnMdAskDeleteUnit() {
    if (Busy())
        return;
    ShowDialog(this, MD_DELETE_UNIT);
}

// The dialog event is shared, so the key decides and unknown keys are ignored.
void MdToolControl::OnConfirmDialogSubmit(std::string key) {
    if (key == MD_REORDER_LEVEL) {
        GameUtil::Dispatch(this, MDEvent::ReorderLevel);
    } else if (key == MD_SAVE_MAP) {
        GameUtil::Dispatch(this, MDEvent::ConfirmSaveMap);
    } else if (key == MD_DELETE_UNIT) {
        // A remembered unit means that OnDeleteUnit asked for that single node; without one the
        // answer belongs to the selected group.
        if (MdUnit* unit = pendingDelete_.Get()) {
            // Forgotten before deleting, so a later confirmation for a group does not meet it.
            pendingDelete_ = nullptr;
            DeleteUnit(unit);
        } else if (MdToolUpdateLoop* loop = mdToolUpdateLoop.Get()) {
            loop->ConfirmDeletGroupUnit();
        }
    }
}

void MdToolControl::OnConfirmDialogDeny(std::string key) {
    if (key == MD_SAVE_MAP)
        GameUtil::Dispatch(this, MDEvent::CancelSaveMap);
    else if (key == MD_DELETE_UNIT)
        pendingDelete_ = nullptr;
}

void MdToolControl::OnConfirmSaveMap() {
    // A listener cannot wait for the task, so it runs on by itself; SaveAndExit closes the map
    // when it is done.
    SaveAndExit().Forget();
}

void MdToolControl::OnCancelSaveMap() {
    GameUtil::Dispatch(this, MDEvent::ExitEditMap);
}

void MdToolControl::OnSaveMap() {
    if (Busy())
        return;
    SaveMapAsync().Forget();
}

void MdToolControl::OnTextInputSubmit(std::string key, std::optional<std::string> /*oldText*/,
                                      std::string newText) {
    if (key != MD_EDIT_NOTE && key != MD_EDIT_SCENE)
        return;
    // The dialog answers with a text but no unit, so the one remembered when it was opened is
    // used. If that unit is gone, the text is dropped.
    MdUnit* unit = operatingUnit.Get();
    if (!unit || !unit->data())
        return;
    // Notes and scenes share this field, which is why both keys end here.
    unit->data()->description = newText;
    MarkChange();
}

// ---- Node editing

void MdToolControl::OnCreateBlankUnit() {
    if (Busy())
        return;
    // Has no level behind it, yet needs a uid of its own because links are stored by uid.
    auto node = std::make_shared<MdLevelData>(MdNodeType::Blank, NewUid());
    node->position = {WorldGrid::CursorWorldPosRaw.x, WorldGrid::CursorWorldPosRaw.y};
    mdLevelDatas.push_back(node);
    MakeUnit(node);
    // The map data keeps a separate list; a node missing there would be on the board but not in
    // the saved map.
    if (loadedMapData)
        loadedMapData->mapLevelDataList = mdLevelDatas;
    if (MapRenderer* renderer = mapRenderer.Get())
        renderer->SetUnits(mdUnits);
    MarkChange();
}

void MdToolControl::OnCreateNoteUnit() {
    if (Busy())
        return;
    auto node = std::make_shared<MdLevelData>(MdNodeType::Note, NewUid());
    node->position = {WorldGrid::CursorWorldPosRaw.x, WorldGrid::CursorWorldPosRaw.y};
    mdLevelDatas.push_back(node);
    MdUnit* unit = MakeUnit(node);
    if (loadedMapData)
        loadedMapData->mapLevelDataList = mdLevelDatas;
    if (MapRenderer* renderer = mapRenderer.Get())
        renderer->SetUnits(mdUnits);
    MarkChange();
    // Asked last, when the note is fully on the map: closing the dialog without a text leaves an
    // empty note, not a half-made one.
    EditNote(unit);
}

void MdToolControl::EditNote(MdUnit* unit) {
    if (Busy() || !unit || !unit->data())
        return;
    // Remembered for OnTextInputSubmit, which gets only the key and the text.
    operatingUnit = unit;
    ShowDialog(this, MD_EDIT_NOTE, unit->data()->description.value_or(std::string()));
}

void MdToolControl::EditScene(MdUnit* unit) {
    if (Busy() || !unit || !unit->data())
        return;
    operatingUnit = unit;
    ShowDialog(this, MD_EDIT_SCENE, unit->data()->description.value_or(std::string()));
}

void MdToolControl::OnEditNoteType(MdUnit* unit) {
    if (Busy() || !unit || !unit->data())
        return;
    MdLevelData& node = *unit->data();
    // Swaps between the two kinds of note; other nodes are left as they are and no change is
    // marked.
    if (node.nodeType == MdNodeType::Note)
        node.nodeType = MdNodeType::Plot;
    else if (node.nodeType == MdNodeType::Plot)
        node.nodeType = MdNodeType::Note;
    else
        return;
    // A designer who swapped a note expects the save question.
    MarkChange();
}

void MdToolControl::OnSetUnitExtraType(MdUnit* unit, MdExtraType extra) {
    if (Busy() || !unit || !unit->data())
        return;
    // The titles are not rebuilt, because the extra type has no part in the numbering.
    unit->data()->extraType = extra;
    MarkChange();
}

void MdToolControl::OnSetUnitNodeType(MdUnit* unit, MdNodeType type) {
    if (Busy() || !unit || !unit->data())
        return;
    MdToolUpdateLoop* loop = mdToolUpdateLoop.Get();
    // For a group only the two numbered level types are applied, to all members at once. A single
    // unit takes whatever type is asked for.
    if (loop && loop->InGroup(unit)) {
        if (type == MdNodeType::MainLevel || type == MdNodeType::BranchLevel) {
            bool changed = false;
            for (MdUnit* member : loop->GroupUnits())
                if (MdLevelData* node = member->data(); node && node->nodeType != type) {
                    node->nodeType = type;
                    changed = true;
                }
            // Once after the loop, since each rebuild walks the whole map.
            if (changed)
                UpdateLevelDisplayTitle(false);
        }
    } else {
        // Any change of type can change what the walk numbers, a start or a blank included.
        unit->data()->nodeType = type;
        unit->UpdateColliderSize(DrawThumbnail());
        UpdateLevelDisplayTitle(false);
    }
    MarkChange();
}

void MdToolControl::RenameUnit(MdUnit* unit) {
    if (Busy() || !unit)
        return;
    // The new name arrives later with RenameUnitSubmit, which does not name the unit.
    operatingUnit = unit;
}

// Renames on disk and leaves the node alone. Callers set the node's name only when a value comes
// back, so a refused rename leaves map and disk in agreement.
std::optional<std::string> MdToolControl::RenameLevelFolder(const MdLevelData& node, std::string newName) {
    if (!ResolveLevelFolder(node))
        return std::nullopt;
    if (!LevelCreator::RenameLevel(node.levelName, newName))
        return std::nullopt;
    return newName;
}

void MdToolControl::OnRenameUnitSubmit(std::string newName) {
    if (Busy())
        return;
    // Blanks and notes have no folder to rename and are passed over.
    if (MdUnit* unit = operatingUnit.Get(); unit && unit->data() && unit->data()->IsLevelNode())
        if (const auto renamed = RenameLevelFolder(*unit->data(), newName))
            unit->data()->SetLevelName(*renamed);
    operatingUnit = nullptr;
    MarkChange();
}

void MdToolControl::ClearConnectedLevel(MdLevelData& node) {
    // A link is kept by the node it starts from, so the incoming ones are found by asking all the
    // others; the node's own links go last.
    for (const auto& other : mdLevelDatas)
        if (other->IsConnectedToLevel(node.uid))
            other->DisConnectLevel(node);
    node.DisconnectAllLevel();
}

void MdToolControl::OnDeleteLines(MdUnit* unit) {
    if (Busy() || !unit || !unit->data())
        return;
    MdToolUpdateLoop* loop = mdToolUpdateLoop.Get();
    // A unit in the group stands for the whole group, otherwise for itself alone. The titles are
    // rebuilt once at the end.
    if (loop && loop->InGroup(unit)) {
        for (MdUnit* member : loop->GroupUnits())
            if (MdLevelData* node = member->data())
                ClearConnectedLevel(*node);
    } else {
        ClearConnectedLevel(*unit->data());
    }
    UpdateLevelDisplayTitle(false);
    MarkChange();
}

void MdToolControl::OnDeleteUnit(MdUnit* unit) {
    if (Busy() || !unit)
        return;
    MdToolUpdateLoop* loop = mdToolUpdateLoop.Get();
    if (loop && loop->InGroup(unit)) {
        // DeleteUnit removes each member from the loop's own selection list while this goes on;
        // the pointers gathered here are a separate list.
        for (MdUnit* member : loop->GroupUnits())
            DeleteUnit(member);
        loop->ClearSelection();
        return;
    }
    const MdLevelData* node = unit->data();
    // A node whose level is on disk asks first: the level's folder goes at once, and not saving the
    // map does not bring it back.
    if (node && node->IsLevelNode() && !node->levelName.empty() &&
        LdDataManager::IsLevelDataExist(node->levelName)) {
        // Kept until the dialog is answered: submitting deletes it, denying forgets it.
        pendingDelete_ = unit;
        ShowDialog(this, MD_DELETE_UNIT, node->levelName);
        return;
    }
    DeleteUnit(unit);
}

void MdToolControl::DeleteUnit(MdUnit* unit) {
    if (!unit || !unit->data())
        return;
    // Holds the node alive to the end, as the steps below take it out of the lists that own it.
    const std::shared_ptr<MdLevelData> node = unit->Data();
    if (node->IsLevelNode() && !node->levelName.empty() && LdDataManager::IsLevelDataExist(node->levelName)) {
        // The folder is settled before anything else changes. If it is refused, the node stays on
        // the map with its links. A node whose level is no longer on disk skips this and is simply
        // removed.
        const auto folder = ResolveLevelFolder(*node);
        if (!folder)
            return;
        LdDataManager::DeleteFolder(*folder);
    }
    ClearConnectedLevel(*node);
    std::erase(mdLevelDatas, node);
    if (loadedMapData)
        loadedMapData->mapLevelDataList = mdLevelDatas;
    // References whose unit is already gone are cleared out in the same pass.
    std::erase_if(mdUnits, [&](const engine::Ref<MdUnit>& ref) { return ref.Get() == unit || !ref.Get(); });
    engine::Destroy(unit->gameObject());
    if (MdToolUpdateLoop* loop = mdToolUpdateLoop.Get()) {
        // The update loop keeps its own references to selected units and has to forget this one
        // too.
        std::erase_if(loop->groupSelectUnits,
                      [&](const engine::Ref<MdUnit>& ref) { return ref.Get() == unit; });
        if (loop->selectedUnit.Get() == unit)
            loop->selectedUnit = nullptr;
    }
    if (MapRenderer* renderer = mapRenderer.Get())
        renderer->SetUnits(mdUnits);
    // The removed links may have cut off or moved up other nodes, so the numbers are counted
    // again.
    UpdateLevelDisplayTitle(false);
    MarkChange();
}

void MdToolControl::OnEditMapKeySubmit(std::string text) {
    if (!loadedMapData)
        return;
    // The key goes into play titles, snapshot names and the test table from the next use on.
    loadedMapData->mapKey = text;
    TextNotification::Show("New Map Key: " + text);
    MarkChange();
}

// ---- Layout tools

void MdToolControl::OnFlatX(MdUnit* unit) {
    MdToolUpdateLoop* loop = mdToolUpdateLoop.Get();
    if (Busy() || !loop || !loop->InGroup(unit))
        return;
    // The clicked unit sets the line and stays in place; the others move sideways into its column.
    const float x = unit->Position().x;
    for (MdUnit* member : loop->GroupUnits())
        member->SetPositionX(x);
    MarkChange();
}

void MdToolControl::OnFlatY(MdUnit* unit) {
    MdToolUpdateLoop* loop = mdToolUpdateLoop.Get();
    if (Busy() || !loop || !loop->InGroup(unit))
        return;
    // The same for a row: the others move up or down to the clicked unit's height.
    const float y = unit->Position().y;
    for (MdUnit* member : loop->GroupUnits())
        member->SetPositionY(y);
    MarkChange();
}

void MdToolControl::OnSnapToGrid(MdUnit* unit) {
    MdToolUpdateLoop* loop = mdToolUpdateLoop.Get();
    if (Busy() || !loop || !loop->InGroup(unit))
        return;
    const auto members = loop->GroupUnits();
    // There is a first member, as the clicked unit was just found in the group. Its z is used for
    // all the levels that are moved.
    engine::Vector3 topLeft = members.front()->Position();
    std::vector<MdUnit*> levels;
    std::vector<engine::Vector2> positions;
    for (MdUnit* member : members)
        if (member->data() && member->data()->IsLevelNode()) {
            const engine::Vector3 at = member->Position();
            // The corner is the smallest x and the largest y, because y grows upwards: levels at
            // 3, -2 and 12, 1 give 3, 1 if the first member lies within them.
            topLeft.x = std::min(topLeft.x, at.x);
            topLeft.y = std::max(topLeft.y, at.y);
            levels.push_back(member);
            positions.push_back({at.x, at.y});
        }
    const auto placed = MdMapLayout::SnapToGrid(positions, {topLeft.x, topLeft.y});
    // The places come back in the order the positions were given, so both lists share one index.
    for (size_t i = 0; i < levels.size(); ++i)
        levels[i]->SetPosition({placed[i].x, placed[i].y, topLeft.z});
    MarkChange();
}

// ---- Reorder and the test table

void MdToolControl::OnReorderLevel() {
    if (Busy())
        return;
    // ReorderChain finds its head through the links and does not look for a start node, so that is
    // checked here before any folder is renamed.
    if (!std::any_of(mdLevelDatas.begin(), mdLevelDatas.end(),
                     [](const auto& node) { return node->IsStartNode(); })) {
        TextNotification::Show("Re-Order needs a start node");
        return;
    }
    std::string lines;
    int position = 0;
    for (const auto& node : MdMapTitles::ReorderChain(mdLevelDatas)) {
        // Nodes without a level take no number.
        if (!node->IsLevelNode() || node->levelName.empty())
            continue;
        const std::string old = node->levelName;
        // Renaming goes folder by folder. A refused one keeps its old name, and the log then shows
        // the same name twice.
        if (const auto renamed = RenameLevelFolder(*node, LevelCreator::NumberedName(old, position)))
            node->SetLevelName(*renamed);
        // Counts from 0 and moves on even after a refused rename, so the later levels keep the
        // numbers of their places. A chain of level, blank, level uses 0 and 1.
        ++position;
        lines += fmt::format(LevelCreator::LOG_FORMAT, old, node->levelName) + "\n";
    }
    engine::Log::Info("{0}", lines);
    TextNotification::Show("Re-Order done");
    MarkChange();
}

void MdToolControl::OnGenerateTestTable() {
    if (Busy() || !levelTestUnitSettings)
        return;
    // Set up afresh for each table, before the first level is added.
    levelTestUnitSettings->Init();
    std::vector<std::shared_ptr<MdLevelData>> levels;
    // The rows follow the title walk, so levels that cannot be reached from the start are left
    // out.
    for (const auto& node : MdMapTitles::WalkOrder(mdLevelDatas))
        if (node->IsLevelNode())
            levels.push_back(node);
    if (levels.empty())
        return;
    // The task gets its own list and its own copy of the key, so edits to the map's list or key
    // while it runs do not alter them.
    RunTestTable(std::move(levels),
                 loadedMapData ? loadedMapData->mapKey.value_or(std::string()) : std::string())
        .Forget();
}

engine::Task<void> MdToolControl::RunTestTable(std::vector<std::shared_ptr<MdLevelData>> levels,
                                               std::string mapKey) {
    std::string text;
    for (const auto& node : levels) {
        // A level that cannot be read adds no row, and the table goes on with the next one.
        if (const auto level = LdDataManager::GetLevelDataByPath(node->path))
            levelTestUnitSettings->AppendLevelTest(text, mapKey, node->DisplayTitle(), *level);
        co_await engine::DelayFrame(1, destroyToken());
    }
    engine::Log::Info("{0}", text);
    // The finished table goes to the clipboard in one piece as well as to the log.
    engine::services::Clipboard::Get().SetText(text);
}

// ---- Level actions

std::string MdToolControl::PlayTitle(const MdLevelData& node) const {
    // A map without a key uses an empty one in the title.
    const std::string key = loadedMapData ? loadedMapData->mapKey.value_or(std::string()) : std::string();
    return fmt::format("{0} ({1})", node.levelName,
                       fmt::format(MdDataManager::DIALOG_PREFIX_FORMAT, key, node.DisplayTitle()));
}

std::shared_ptr<MdLevelData> MdToolControl::GetNextLevelData(const MdLevelData& node, MdNodeType type) {
    // Blank chains are followed by their first blank link only; a depth bound ends a blank cycle.
    const MdLevelData* current = &node;
    for (int depth = 0; current && depth < static_cast<int>(MapLimits::kMaxNodes); ++depth) {
        if (!current->HaveConnectedLevel())
            return nullptr;
        std::shared_ptr<MdLevelData> blank;
        // The first link of the wanted type wins over any blank, wherever the blank stands. With
        // links to blank X and branch Y and a main level wanted, Y does not fit, X is remembered,
        // and the search goes on with X's links.
        for (const auto& [uid, link] : current->LineData()) {
            auto target = link.lock();
            if (!target)
                continue;
            if (target->Type() == type)
                return target;
            if (!blank && target->Type() == MdNodeType::Blank)
                blank = std::move(target);
        }
        if (!blank)
            return nullptr;
        // A plain pointer is enough because the map's node list, not this local, keeps the blank
        // alive.
        current = blank.get();
        // Back at the first node, so the blanks form a ring without a match.
        if (current == &node)
            return nullptr;
    }
    return nullptr;
}

void MdToolControl::OnPlayLevel(MdUnit* unit) {
    if (Busy() || !unit || !unit->data() || !unit->data()->IsLevelNode())
        return;
    // Only the check and its notice matter here; PlayFlow plays the level by name.
    if (!ResolveLevelFolder(*unit->data()))
        return;
    PlayFlow(unit->Data(), false).Forget();
}

// Plays a level, either from the map or, with next set, straight after another one. The second
// case finds the map already put aside.
engine::Task<void> MdToolControl::PlayFlow(std::shared_ptr<MdLevelData> node, bool next) {
    LevelCreator* library = creator.Get();
    if (!library)
        co_return;
    currentLevelData = node;
    // Set before the curtain's wait, so a second click meanwhile is refused by Busy().
    GameLauncher::InLoadingState = true;
    if (!next)
        GameLauncher::GameMode = GameMode::MdPlayLevel;
    engine::Task<void> show = LdCurtain::Show();
    co_await show;
    if (!next) {
        // Not repeated for the next level: it would overwrite the camera saved from the map with
        // the one of the level just played.
        PreEnterLevel();
    } else if (LdToolControl* tool = library->ldTool.Get()) {
        // The editor was not left between the two levels, so the tiles and theme of the last one
        // are cleared by hand before the new one loads.
        if (LayerGridManager* layers = tool->layerManager.Get())
            layers->ClearLayers();
        if (TileThemeControl* theme = tool->tileThemeControl.Get())
            theme->Clear();
        co_await engine::Delay(kStepWaitMs, destroyToken());
    }
    const std::string title = PlayTitle(*node);
    PlayTrace::Write("map", fmt::format("play {0} {1}", PlayTrace::Quote(node->levelName),
                                        PlayTrace::Quote(node->DisplayTitle())));
    engine::Task<void> play = library->OnPlayLevelFromMap(node->levelName, title);
    co_await play;
}

void MdToolControl::ExitPlayLevel(bool toBranch) {
    if (GameLauncher::GameMode != GameMode::MdPlayLevel)
        return;
    // With continuous play on, the end of a level leads to the next one, and toBranch chooses the
    // side path. Otherwise it leads back to the map.
    if (AutoPlayNextLevel)
        GameUtil::Dispatch(this, MDEvent::PlayNextLevel, toBranch);
    else
        GameUtil::Dispatch(this, LDEvent::ExitPlayLevel);
}

void MdToolControl::OnPlayNextLevel(bool playBranch) {
    if (GameLauncher::GameMode != GameMode::MdPlayLevel)
        return;
    if (!currentLevelData) {
        GameUtil::Dispatch(this, LDEvent::ExitPlayLevel);
        return;
    }
    // Without a branch the search stays with the present type, so a main level leads to the next
    // main level and a branch to a further branch.
    const MdNodeType type = playBranch ? MdNodeType::BranchLevel : currentLevelData->Type();
    auto next = GetNextLevelData(*currentLevelData, type);
    // The end of the line, a node without a name and a level missing on disk all lead back to the
    // map.
    if (next && !next->levelName.empty() && LdDataManager::IsLevelDataExist(next->levelName))
        PlayFlow(std::move(next), true).Forget();
    else
        GameUtil::Dispatch(this, LDEvent::ExitPlayLevel);
}

void MdToolControl::OnExitPlayLevel() {
    // The event is shared with play outside the map, which this mode check leaves alone.
    if (GameLauncher::GameMode != GameMode::MdPlayLevel)
        return;
    ExitPlayFlow().Forget();
}

engine::Task<void> MdToolControl::ExitPlayFlow() {
    LevelCreator* library = creator.Get();
    LdToolControl* tool = library ? library->ldTool.Get() : nullptr;
    GameLauncher::InLoadingState = true;
    engine::Task<void> show = LdCurtain::Show();
    co_await show;
    // Without a tool there is no level to close, but the map still has to come back.
    if (tool) {
        tool->ExitPlayModeProcess();
        engine::Task<void> exit = tool->ExitLevelEditor();
        co_await exit;
    }
    // Done behind the closed curtain, so the board is in place before anything is seen.
    PostExitLevel();
    GameLauncher::GameMode = GameMode::MdEdit;
    currentLevelData = nullptr;
    // Before the curtain opens, so the map takes clicks again as soon as it shows.
    GameLauncher::InLoadingState = false;
    engine::Task<void> hide = LdCurtain::Hide();
    co_await hide;
}

void MdToolControl::OnEditLevel(MdUnit* unit) {
    if (Busy() || !unit || !unit->data() || !unit->data()->IsLevelNode())
        return;
    if (!ResolveLevelFolder(*unit->data()))
        return;
    // Read before the flow starts: a level that fails here leaves the map on screen untouched.
    auto level = LdDataManager::GetLevelData(unit->data()->levelName);
    if (!level)
        return;
    currentLevelData = unit->Data();
    EditFlow(std::move(level)).Forget();
}

void MdToolControl::OnCreateLevel() {
    if (Busy())
        return;
    // An empty level tells EditFlow to make a new one.
    EditFlow(nullptr).Forget();
}

// Hands the screen to the level editor and ends while the level is still open, so on success
// PostExitLevel is not called here and the map stays on hold.
engine::Task<void> MdToolControl::EditFlow(std::shared_ptr<LevelData> level) {
    LevelCreator* library = creator.Get();
    LdToolControl* tool = library ? library->ldTool.Get() : nullptr;
    if (!tool)
        co_return;
    // Given the mode that belongs to the map and marked done once the level is up; an earlier end
    // leaves it unmarked.
    FlowScope scope{GameMode::MdEdit};
    GameLauncher::GameMode = GameMode::LdEditLevel;
    GameLauncher::InLoadingState = true;
    engine::Task<void> show = LdCurtain::Show();
    co_await show;
    // Behind the curtain, and outside the try block: the failure path below calls PostExitLevel,
    // which relies on this having run.
    PreEnterLevel();
    try {
        GameUtil::Dispatch(this, MDEvent::ActiveCameraBoundsControl);
        if (level) {
            engine::Task<void> load = tool->LoadLevelAsync(std::move(level), std::nullopt);
            co_await load;
        } else {
            engine::Task<void> create = tool->CreateLevelAsync();
            co_await create;
        }
        engine::Task<void> hide = LdCurtain::Hide();
        co_await hide;
        // The tools appear once the curtain is gone and the level is loaded.
        GameUtil::Dispatch(this, LDEvent::SetLdToolVisible, true);
        GameLauncher::InLoadingState = false;
        scope.done = true;
    } catch (const engine::OperationCanceled&) {
        // A cancelled wait is no failed load: it is passed on without an error in the log and
        // without bringing the map back.
        throw;
    } catch (const std::exception& error) {
        engine::Log::Error("The map designer could not open the level: {0}", error.what());
        // The level did not open, so the hold taken above is undone here.
        PostExitLevel();
    }
}

void MdToolControl::OnSnapshotLevel(MdUnit* unit) {
    if (Busy() || !unit || !unit->data() || !unit->data()->IsLevelNode())
        return;
    SnapshotFlow(unit->Data(), true).Forget();
}

// Loads one level, takes its picture and leaves the editor again. With alone set it also handles
// the curtain, the mode and the hold on the map; otherwise SnapshotAllFlow has done so for the
// whole run.
engine::Task<void> MdToolControl::SnapshotFlow(std::shared_ptr<MdLevelData> node, bool alone) {
    LevelCreator* library = creator.Get();
    LdToolControl* tool = library ? library->ldTool.Get() : nullptr;
    if (!tool)
        co_return;
    const std::string key = loadedMapData ? loadedMapData->mapKey.value_or(std::string()) : std::string();
    const std::string name = fmt::format(SNAPSHOT_FORMAT, key, node->DisplayTitle());
    // The name, the level's folder and the level itself are checked before the scene is touched,
    // so these early returns have nothing to undo.
    if (!LdDataHelper::IsSafeName(name)) {
        TextNotification::Show("Snapshot name not allowed: " + name);
        co_return;
    }
    if (!ResolveLevelFolder(*node))
        co_return;
    auto level = LdDataManager::GetLevelData(node->levelName);
    if (!level)
        co_return;
    // Stays empty within a full run, whose own scope covers all levels.
    std::optional<FlowScope> scope;
    if (alone) {
        scope.emplace(FlowScope{GameMode::MdEdit});
        GameLauncher::GameMode = GameMode::LdEditLevel;
        GameLauncher::InLoadingState = true;
        engine::Task<void> show = LdCurtain::Show();
        co_await show;
        PreEnterLevel();
    }
    GameUtil::Dispatch(this, MDEvent::ActiveCameraBoundsControl);
    engine::Task<void> load = tool->LoadLevelAsync(std::move(level), std::nullopt);
    co_await load;
    // A single snapshot is taken with the curtain open; in a full run it stays closed.
    if (alone) {
        engine::Task<void> hide = LdCurtain::Hide();
        co_await hide;
    }
    engine::Task<void> snapshot = tool->TakeSnapshot(name);
    co_await snapshot;
    // Closed again before the editor is left, so the change back to the map is hidden.
    if (alone) {
        engine::Task<void> show = LdCurtain::Show();
        co_await show;
    }
    engine::Task<void> exit = tool->ExitLevelEditor();
    co_await exit;
    if (!alone)
        co_return;
    // The map returns before the mode and the loading flag are reset, and the curtain opens last.
    PostExitLevel();
    GameLauncher::GameMode = GameMode::MdEdit;
    GameLauncher::InLoadingState = false;
    scope->done = true;
    engine::Task<void> hide = LdCurtain::Hide();
    co_await hide;
}

void MdToolControl::OnSnapshotAllLevels() {
    if (Busy())
        return;
    std::vector<std::shared_ptr<MdLevelData>> levels;
    // In the order of the titles. Scenes are numbered like main levels but are not included, and
    // nodes out of reach have no title to name a picture by.
    for (const auto& node : MdMapTitles::WalkOrder(mdLevelDatas))
        if (node->Type() == MdNodeType::MainLevel || node->Type() == MdNodeType::BranchLevel)
            levels.push_back(node);
    if (!levels.empty())
        SnapshotAllFlow(std::move(levels)).Forget();
}

engine::Task<void> MdToolControl::SnapshotAllFlow(std::vector<std::shared_ptr<MdLevelData>> nodes) {
    LevelCreator* library = creator.Get();
    LdToolControl* tool = library ? library->ldTool.Get() : nullptr;
    if (!tool)
        co_return;
    // The loading flag and the curtain hold for the whole walk: no click reaches the map between levels.
    FlowScope scope{GameMode::MdEdit};
    GameLauncher::GameMode = GameMode::LdEditLevel;
    GameLauncher::InLoadingState = true;
    engine::Task<void> show = LdCurtain::Show();
    co_await show;
    PreEnterLevel();
    for (const auto& node : nodes) {
        // One after the other, as they share a single editor. A level that is refused returns
        // early, and the run goes on with the next.
        engine::Task<void> one = SnapshotFlow(node, false);
        co_await one;
    }
    PostExitLevel();
    GameLauncher::GameMode = GameMode::MdEdit;
    GameLauncher::InLoadingState = false;
    scope.done = true;
    engine::Task<void> hide = LdCurtain::Hide();
    co_await hide;
}

// Copies the level's folder under a free name and puts a node for it on the map. The new name is
// returned for OnMergeLevels, which merges into the copy.
std::optional<std::string> MdToolControl::CopyUnit(MdUnit* unit) {
    if (Busy() || !unit || !unit->data() || !unit->data()->IsLevelNode())
        return std::nullopt;
    const auto folder = ResolveLevelFolder(*unit->data());
    if (!folder)
        return std::nullopt;
    const std::string name = LdDataManager::GetUniqueLevelName(unit->data()->levelName);
    if (LdDataHelper::DuplicateFolder(*folder, name).empty())
        return std::nullopt;
    auto level = LdDataManager::GetLevelData(name);
    if (!level)
        return std::nullopt;
    // The copied folder still carries the uid of its source. It is replaced and saved at once;
    // otherwise the next load would meet the same uid twice and have to repair it.
    level->uid = NewUid();
    LdDataManager::SaveLevelData(*level);
    // Gives the node the folder that its name leads to, as ResolveLevelFolder later demands.
    level->path = LdDataManager::FullToShortPath(LdDataManager::GetLevelFolderPath(name));
    auto node = std::make_shared<MdLevelData>(*level, LdDataManager::ReadingFolderPath);
    node->LoadThumbnail();
    // Set off from the point where the menu was opened, not from the source node.
    node->position = {lastMenuPos.x + COPY_OFFSET.x, lastMenuPos.y + COPY_OFFSET.y};
    mdLevelDatas.push_back(node);
    MakeUnit(node);
    if (loadedMapData)
        loadedMapData->mapLevelDataList = mdLevelDatas;
    if (MapRenderer* renderer = mapRenderer.Get())
        renderer->SetUnits(mdUnits);
    MarkChange();
    return name;
}

void MdToolControl::OnMergeLevels(MdUnit* unit) {
    MdToolUpdateLoop* loop = mdToolUpdateLoop.Get();
    if (Busy() || !loop || !loop->InGroup(unit))
        return;
    // Gathered before the copy is made, so the sources are the group as it was when the menu was
    // used.
    const auto members = loop->GroupUnits();
    // The merge goes into this copy of the clicked level, so the clicked level itself is not the
    // target.
    const auto target = CopyUnit(unit);
    if (!target)
        return;
    std::vector<std::string> sources;
    // The clicked unit is left out because the copy already holds its content. Members without a
    // level or with a folder that is refused are skipped, and with none left the plain copy
    // remains.
    for (MdUnit* member : members)
        if (member != unit && member->data() && member->data()->IsLevelNode() &&
            ResolveLevelFolder(*member->data()))
            sources.push_back(member->data()->levelName);
    if (!sources.empty())
        LdLevelMerger::MergeLevels(*target, sources);
}

void MdToolControl::OnAssignSpecialTag(MdUnit* unit, std::string tag) {
    if (Busy())
        return;
    if (unit) {
        MdToolUpdateLoop* loop = mdToolUpdateLoop.Get();
        // A unit in the group passes the tag to all members, otherwise it gets the tag alone.
        std::vector<MdUnit*> targets;
        if (loop && loop->InGroup(unit))
            targets = loop->GroupUnits();
        else
            targets.push_back(unit);
        for (MdUnit* target : targets) {
            MdLevelData* node = target->data();
            if (!node || !node->IsLevelNode())
                continue;
            // The tag is part of the level's name, so setting it means renaming the folder; the
            // node follows only if that worked.
            if (const auto renamed =
                    RenameLevelFolder(*node, LevelCreator::TagDropName(node->levelName, tag, false)))
                node->SetLevelName(*renamed);
        }
    }
    MarkChange();
}

const engine::ListenerTable& MdToolControl::Listeners() const {
    using M = MdToolControl;
    // Built once and shared by all instances. UpdateAllUnitsCollider hangs on the tool bar's
    // SwitchNodeShow event, which is sent after the display flag has changed.
    static const engine::ListenerTable table{
        engine::On<&M::OnTryExitEdit>("OnTryExitEdit", {MDEvent::TryExitEditMap}),
        engine::On<&M::OnMdAskSaveMap>("OnMdAskSaveMap", {MDEvent::AskSaveMap}),
        engine::On<&M::OnMdAskReorderLevel>("OnMdAskReorderLevel", {MDEvent::AskReorderLevel}),
        engine::On<&M::OnMdAskDeleteUnit>("OnMdAskDeleteUnit", {MDEvent::AskDeleteUnit}),
        engine::On<&M::OnConfirmDialogSubmit>("OnConfirmDialogSubmit", {LDEvent::ConfirmDialogSubmit}),
        engine::On<&M::OnConfirmDialogDeny>("OnConfirmDialogDeny", {LDEvent::ConfirmDialogDeny}),
        engine::On<&M::OnConfirmSaveMap>("OnConfirmSaveMap", {MDEvent::ConfirmSaveMap}),
        engine::On<&M::OnCancelSaveMap>("OnCancelSaveMap", {MDEvent::CancelSaveMap}),
        engine::On<&M::OnSaveMap>("OnSaveMap", {MDEvent::SaveMap}),
        engine::On<&M::OnTextInputSubmit>("OnTextInputSubmit", {LDEvent::TextInputSubmit}),
        engine::On<&M::OnCreateBlankUnit>("OnCreateBlankUnit", {MDEvent::CreateBlankUnit}),
        engine::On<&M::OnCreateNoteUnit>("OnCreateNoteUnit", {MDEvent::CreateNoteUnit}),
        engine::On<&M::EditNote>("EditNote", {MDEvent::EditNote}),
        engine::On<&M::EditScene>("EditScene", {MDEvent::EditScene}),
        engine::On<&M::OnEditNoteType>("OnEditNoteType", {MDEvent::EditNoteType}),
        engine::On<&M::OnSetUnitNodeType>("OnSetUnitNodeType", {MDEvent::SetUnitNodeType}),
        engine::On<&M::OnSetUnitExtraType>("OnSetUnitExtraType", {MDEvent::SetUnitExtraType}),
        engine::On<&M::RenameUnit>("RenameUnit", {MDEvent::RenameUnit}),
        engine::On<&M::OnRenameUnitSubmit>("OnRenameUnitSubmit", {MDEvent::RenameUnitSubmit}),
        engine::On<&M::OnDeleteLines>("OnDeleteLines", {MDEvent::DeleteLines}),
        engine::On<&M::OnDeleteUnit>("OnDeleteUnit", {MDEvent::DeleteUnit}),
        engine::On<&M::OnEditMapKeySubmit>("OnEditMapKeySubmit", {MDEvent::EditMapKeySubmit}),
        engine::On<&M::UpdateAllUnitsCollider>("UpdateAllUnitsCollider", {MDEvent::SwitchNodeShow}),
        engine::On<&M::OnFlatX>("OnFlatX", {MDEvent::FlatX}),
        engine::On<&M::OnFlatY>("OnFlatY", {MDEvent::FlatY}),
        engine::On<&M::OnSnapToGrid>("OnSnapToGrid", {MDEvent::SnapToGrid}),
        engine::On<&M::OnReorderLevel>("OnReorderLevel", {MDEvent::ReorderLevel}),
        engine::On<&M::OnGenerateTestTable>("OnGenerateTestTable", {MDEvent::GenerateTestTable}),
        engine::On<&M::OnPlayLevel>("OnPlayLevel", {MDEvent::PlayLevel}),
        engine::On<&M::ExitPlayLevel>("ExitPlayLevel", {MDEvent::ExitPlayLevel}),
        engine::On<&M::OnPlayNextLevel>("OnPlayNextLevel", {MDEvent::PlayNextLevel}),
        engine::On<&M::OnExitPlayLevel>("OnExitPlayLevel", {LDEvent::ExitPlayLevel}, 2),
        engine::On<&M::OnEditLevel>("OnEditLevel", {MDEvent::EditLevel}),
        engine::On<&M::OnCreateLevel>("OnCreateLevel", {MDEvent::CreateLevel}),
        engine::On<&M::OnSnapshotLevel>("OnSnapshotLevel", {MDEvent::SnapshotLevel}),
        engine::On<&M::OnSnapshotAllLevels>("OnSnapshotAllLevels", {MDEvent::SnapshotAllLevels}),
        engine::On<&M::CopyUnit>("CopyUnit", {MDEvent::CopyUnit}),
        engine::On<&M::OnMergeLevels>("OnMergeLevels", {MDEvent::MergeLevels}),
        engine::On<&M::OnAssignSpecialTag>("OnAssignSpecialTag", {MDEvent::AssignSpecialTag}),
    };
    return table;
}
