#pragma once
// The entries of a general action menu: their texts and icons, and whether icons show at all.

#include <memory>
#include <string>
#include <vector>

namespace engine {
struct Sprite;
}

struct LdActionMenuEntryStyle {
    std::string key;
    std::string showText;
    std::shared_ptr<engine::Sprite> mainIcon;
};

struct LdActionMenuStyle {
    bool showIcon = false;
    std::vector<LdActionMenuEntryStyle> entries;
};
