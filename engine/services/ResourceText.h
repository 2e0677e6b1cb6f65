#pragma once
// Text assets found by resource path: "Info Text/Vesk Maker Info" is the file
// "Info Text/Vesk Maker Info.txt" below the content folder.

#include <optional>
#include <string>
#include <string_view>

namespace engine::services {

class ResourceText {
public:
    ResourceText() = delete;

    // The text, or none (with one warning) when there is no such resource or it cannot be read.
    static std::optional<std::string> Load(std::string_view path);
};

} // namespace engine::services
