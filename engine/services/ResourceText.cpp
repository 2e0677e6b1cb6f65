/*
 * Turns a resource path into a .txt file below the content folder and reads it; a refused path, an
 * absent file and a SaveReadError each end in a warning and no text.
 */
#include "engine/services/ResourceText.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/save/FolderTree.h"
#include "engine/save/SaveReadError.h"

namespace engine::services {

std::optional<std::string> ResourceText::Load(std::string_view path) {
    // The test is on the text alone, so a name such as "a..b" is refused too.
    if (path.empty() || path.find("..") != std::string_view::npos || path.front() == '/') {
        Log::Warning("Text resource \"{}\" not found", path);
        return std::nullopt;
    }
    const auto file = Resources::ContentPath(std::string(path) + ".txt");
    try {
        if (auto text = save::ReadTextFile(file))
            return text;
    } catch (const save::SaveReadError& error) {
        Log::Warning("Text resource \"{}\" cannot be read: {}", path, error.what());
        return std::nullopt;
    }
    Log::Warning("Text resource \"{}\" not found", path);
    return std::nullopt;
}

} // namespace engine::services
