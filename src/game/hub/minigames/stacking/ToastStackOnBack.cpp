/*
 * Stacks template copies upwards from an anchor's local position; as the count starts at 1, the
 * first copy sits one height above it.
 */
#include "game/hub/minigames/stacking/ToastStackOnBack.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"

void ToastStackOnBack::Add() {
    const engine::Transform* at = anchor.Get();
    if (!source || !at)
        return;
    engine::GameObject* copy = engine::Instantiate(*source, root.Get());
    copy->transform()->SetLocalPosition(at->localPosition() + engine::Vector3::up() * (height * count));
    ++count;
}
