#include "game/services/IdleTimer.h"

#include "engine/core/Time.h"
#include "game/services/GameProgress.h"

void IdleTimer::Update() {
    LevelPastTime += engine::Time::unscaledDeltaTime();
}

void IdleTimer::OnDestroy() {
    // Making the progress singleton here would open a slot file while the run shuts down.
    if (GameProgress::HasInstance())
        GameProgress::AddTotalGameTime(LevelPastTime);
}
