#pragma once
// The per-object registry of keyed cancellation tokens behind `GameUtil::GetToken` and `CancelToken`.
// Added to a game object on demand and shared by every behaviour on it; its map is made at the first
// `Get`. Removal cancels and disposes every source it still holds.

#include "engine/async/Cancellation.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

class CancelTokenManager : public engine::Behaviour {
public:
    // The token of the source under the key; a new source when the key holds none.
    engine::CancellationToken Get(int32_t key);
    // Cancels the key's source (not disposed) and leaves the key without a source; a source of which no
    // token is held is kept instead, unseen, for the next `Get`.
    void Cancel(int32_t key);

    bool hasMap() const { return map_ != nullptr; }
    // Keys that hold a source.
    size_t sourceCount() const;

protected:
    void OnRemoved() override;

private:
    std::unique_ptr<std::unordered_map<int32_t, std::optional<engine::CancellationTokenSource>>> map_;
};
