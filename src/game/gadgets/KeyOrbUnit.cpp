/*
 * Keeps a key orb's tag in step in three places: the unit's stored string, the orb component's
 * HostKey and the disc's colour. An edit arrives through SetProperty and goes on to SetTag, while
 * a load takes the stored string and copies it outward. ElectHosts groups orbs by HostKey and
 * looks at their targets, so tags and targets must be in place before it runs.
 */
#include "game/gadgets/KeyOrbUnit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/render/Disc.h"
#include "game/gadgets/KeyOrb.h"

#include <map>

::TriggerSource* KeyOrbUnit::TriggerSource() {
    return keyOrb.Get();
}

void KeyOrbUnit::SetTag(const std::string& key) {
    if (KeyOrb* orb = keyOrb.Get())
        orb->HostKey = key;
    SetStringData(TAG_INPUT, key);
    if (engine::Disc* shown = look.Get())
        shown->color = TagColor(key);
}

// The stored string is the source here, so unlike SetTag this doesn't write it back.
void KeyOrbUnit::LoadStringsData() {
    Unit::LoadStringsData();
    const std::string key = GetStringData(TAG_INPUT);
    if (KeyOrb* orb = keyOrb.Get())
        orb->HostKey = key;
    if (engine::Disc* shown = look.Get())
        shown->color = TagColor(key);
}

std::optional<std::string> KeyOrbUnit::GetProperty(const std::string& key) {
    KeyOrb* orb = keyOrb.Get();
    if (key != TAG_INPUT || !orb)
        return std::nullopt;
    return orb->HostKey;
}

void KeyOrbUnit::SetProperty(const std::string& key, const std::string& value) {
    if (key == TAG_INPUT)
        SetTag(value);
}

void KeyOrbUnit::EnterPlayState() {
    if (KeyOrb* orb = keyOrb.Get())
        orb->ResetOrbCount();
}

void KeyOrbUnit::ResetState() {
    if (KeyOrb* orb = keyOrb.Get())
        orb->ResetState();
}

void KeyOrbUnit::ElectHosts(const std::vector<KeyOrbUnit*>& orbs) {
    std::map<std::string, int, std::less<>> counts;
    for (KeyOrbUnit* unit : orbs)
        if (KeyOrb* orb = unit ? unit->keyOrb.Get() : nullptr) {
            // Orbs without targets are counted too: with three orbs of one tag where just the
            // second has a target, the second becomes host with a total of 3.
            ++counts[orb->HostKey];
            orb->IsHost = false;
        }
    std::map<std::string, bool, std::less<>> hosted;
    for (KeyOrbUnit* unit : orbs) {
        KeyOrb* orb = unit ? unit->keyOrb.Get() : nullptr;
        // The order of the tests matters: an orb without targets is passed over before its tag is
        // looked up, so it can't claim the tag ahead of a later orb that has one.
        if (!orb || !orb->haveTarget() || hosted[orb->HostKey])
            continue;
        hosted[orb->HostKey] = true;
        orb->IsHost = true;
        orb->TotalCount = counts[orb->HostKey];
        orb->ResetOrbCount();
    }
}

engine::Color KeyOrbUnit::TagColor(const std::string& key) {
    // FNV-1a: stable across runs and platforms, unlike std::hash.
    uint32_t hash = 2166136261u;
    // Reading bytes as unsigned gives non-ASCII tags the same hash whether or not the platform's
    // char is signed; the 32-bit product wraps by design.
    for (const unsigned char c : key)
        hash = (hash ^ c) * 16777619u;
    // Maps one hash byte to 0.35 to 0.95, so no tag comes out near black: 0 gives 0.35, 51 gives
    // 0.47 and 255 gives 0.95.
    const auto channel = [&](int shift) {
        return 0.35f + 0.6f * static_cast<float>((hash >> shift) & 0xff) / 255.0f;
    };
    return engine::Color(channel(0), channel(8), channel(16), 1);
}

void KeyOrbUnit::RegisterTemplate() {
    engine::Template::Register("Units/KeyOrb", "KeyOrb", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<KeyOrbUnit>();
        unit->type = UnitType::KeyOrb;
        auto* orb = object.AddComponent<KeyOrb>();
        unit->keyOrb = orb;
        auto* collider = object.AddComponent<engine::phys2d::CircleCollider2D>();
        collider->SetRadius(0.35f);
        collider->SetIsTrigger(true);
        orb->mainCollider = collider;
        // The disc sits on a child object, so scaling mainVisual leaves the trigger radius on the
        // parent as it is.
        engine::GameObject* visual = engine::GameObject::Create("Visual", object.transform());
        orb->mainVisual = visual->transform();
        auto* disc = visual->AddComponent<engine::Disc>();
        disc->radius = 0.3f;
        disc->color = TagColor("");
        unit->look = disc;
        unit->menuData = std::make_shared<UnitMenuData>();
        unit->menuData->inputButtonData = {{TAG_INPUT, "Key Tag"}};
    });
}
