#pragma once
// A material per theme key, and a renderer slot's list of them; looked up by the current key.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Material;
}

struct MaterialThemeEntry {
    std::string key;
    std::shared_ptr<engine::Material> mat;
};

// The material of the first entry whose key equals `key`; none when no entry has it.
inline std::shared_ptr<engine::Material> GetMat(const std::vector<MaterialThemeEntry>& mats,
                                                std::string_view key) {
    for (const MaterialThemeEntry& entry : mats)
        if (entry.key == key)
            return entry.mat;
    return nullptr;
}

struct MaterialThemeListEntry {
    // The renderer's material slot.
    int32_t index = 0;
    std::vector<MaterialThemeEntry> mats;

    std::shared_ptr<engine::Material> GetMat(std::string_view key) const { return ::GetMat(mats, key); }
};
