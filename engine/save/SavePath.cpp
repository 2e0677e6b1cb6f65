/*
 * Turns a save path into a file path below a root folder, or throws SavePathError. ResolvePath
 * first judges the text alone, then hands the result to CheckStaysInside, which looks at the disk
 * for symbolic links leading out of the root. The one-argument form uses the application's data
 * folder as the root.
 */
#include "engine/save/SavePath.h"

#include "engine/core/Application.h"
#include "engine/text/ShownName.h"

#include <algorithm>
#include <sys/stat.h>

namespace engine::save {

namespace {

// Spells a NUL as the two characters \0, since what() returns a C string that would otherwise end
// there.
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

// Component-wise, so that "/data-old" is not taken to lie in "/data".
bool IsBelowOrAt(const std::filesystem::path& path, const std::filesystem::path& base) {
    auto parts = path.begin();
    for (const auto& part : base) {
        if (part.empty())
            continue;
        if (parts == path.end() || *parts != part)
            return false;
        ++parts;
    }
    return true;
}

} // namespace

// The base is initialised before the members, so the message is built before path is moved from.
// path_ keeps the unescaped text.
SavePathError::SavePathError(std::string path, const std::string& reason)
    : std::invalid_argument("Refused save path '" + ShownName(Printable(path)) + "': " + reason),
      path_(std::move(path)), reason_(reason) {}

std::filesystem::path ResolvePath(std::string_view path, const std::filesystem::path& root) {
    const std::string text(path);
    if (text.empty())
        throw SavePathError(text, "empty");
    if (text.find('\0') != std::string::npos)
        throw SavePathError(text, "contains a NUL byte");
    const std::filesystem::path given(text);
    // Must run before lexically_normal, which would fold "a/../b" into "b" and hide the "..".
    for (const auto& part : given) {
        if (part == "..")
            throw SavePathError(text, "contains a '..' component");
    }
    const std::filesystem::path normal = given.lexically_normal();
    // "saves/" has no filename after normalising, and "." stays ".".
    if (!normal.has_filename() || normal.filename() == ".")
        throw SavePathError(text, "names no file");
    const std::filesystem::path base = std::filesystem::absolute(root).lexically_normal();
    // The check needs the absolute base, but the result keeps root as given, so a relative root
    // yields a relative path.
    if (!normal.is_absolute()) {
        CheckStaysInside(base / normal, base, text);
        return root / normal;
    }

    // A trailing separator leaves an empty last component that must not count.
    std::vector<std::filesystem::path> baseParts;
    for (const auto& part : base) {
        if (!part.empty())
            baseParts.push_back(part);
    }
    std::vector<std::filesystem::path> parts(normal.begin(), normal.end());
    // Requiring more parts refuses the base itself and keeps std::equal within parts: base "/data"
    // has two, "/data/a.sav" three.
    const bool below =
        parts.size() > baseParts.size() && std::equal(baseParts.begin(), baseParts.end(), parts.begin());
    if (!below)
        throw SavePathError(text, "absolute path outside the data folder");
    CheckStaysInside(normal, base, text);
    return normal;
}

void CheckStaysInside(const std::filesystem::path& target, const std::filesystem::path& root,
                      std::string_view shown) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path base = fs::absolute(root, error).lexically_normal();
    const fs::path realRoot = fs::canonical(base, error);
    // Nothing below a folder that does not exist yet can be a link.
    if (error)
        return;
    // A target that is lexically outside root returns unchecked, so callers must establish
    // containment first, as ResolvePath does.
    const fs::path rest = fs::absolute(target, error).lexically_normal().lexically_relative(base);
    if (rest.empty() || *rest.begin() == "..")
        return;
    // Starting at the canonical root accepts links in the root's own path; only components below
    // it are tested.
    fs::path at = realRoot;
    for (const fs::path& part : rest) {
        if (part.empty() || part == ".")
            continue;
        at /= part;
        struct stat info {};
        if (::lstat(at.c_str(), &info) != 0)
            return;
        if (!S_ISLNK(info.st_mode))
            continue;
        // canonical also fails on a dangling link, which is therefore refused.
        const fs::path real = fs::canonical(at, error);
        if (error || !IsBelowOrAt(real, realRoot))
            throw SavePathError(std::string(shown), std::string(kLeadsOutThroughALink));
        // Later components are looked up where the link really leads.
        at = real;
    }
}

std::filesystem::path ResolvePath(std::string_view path) {
    return ResolvePath(path, Application::dataPath());
}

} // namespace engine::save
