/*
 * Turns a camera number sent by event into active flags on a list of camera objects, and writes
 * each switch to the play trace.
 */
#include "game/hub/ride/course/RollerCamManager.h"

#include "Drumel.Common/GameEvent.h"
#include "engine/core/PlayTrace.h"

#include <fmt/format.h>

const engine::ListenerTable& RollerCamManager::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&RollerCamManager::OnRollerCamActive>("OnRollerCamActive", {GameEvent::RollerCamActive}),
    };
    return table;
}

void RollerCamManager::EnableByIndex(int index) {
    ActiveIndex = index;
    // Numbers start at 1 and the list at 0, so 5 shows `cams[4]`; an empty slot still keeps its
    // number.
    for (size_t k = 0; k < cams.size(); ++k)
        if (engine::GameObject* cam = cams[k].Get())
            cam->SetActive(static_cast<int>(k) + 1 == index);
    engine::PlayTrace::Write("ride", fmt::format("cam {}", index));
}

void RollerCamManager::OnRollerCamActive(int index) {
    EnableByIndex(index);
}
