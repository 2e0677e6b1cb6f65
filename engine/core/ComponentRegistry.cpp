/*
 * Keeps, for each component type that has been searched for, a list of live instances sorted by
 * instance id. The first Visit of a type builds its list from the engine's callback list; from
 * then on Added and Removed keep it current. Which lists a component belongs to is cached in its
 * class's record and worked out again when the registry's version has moved on. Removal leaves
 * holes that are closed in bulk.
 */
#include "engine/core/ComponentRegistry.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

namespace {
// One counter serves all registries, so a class record filled by one is never taken as current by
// another. It starts at 1, which makes a fresh record's 0 stale.
uint64_t NextVersion() {
    static uint64_t next = 0;
    return ++next;
}
} // namespace

ComponentRegistry::ComponentRegistry() : version_(NextVersion()) {}

// The caller must have checked that the component has a type record. One instance's test results
// stand for its whole class, and the indices refer to places in kept_.
const std::vector<uint32_t>& ComponentRegistry::TypesOf(Component& component) {
    ComponentTypeRecord& record = *component.typeRecord_;
    if (record.version != version_) {
        record.types.clear();
        for (uint32_t i = 0; i < kept_.size(); ++i)
            if (kept_[i].test(&component))
                record.types.push_back(i);
        record.version = version_;
    }
    return record.types;
}

void ComponentRegistry::Added(Component& component) {
    if (kept_.empty() || !component.typeRecord_)
        return;
    const int64_t id = component.GetInstanceID();
    for (uint32_t type : TypesOf(component)) {
        Kept& kept = kept_[type];
        // Ids normally arrive in rising order, so this is a plain append.
        if (kept.ids.empty() || kept.ids.back() < id) {
            kept.ids.push_back(id);
            kept.items.push_back(&component);
            continue;
        }
        // Made before a component already added (a constructor that added others): its place by id.
        const auto at = std::upper_bound(kept.ids.begin(), kept.ids.end(), id) - kept.ids.begin();
        kept.ids.insert(kept.ids.begin() + at, id);
        kept.items.insert(kept.items.begin() + at, &component);
    }
}

void ComponentRegistry::Removed(Component& component) {
    if (kept_.empty() || !component.typeRecord_)
        return;
    const int64_t id = component.GetInstanceID();
    for (uint32_t type : TypesOf(component)) {
        Kept& kept = kept_[type];
        // The binary search relies on the ids staying sorted, holes included; a component that was
        // not listed is skipped.
        const auto at = std::lower_bound(kept.ids.begin(), kept.ids.end(), id) - kept.ids.begin();
        if (size_t(at) == kept.ids.size() || kept.items[size_t(at)] != &component)
            continue;
        // Only the pointer is cleared; its id stays, keeping both arrays aligned and in order.
        kept.items[size_t(at)] = nullptr;
        // Closed once they are half the list, so a search walks at most twice what it finds.
        if (++kept.holes > 16 && kept.holes * 2 > kept.items.size())
            Compact(kept);
    }
}

// Moves the survivors forward in place, keeping their order; `to` never passes `from`, so nothing
// is overwritten before it is read.
void ComponentRegistry::Compact(Kept& kept) {
    size_t to = 0;
    for (size_t from = 0; from < kept.items.size(); ++from)
        if (kept.items[from]) {
            kept.items[to] = kept.items[from];
            kept.ids[to++] = kept.ids[from];
        }
    kept.items.resize(to);
    kept.ids.resize(to);
    kept.holes = 0;
}

// Calls the visitor in order of creation until it returns false. Inactive objects are passed over
// unless asked for.
void ComponentRegistry::Visit(std::type_index type, GameObject::TypeTest test, bool includeInactive,
                              const std::function<bool(Component*)>& visit, CallbackList& all) {
    auto found = byType_.find(type);
    if (found == byType_.end()) {
        Kept kept{test, {}, {}, 0};
        std::vector<Component*> every;
        all.Snapshot(every);
        for (Component* component : every)
            if (!component->removed() && test(component))
                kept.items.push_back(component);
        // The engine's list runs by execution order first; a kept type goes by creation alone.
        std::sort(kept.items.begin(), kept.items.end(),
                  [](Component* a, Component* b) { return a->GetInstanceID() < b->GetInstanceID(); });
        for (Component* component : kept.items)
            kept.ids.push_back(component->GetInstanceID());
        // The index is the size before the push below, which is where the new list lands.
        found = byType_.emplace(type, uint32_t(kept_.size())).first;
        kept_.push_back(std::move(kept));
        // Class records filled earlier do not know this type; a new version makes TypesOf test
        // them again, so later additions and removals reach this list.
        version_ = NextVersion();
    }
    const uint32_t index = found->second;
    // By position, not by iterator: nothing the visitor does may leave it reading freed storage.
    for (size_t i = 0; i < kept_[index].items.size(); ++i) {
        // The size is read again at each step, so a component appended by the visitor is reached
        // in the same pass.
        Component* component = kept_[index].items[i];
        if (!component || component->removed())
            continue;
        // A component also counts as gone when it has no object, or when its object's scene is
        // missing or removed, even if inactive ones are wanted.
        GameObject* object = component->gameObject_;
        if (!object || !object->scene_ || object->scene_->removed())
            continue;
        if (!includeInactive && !object->activeInHierarchy())
            continue;
        if (!visit(component))
            return;
    }
}

} // namespace engine
