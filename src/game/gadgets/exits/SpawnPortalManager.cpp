/*
 * Two game events drive the portals: a show request instantiates the template under this object,
 * starts its effect and schedules its destruction, and a hide-all request destroys those still
 * alive. Awake must have obtained the template first, otherwise a show request does nothing. Each
 * new object is noted in spawnPortals, and handles are checked before use, so a portal may go by
 * either route first.
 */
#include "game/gadgets/exits/SpawnPortalManager.h"

#include "Drumel.Common/GameEvent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/TweenEngine.h"
#include "game/gadgets/exits/SpawnPortal.h"

const engine::ListenerTable& SpawnPortalManager::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&SpawnPortalManager::OnShowSpawnPortal>("OnShowSpawnPortal", {GameEvent::ShowSpawnPortal}),
        engine::On<&SpawnPortalManager::OnHideAllSpawnPortal>("OnHideAllSpawnPortal",
                                                              {GameEvent::HideAllSpawnPortal}),
    };
    return table;
}

void SpawnPortalManager::Awake() {
    if (!spawnPortalTemplate)
        spawnPortalTemplate = engine::Template::Load(kTemplatePath);
}

void SpawnPortalManager::OnShowSpawnPortal(engine::Vector3 spawnPos) {
    if (!spawnPortalTemplate)
        return;
    engine::GameObject* object =
        engine::Instantiate(*spawnPortalTemplate, spawnPos, engine::Quaternion::identity(), transform());
    auto* portal = object->GetComponent<SpawnPortal>();
    // An instance without a SpawnPortal component still gets a lifetime of one second, so it is
    // removed as well.
    float lifetime = 1.0f;
    if (portal) {
        portal->PlayShow();
        lifetime = portal->duration;
    }
    spawnPortals.emplace_back(object);
    // The delayed call keeps a handle instead of the raw pointer, because a hide-all may destroy
    // the portal before its lifetime ends.
    engine::Ref<engine::GameObject> ref = object;
    engine::TweenEngine::Get().DelayedCall(gameObject(), lifetime, [ref] {
        if (engine::GameObject* target = ref.Get())
            engine::Destroy(target);
    });
}

void SpawnPortalManager::OnHideAllSpawnPortal() {
    for (const auto& ref : spawnPortals)
        if (engine::GameObject* object = ref.Get())
            engine::Destroy(object);
    // Portals that expired by themselves leave dead handles in the list until this point.
    spawnPortals.clear();
}

void SpawnPortalManager::RegisterTemplate() {
    engine::Template::Register(kTemplatePath, "Spawn Portal", [](engine::GameObject& object) {
        auto* portal = object.AddComponent<SpawnPortal>();
        portal->skinnedMeshRenderer = object.AddComponent<engine::SkinnedMeshRenderer>();
    });
}
