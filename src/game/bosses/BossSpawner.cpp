/*
 * Instantiates the template at Start and stores the copy before the optional set-up runs on it.
 */
#include "game/bosses/BossSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void BossSpawner::Start() {
    if (!source)
        return;
    engine::GameObject* made = engine::Instantiate(*source, transform());
    copy = made;
    if (configure)
        configure(*made);
}
