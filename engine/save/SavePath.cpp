#include "engine/save/SavePath.h"

#include "engine/core/Application.h"

#include <algorithm>

namespace engine::save {

namespace {

std::string Printable(std::string_view path) {
    std::string out;
    for (char c : path) {
        if (c == '\0')
            out += "\\0";
        else
            out += c;
    }
    return out;
}

} // namespace

SavePathError::SavePathError(std::string path, const std::string& reason)
    : std::invalid_argument("Refused save path '" + Printable(path) + "': " + reason),
      path_(std::move(path)) {}

std::filesystem::path ResolvePath(std::string_view path, const std::filesystem::path& root) {
    const std::string text(path);
    if (text.empty())
        throw SavePathError(text, "empty");
    if (text.find('\0') != std::string::npos)
        throw SavePathError(text, "contains a NUL byte");
    const std::filesystem::path given(text);
    for (const auto& part : given) {
        if (part == "..")
            throw SavePathError(text, "contains a '..' component");
    }
    const std::filesystem::path normal = given.lexically_normal();
    if (!normal.has_filename() || normal.filename() == ".")
        throw SavePathError(text, "names no file");
    if (!normal.is_absolute())
        return root / normal;

    const std::filesystem::path base = std::filesystem::absolute(root).lexically_normal();
    // A trailing separator leaves an empty last component that must not count.
    std::vector<std::filesystem::path> baseParts;
    for (const auto& part : base) {
        if (!part.empty())
            baseParts.push_back(part);
    }
    std::vector<std::filesystem::path> parts(normal.begin(), normal.end());
    const bool below =
        parts.size() > baseParts.size() && std::equal(baseParts.begin(), baseParts.end(), parts.begin());
    if (!below)
        throw SavePathError(text, "absolute path outside the data folder");
    return normal;
}

std::filesystem::path ResolvePath(std::string_view path) {
    return ResolvePath(path, Application::dataPath());
}

} // namespace engine::save
