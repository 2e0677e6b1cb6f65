/*
 * Keeps a single component in charge of switching the tween engine's manual clock. Awake claims
 * the role, Start and later enables run the clock, and disabling or destroying stops it. The
 * driving_ flag guards each switch, so a duplicate cannot stop the clock of the real driver.
 */
#include "tween/TweenManualTime.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticReset.h"
#include "engine/tween/TweenEngine.h"

engine::Ref<TweenManualTime> TweenManualTime::instance;

namespace {
const bool kReset = engine::StaticReset::Register([] { TweenManualTime::instance = nullptr; });
}

void TweenManualTime::LazyInit() {
    if (alreadyHaveInstance())
        return;
    // Awake of the new component sets instance, not this method.
    engine::GameObject* object = engine::GameObject::Create("~TweenManualTime");
    object->isStatic = true;
    object->AddComponent<TweenManualTime>();
    engine::SceneManager::MarkPersistent(object);
}

void TweenManualTime::Awake() {
    if (alreadyHaveInstance() && instance.Get() != this) {
        engine::Destroy(this);
        return;
    }
    instance = this;
    driving_ = true;
}

void TweenManualTime::OnEnable() {
    // The first enable comes before Start, which then starts the clock itself; this branch serves
    // later enables.
    if (driving_ && started())
        SetClock(true);
}

void TweenManualTime::Start() {
    if (driving_)
        SetClock(true);
}

void TweenManualTime::OnDisable() {
    if (driving_)
        SetClock(false);
}

void TweenManualTime::OnDestroy() {
    if (driving_)
        SetClock(false);
}

void TweenManualTime::SetClock(bool running) {
    // Stopping does nothing when the engine no longer exists.
    if (running)
        engine::TweenEngine::Get().SetManualClockRunning(true);
    else if (engine::TweenEngine* tweens = engine::TweenEngine::TryGet())
        tweens->SetManualClockRunning(false);
}
