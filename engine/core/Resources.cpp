#include "engine/core/Resources.h"

#include "engine/core/StaticReset.h"

namespace engine {

std::map<std::string, Resources::Entry, std::less<>>& Resources::Table() {
    static std::map<std::string, Entry, std::less<>> table;
    return table;
}

std::shared_ptr<void> Resources::Instance(Entry& entry) {
    if (!entry.instance)
        entry.instance = entry.factory();
    return entry.instance;
}

void Resources::UnloadAll() {
    for (auto& [path, entry] : Table())
        entry.instance.reset();
}

namespace {
const bool kResetRegistered = StaticReset::Register([] { Resources::UnloadAll(); });
}

} // namespace engine
