#pragma once
// The editor's room follower: every half second it highlights the room under the centre of the view,
// shows the rooms' safe rectangles in the author's display mode (none, the highlighted room's, all),
// hides them for snapshots, walls the highlighted room in with one undo step and tells a play test
// which check points lie in that room.

#include "Vesk.LD.Runtime/model/GridRect.h"
#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "engine/events/EventListener.h"

#include <string>
#include <vector>

class CameraBoundsUnit;
class LdToolControl;
class PlayerCheckPoint;
class Unit;

class LdCameraBoundsControl : public engine::EventListener {
public:
    static constexpr const char* SAFE_RECT_VISIBLE = "SafeRectVisible";
    static constexpr const char* BUILD_WALL_ACTION = "build wall on camera bound";
    static constexpr int NONE = 0;
    static constexpr int ONE = 1;
    static constexpr int ALL = 2;

    engine::Ref<LdToolControl> toolControl;
    float pulseGap = 0.5f;
    int vertialWallWdith = 10;
    int horizonWallHeight = 10;
    int wallPadding = 2;
    engine::Ref<CameraBoundsUnit> currentBoundsUnit;
    int periodTask = 0;

    // The display mode of the safe rectangles; a stored value past ALL shows as it is until stepped.
    inline static int showType = ONE;
    static bool ShouldHideAllSafeRect() { return showType == NONE; }
    static bool ShouldShowOneSafeRect() { return showType == ONE; }
    static bool ShouldShowAllSafeRect() { return showType == ALL; }
    static void LoadSetting();
    static void SaveSetting();
    // NONE → ONE → ALL → NONE; any larger value → NONE. Stored at once.
    static void NextSetting();

    void Start() override;

    void OnActivate();
    void OnDeActivate();
    void OnCreateUnit(Unit* unit);
    void OnPreProcessOnSnapshot();
    void OnPostProcessOnSnapshot();
    void UpdateSafeRectVisible();
    void OnFireLdQuickAction(std::string key);

    // The check points of the highlighted room, in the layer grid's order.
    std::vector<PlayerCheckPoint*> GetCurrentBoundsCheckPoint() const;
    void Pulse();
    void SetNewBoundsUnit(CameraBoundsUnit* room);
    void Clear();
    void ResetTask();
    void HideAllSafeRect();
    void ShowOneSafeRect();
    void ShowAllSafeRect();
    // Left, right, top and bottom walls around the highlighted room, as one undo step.
    void BuildWallOnCurrentBounds();
    void BuildWall(engine::Vector2Int start, engine::Vector2Int end);

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    engine::Task<void> PulseLoop(engine::CancellationToken token);
    std::vector<CameraBoundsUnit*> Rooms() const;
    // The pulse's rooms: kept between pulses, so that an idle editor allocates nothing for them.
    std::vector<CameraBoundsUnit*> pulseRooms_;
};
