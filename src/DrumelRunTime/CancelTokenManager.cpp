#include "DrumelRunTime/CancelTokenManager.h"

engine::CancellationToken CancelTokenManager::Get(int32_t key) {
    if (removed())
        return engine::CancellationToken::Canceled();
    if (!map_)
        map_ =
            std::make_unique<std::unordered_map<int32_t, std::optional<engine::CancellationTokenSource>>>();
    auto& entry = (*map_)[key];
    if (!entry)
        entry.emplace();
    return entry->Token();
}

void CancelTokenManager::Cancel(int32_t key) {
    if (!map_)
        return;
    auto it = map_->find(key);
    if (it == map_->end() || !it->second)
        return;
    // No one holds a token of it, so no one can see it cancelled: kept as it is, it serves the next
    // `Get` exactly as a new source would, and a gadget restarting its wait each switch allocates none.
    if (!it->second->HasTokens() && !it->second->IsCancellationRequested())
        return;
    it->second->Cancel();
    it->second.reset();
}

size_t CancelTokenManager::sourceCount() const {
    if (!map_)
        return 0;
    size_t count = 0;
    for (auto& [key, source] : *map_)
        count += source.has_value();
    return count;
}

void CancelTokenManager::OnRemoved() {
    if (!map_)
        return;
    for (auto& [key, source] : *map_)
        if (source) {
            source->Cancel();
            source->Dispose();
        }
    map_->clear();
    map_.reset();
}
