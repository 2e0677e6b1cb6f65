/*
 * Keeps a list of handlers per event, sorted by priority, and runs them inside Send. Register,
 * Unregister and Purge change a list through Writable, which copies it while a running Send holds
 * it, so a walk never sees its list change. Send skips targets that are gone and has Purge drop
 * their entries after the walk.
 */
#include "engine/events/EventBus.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

namespace {
// A component is named by its game object, but once removed by its own name, so the game object is
// not read.
std::string TargetName(const Object& target) {
    if (auto* component = dynamic_cast<const Component*>(&target); component && !component->removed())
        return component->gameObject()->name;
    return target.name;
}
} // namespace

EventBus& EventBus::Get() {
    return Engine::Current().GetModule<EventBus>();
}

EventBus* EventBus::Find() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->FindModule<EventBus>() : nullptr;
}

EventBus::Entries& EventBus::Writable(EventKey event) {
    // A use count above 1 means a running Send holds this list: the slot then gets a copy to
    // change, and the Send finishes on the old one. Iterators taken before this call may point
    // into that old list.
    std::shared_ptr<Entries>& slot = slots_[event];
    if (!slot)
        slot = std::make_shared<Entries>();
    else if (slot.use_count() > 1)
        slot = std::make_shared<Entries>(*slot); // a dispatch walks the old one
    return *slot;
}

bool EventBus::Register(Object& target, EventKey event, const Handler& handler, const void* group,
                        int priority, bool interrupt) {
    if (target.removed())
        return false;
    // Entries with an expired target do not count as duplicates, since a new object can have the
    // address of a destroyed one.
    if (auto it = slots_.find(event); it != slots_.end() && it->second)
        for (const Entry& entry : it->second->items)
            if (entry.target == &target && entry.handler.key == handler.key && !entry.alive.expired())
                return false;
    Entries& entries = Writable(event);
    // Stops at the first lower priority: with 5, 2, 2, 0 a new 2 goes just before the 0, which
    // keeps registration order among equals.
    auto position = std::find_if(entries.items.begin(), entries.items.end(),
                                 [&](const Entry& entry) { return entry.priority < priority; });
    entries.items.insert(position,
                         Entry{&target, target.weak_from_this(), handler, group, priority, interrupt});
    return true;
}

bool EventBus::Unregister(const Object& target, EventKey event, const void* handlerKey) {
    auto it = slots_.find(event);
    if (it == slots_.end() || !it->second)
        return false;
    auto& items = it->second->items;
    auto match = std::find_if(items.begin(), items.end(), [&](const Entry& entry) {
        return entry.target == &target && entry.handler.key == handlerKey;
    });
    if (match == items.end())
        return false;
    // Kept as an index because Writable may swap in a copy, where the position still holds but the
    // iterator does not.
    size_t index = static_cast<size_t>(match - items.begin());
    Entries& entries = Writable(event);
    entries.items.erase(entries.items.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

bool EventBus::HasHandlers(EventKey event) const {
    auto it = slots_.find(event);
    return it != slots_.end() && it->second && !it->second->items.empty();
}

// Entries of removed targets count until they are purged.
size_t EventBus::HandlerCount(EventKey event) const {
    auto it = slots_.find(event);
    return it == slots_.end() || !it->second ? 0 : it->second->items.size();
}

void EventBus::Send(EventKey event, const EventArgs& args, bool grouped, const void* group) {
    auto it = slots_.find(event);
    if (it == slots_.end() || !it->second || it->second->items.empty())
        return;
    // The depth is shared by all events: with 64 sends running, the next one is refused.
    if (depth_ >= kMaxDepth) {
        Log::Error("Dispatch of {} refused: dispatches nested deeper than {}", event.ToString(), kMaxDepth);
        return;
    }
    // This second reference is what makes Writable copy, and it keeps the entries alive if the
    // slot is cleared during the walk.
    std::shared_ptr<Entries> snapshot = it->second;
    bool dead = false;
    ++depth_;
    for (const Entry& entry : snapshot->items) {
        if (grouped && entry.group != group)
            continue;
        // Holds the target until its handler returns, even if the handler drops the last other
        // reference. The raw pointer is read only after the lock succeeds.
        std::shared_ptr<Object> alive = entry.alive.lock();
        if (!alive || entry.target->removed()) {
            dead = true;
            continue;
        }
        // Stays true when the handler throws, so an exception is not reported as a mismatch and
        // the interrupt flag still applies.
        bool ran = true;
        try {
            ran = entry.handler.invoke(*entry.target, args);
        } catch (const std::exception& error) {
            Log::Error("Handler {}.{} on \"{}\" threw on {}: {}", entry.target->TypeName(),
                       entry.handler.name, TargetName(*entry.target), event.ToString(), error.what());
        } catch (...) {
            Log::Error("Handler {}.{} on \"{}\" threw on {}: an unknown exception", entry.target->TypeName(),
                       entry.handler.name, TargetName(*entry.target), event.ToString());
        }
        // A handler that was skipped does not interrupt the rest.
        if (!ran) {
            ReportMismatch(event, entry);
            continue;
        }
        if (entry.interrupt)
            break;
    }
    --depth_;
    // Released before Purge so that the list can be edited in place, unless an outer Send still
    // holds it.
    snapshot.reset();
    if (dead)
        Purge(event);
}

void EventBus::Purge(EventKey event) {
    auto it = slots_.find(event);
    if (it == slots_.end() || !it->second)
        return;
    // Expiry is tested first, because the raw pointer must not be read once the target is
    // destroyed.
    auto isDead = [](const Entry& entry) { return entry.alive.expired() || entry.target->removed(); };
    if (std::none_of(it->second->items.begin(), it->second->items.end(), isDead))
        return;
    Entries& entries = Writable(event);
    std::erase_if(entries.items, isDead);
}

void EventBus::ReportMismatch(EventKey event, const Entry& entry) {
    // The insert fails for a known key, so each event, target and handler is reported once until
    // Shutdown clears the set.
    if (!reported_.insert(ReportKey{event, entry.target->GetInstanceID(), entry.handler.key}).second)
        return;
    Log::Error("Handler {}.{} on \"{}\" skipped for {}: the arguments do not fit its parameters",
               entry.target->TypeName(), entry.handler.name, TargetName(*entry.target), event.ToString());
}

void EventBus::Shutdown() {
    slots_.clear();
    reported_.clear();
}

void AddListener(Object* target, EventKey event, std::string_view name, const Object* group, int priority,
                 bool interrupt) {
    if (!target || target->removed())
        return;
    const Handler* handler = FindHandler(target, name);
    if (!handler)
        return;
    EventBus::Get().Register(*target, event, *handler, group, priority, interrupt);
}

void RemoveListener(Object* target, EventKey event, std::string_view name) {
    // Unlike AddListener, this accepts a removed target, so its entries can still be taken off.
    if (!target)
        return;
    const Handler* handler = FindHandler(target, name);
    if (!handler)
        return;
    if (EventBus* bus = EventBus::Find())
        bus->Unregister(*target, event, handler->key);
}

} // namespace engine
