/*
 * Switches the virtual camera's whole object with the trigger, and copies the chosen preset's
 * distance into the camera's body. Reset ends in the same state as DeActivate.
 */
#include "game/gadgets/gates/FollowCamera.h"

#include "Vesk.LD.Runtime/model/ITriggerTargetUnit.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/VirtualCamera.h"

void FollowCamera::Show(bool shown) {
    if (engine::VirtualCamera* camera = virtualCamera.Get())
        camera->gameObject()->SetActive(shown);
}

void FollowCamera::Activate() {
    Show(true);
}

void FollowCamera::DeActivate() {
    Show(false);
}

void FollowCamera::Reset() {
    TriggerTarget::Reset();
    Show(false);
}

void FollowCamera::SetCamIndex(int index) {
    // Kept before the early return, so the choice is recorded even when there are no presets to
    // apply.
    camSettingIndex = index;
    if (!boundsSettings || boundsSettings->entries.empty())
        return;
    size_t chosen = static_cast<size_t>(index);
    // The sign is tested on the int, since a negative index becomes a huge size_t. With three
    // presets, 2 is used as it is, while -1 and 3 both fall back to 0.
    if (index < 0 || chosen >= boundsSettings->entries.size()) {
        ITriggerTargetUnit* owner = GetUnit();
        engine::Log::Warning(
            "The follow camera {} asks for camera setting {}, which does not exist; it uses setting 0",
            owner && owner->unit() ? owner->unit()->uid() : 0, index);
        chosen = 0;
    }
    if (engine::VirtualCamera* camera = virtualCamera.Get())
        camera->body.cameraDistance = boundsSettings->entries[chosen].camDistance;
}
