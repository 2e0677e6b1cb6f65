#pragma once
// The "Level Design" scene with a level open, driven as a designer drives it: the pointer over a
// cell's centre through the screen's mapping to the grid, the main button, drags a cell a frame,
// chords of keys, the palette's type; and the level's content as the history's trace gives it.

#include "Drumel.Common/GameLauncher.h"
#include "Vesk.LD.Runtime/editor/LdToolUpdateLoop.h"
#include "Vesk.LD.Runtime/editor/history/LdEditCommandManager.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/LevelData.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "Vesk.LD.Runtime/model/WorldGrid.h"
#include "engine/core/Time.h"
#include "support/EditorScene.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace editor_test {

class GridGestureTest : public engine::testing::EditorSceneTest {
protected:
    // Writes the level as "NAME", opens it in the editor and steps past the open.
    void OpenLevel(const LevelData& level, const std::string& name) {
        WriteLevel(level, name);
        OpenEditor();
        // A big level loads over more frames than a small one.
        ASSERT_TRUE(EditLevel(name) || (Settle(20000) && GameLauncher::GameMode == GameMode::LdEditLevel));
        loop = session()->updateLoop.Get();
        ASSERT_NE(loop, nullptr);
        StepFrames(2);
    }
    static void AddRecord(LevelData& level, int32_t uid, UnitType type, GridRect rect, int32_t parent = 0) {
        UnitData record;
        record.uid = uid;
        record.type = type;
        record.gridRect = rect;
        record.parentUid = parent;
        level.AddUnit(record);
    }

    // The pointer over the centre of a cell, through the screen's mapping to the grid.
    void Point(engine::Vector2Int cell) {
        const engine::Vector3 low = WorldGrid::ScreenPointToWorldPos({0, 0, 0});
        const engine::Vector3 high = WorldGrid::ScreenPointToWorldPos({1280, 720, 0});
        const engine::Vector3 centre = WorldGrid::GetWorldPosByGridPos(cell);
        SetMouse({(centre.x - low.x) / (high.x - low.x) * 1280.0f,
                  (centre.y - low.y) / (high.y - low.y) * 720.0f});
    }
    // The pointer over a world point, unsnapped.
    void PointWorld(engine::Vector3 at) {
        const engine::Vector3 low = WorldGrid::ScreenPointToWorldPos({0, 0, 0});
        const engine::Vector3 high = WorldGrid::ScreenPointToWorldPos({1280, 720, 0});
        SetMouse({(at.x - low.x) / (high.x - low.x) * 1280.0f, (at.y - low.y) / (high.y - low.y) * 720.0f});
        StepFrames(1);
    }
    void Move(engine::Vector2Int cell) {
        Point(cell);
        StepFrames(1);
    }
    void Down() {
        SetMouseButton(0, true);
        StepFrames(1);
    }
    void Up() {
        SetMouseButton(0, false);
        StepFrames(1);
    }
    void Click(engine::Vector2Int cell) {
        Move(cell);
        Down();
        Up();
    }
    // The pointer from where it is to a cell, a cell a frame along x, then y.
    void Walk(engine::Vector2Int from, engine::Vector2Int to) {
        engine::Vector2Int at = from;
        while (at != to) {
            if (at.x != to.x)
                at.x += at.x < to.x ? 1 : -1;
            else
                at.y += at.y < to.y ? 1 : -1;
            Move(at);
        }
    }
    // Drags from one cell to another, a cell a frame along x, then y.
    void Drag(engine::Vector2Int from, engine::Vector2Int to) {
        Move(from);
        Down();
        Walk(from, to);
        Up();
    }
    // A chord of keys pressed in one frame and released in the next.
    void Press(const std::vector<std::string>& keys) {
        const int64_t at = engine::Time::frameCount() + 1;
        std::string script;
        for (const std::string& key : keys)
            script += fmt::format("{} key down {}\n", at, key);
        for (const std::string& key : keys)
            script += fmt::format("{} key up {}\n", at + 1, key);
        ASSERT_TRUE(Keys(script));
        StepFrames(3);
    }
    void Choose(UnitType type) {
        engine::Dispatch(nullptr, LDEvent::SelectUnitType, type);
        StepFrames(1);
    }
    uint64_t Content() const { return history()->ContentHash().second; }
    int Units() const { return history()->ContentHash().first; }
    Unit* UnitAt(engine::Vector2Int cell) const {
        Unit* unit = nullptr;
        return session()->layerManager->TryGetUnit(cell, UnitLayerMask::All, unit) ? unit : nullptr;
    }
    Unit* UnitOf(int32_t uid) const {
        Unit* unit = nullptr;
        return session()->layerManager->TryGetUnit(uid, unit) ? unit : nullptr;
    }

    LdToolUpdateLoop* loop = nullptr;
};

} // namespace editor_test
