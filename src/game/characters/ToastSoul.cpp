/*
 * Keeps one current soul and its list of registered toasts, fed by game events. Register and
 * unregister events maintain the list, FindNewContainer searches it for a toast in the current
 * room, and a transfer event hands two positions to the trail renderer. The search only returns a
 * candidate; it neither moves control nor starts the trail.
 */
#include "game/characters/ToastSoul.h"

#include "Drumel.Common/GameEvent.h"
#include "Vesk.LD.Runtime/model/CameraBounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/ToastSoulRenderer.h"
#include "game/gadgets/CameraBoundsManager.h"

#include <algorithm>

using engine::Vector3;

namespace {

engine::Ref<ToastSoul>& Instance() {
    static engine::Ref<ToastSoul> current;
    // A function static, so the reset hook is registered once, on first use, however often this is
    // called.
    static const bool registered = engine::StaticReset::Register([] { current = nullptr; });
    (void)registered;
    return current;
}

bool Inside(const engine::Bounds& box, Vector3 p) {
    const Vector3 lo = box.min();
    const Vector3 hi = box.max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

} // namespace

ToastSoul* ToastSoul::instance() {
    return Instance().Get();
}

void ToastSoul::Awake() {
    // The slot is overwritten after this, so the newest soul ends up current whenever the older
    // one's OnDestroy runs.
    if (ToastSoul* older = Instance().Get(); older && older != this)
        engine::Destroy(older->gameObject());
    Instance() = this;
    if (ToastSoulRenderer* trail = soulRenderer.Get()) {
        trail->gameObject()->SetActive(true);
        trail->SetEnabled(true);
    }
}

void ToastSoul::OnDestroy() {
    // A replaced soul may be destroyed after its successor took the slot and must not clear it.
    if (Instance().Get() == this)
        Instance() = nullptr;
}

const engine::ListenerTable& ToastSoul::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&ToastSoul::OnToastContainerRegister>("OnToastContainerRegister",
                                                         {GameEvent::ToastContainerRegister}),
        engine::On<&ToastSoul::OnToastContainerUnregister>("OnToastContainerUnregister",
                                                           {GameEvent::ToastContainerUnregister}),
        engine::On<&ToastSoul::OnToastSoulTransfer>("OnToastSoulTransfer", {GameEvent::ToastSoulTransfer}),
    };
    return table;
}

CameraBoundsManager* ToastSoul::RoomManager() const {
    // The assigned manager takes precedence over the global one.
    if (CameraBoundsManager* manager = cameraBoundsManager.Get())
        return manager;
    return CameraBoundsManager::instance();
}

PlayerToast* ToastSoul::FindNewContainer(const PlayerToast* exclude) const {
    const CameraBoundsManager* manager = RoomManager();
    const CameraBounds* room = manager ? manager->CurrentBounds() : nullptr;
    const engine::phys2d::BoxCollider2D* box = room ? room->boxCollider2D.Get() : nullptr;
    if (!box)
        return nullptr;
    const engine::Bounds bounds = box->bounds();
    // Registration order decides between several candidates. The box edges count as inside, but
    // depth counts too: with a box from z -1 to 1, a toast at z 2 is passed over even if x and y
    // fit.
    for (const engine::Ref<PlayerToast>& entry : toastContainers) {
        PlayerToast* toast = entry.Get();
        if (toast && toast != exclude && Inside(bounds, toast->transform()->position()) &&
            toast->CanProssess() && toast->IsImmutable)
            return toast;
    }
    return nullptr;
}

void ToastSoul::OnToastContainerRegister(PlayerToast* toast) {
    if (!toast)
        return;
    // A second registration is ignored, so a toast keeps its first place in the search order.
    if (std::none_of(toastContainers.begin(), toastContainers.end(),
                     [&](const engine::Ref<PlayerToast>& entry) { return entry.Get() == toast; }))
        toastContainers.emplace_back(toast);
}

void ToastSoul::OnToastContainerUnregister(PlayerToast* toast) {
    if (!toast)
        return;
    // Entries whose toast is gone give null and never match here; FindNewContainer skips them.
    std::erase_if(toastContainers,
                  [&](const engine::Ref<PlayerToast>& entry) { return entry.Get() == toast; });
}

void ToastSoul::OnToastSoulTransfer(PlayerToast* oldToast, PlayerToast* newToast, engine::Object* /*third*/) {
    if (!oldToast || !newToast) {
        engine::Log::Warning("A soul transfer needs the old and the new toast; this one is ignored");
        return;
    }
    // Done before the endpoints are set, because the renderer bends the curve by its own forward
    // axis, which follows this rotation if it sits below this object.
    transform()->SetPosition(Vector3());
    transform()->SetRotation(engine::Quaternion::identity());
    if (ToastSoulRenderer* trail = soulRenderer.Get()) {
        trail->SetStartAndEndPos(oldToast->transform()->position(), newToast->transform()->position());
        trail->Play();
    }
}
