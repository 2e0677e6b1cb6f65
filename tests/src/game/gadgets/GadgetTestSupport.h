/*
 * Builds stand-alone players and observers for gadget tests, so a gadget can be tried against real
 * colliders without loading a level. MakeCat and MakeToast place a root object, let
 * AddCharacterBody give it the layer, box, body and controller, and then add the player component
 * on top. A test moves the result with MoveTo and steps frames itself, since a move alone runs no
 * contact. What a gadget did is read back from RecordingTarget::states and from Posts.
 */
#pragma once
// Code-built bodies for the gadget tests: the player's cat, a copy cat and the toast as kinematic
// characters with their own controllers, a recording trigger target, and sound counts.

#include "Vesk.LD.Runtime/model/TriggerTarget.h"
#include "engine/audio/SoundEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "game/characters/KittyController.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ToastController.h"

#include <string>
#include <vector>

namespace gadget_testing {

using engine::phys2d::PhysicsLayers;

// Body is the controller type. The collider and rigidbody go on before it, and callers add the
// player component last, when the controller already exists.
template <class Body>
inline void AddCharacterBody(engine::GameObject& root) {
    root.SetLayer(PhysicsLayers::Player);
    root.AddComponent<engine::phys2d::BoxCollider2D>()->SetSize({0.8f, 0.8f});
    root.AddComponent<engine::phys2d::Rigidbody2D>()->bodyType = engine::phys2d::RigidbodyType2D::Kinematic;
    auto* body = root.AddComponent<Body>();
    body->PlatformMask = engine::LayerMask::Of(PhysicsLayers::Platforms);
    // Both masks start equal, with Platforms as their one layer.
    body->SavedPlatformMask = body->PlatformMask;
}

// The id is compared as text, not by address, and must not be null. Any id other than PLAYER_ID
// names the object "Copy Cat".
inline PlayerZuri* MakeCat(engine::Vector2 at, const char* playerId = PlayerZuri::PLAYER_ID) {
    engine::GameObject* root =
        engine::GameObject::Create(playerId == std::string(PlayerZuri::PLAYER_ID) ? "Cat" : "Copy Cat");
    root->tag = "Player";
    root->transform()->SetPosition({at.x, at.y, 0});
    AddCharacterBody<KittyController>(*root);
    auto* cat = root->AddComponent<PlayerZuri>();
    cat->PlayerID = playerId;
    return cat;
}

inline PlayerToast* MakeToast(engine::Vector2 at) {
    engine::GameObject* root = engine::GameObject::Create("Toast");
    root->tag = "Player";
    root->transform()->SetPosition({at.x, at.y, 0});
    AddCharacterBody<ToastController>(*root);
    return root->AddComponent<PlayerToast>();
}

// Keeps the z the object already has.
inline void MoveTo(engine::Component* component, engine::Vector2 at) {
    component->transform()->SetPosition({at.x, at.y, component->transform()->position().z});
}

// Every state it is set to, in order.
class RecordingTarget : public TriggerTarget {
public:
    // Repeated values are kept too, so the length is the number of calls and not the number of
    // changes.
    std::vector<bool> states;
    void SetState(bool value) override {
        states.push_back(value);
        TriggerTarget::SetState(value);
    }
};

// Counts exact name matches among the "post" entries of the whole sound log; other operations on
// the same name are left out.
inline int Posts(const std::string& name) {
    int count = 0;
    for (const engine::audio::SoundEventRecord& record : engine::audio::SoundEngine::Get().log())
        count += record.operation == "post" && record.name == name;
    return count;
}

} // namespace gadget_testing
