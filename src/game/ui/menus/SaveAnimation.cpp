/*
 * Shows a canvas for a short time after an event and steps an image through a sprite list. The
 * event handler only sets a deadline in unscaled time; Update compares against it and hides the
 * canvas, so both keep working while game time is stopped.
 */
#include "game/ui/menus/SaveAnimation.h"

#include "Drumel.Common/GameEvent.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

engine::Ref<SaveAnimation> SaveAnimation::instance;

namespace {
const bool kStaticsReset = engine::StaticReset::Register([] { SaveAnimation::instance = nullptr; });
}

const engine::ListenerTable& SaveAnimation::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&SaveAnimation::ShowSaveAnimation>("ShowSaveAnimation", {GameEvent::ShowSaveAnimation}),
    };
    return table;
}

void SaveAnimation::Awake() {
    (void)kStaticsReset;
    // A later copy removes itself and leaves the first in place; OnDestroy clears `instance` only
    // for its owner, so that removal does not lose the survivor.
    if (instance.Get() && instance.Get() != this) {
        engine::Destroy(this);
        return;
    }
    instance = this;
    transform()->SetParent(nullptr);
    engine::SceneManager::MarkPersistent(gameObject());
}

void SaveAnimation::Start() {
    index = 0;
    if (auto* picture = image.Get(); picture && !sprites.empty())
        picture->sprite = sprites[0];
}

void SaveAnimation::OnDestroy() {
    if (instance.Get() == this)
        instance = nullptr;
}

void SaveAnimation::ShowSaveAnimation() {
    if (instance.Get() != this)
        return;
    if (auto* canvas = canvasGO.Get())
        canvas->SetActive(true);
    disableTime = engine::Time::unscaledTime() + disableDelay;
}

void SaveAnimation::Update() {
    const float now = engine::Time::unscaledTime();
    // One step per frame at most, however long the frame was; with three sprites the index runs 0,
    // 1, 2, 0.
    if (now - lastTime > interval) {
        lastTime = now;
        if (!sprites.empty()) {
            index = (index + 1) % int(sprites.size());
            if (auto* picture = image.Get())
                picture->sprite = sprites[size_t(index)];
        }
    }
    if (now > disableTime)
        if (auto* canvas = canvasGO.Get(); canvas && canvas->activeSelf())
            canvas->SetActive(false);
}
