#pragma once
// Where a save path lands: every path the save library takes is relative to the data folder, or an
// absolute path below it, so that no path built from outside input can leave that folder.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine::save {

// The reason of a path that is below the data folder by its text but led out of it by a link.
inline constexpr std::string_view kLeadsOutThroughALink = "leads outside the data folder through a link";

class SavePathError : public std::invalid_argument {
public:
    SavePathError(std::string path, const std::string& reason);
    const std::string& path() const { return path_; }
    // Why it is refused, without the path ("leads outside the data folder through a link").
    const std::string& reason() const { return reason_; }
    bool throughALink() const { return reason_ == kLeadsOutThroughALink; }

private:
    std::string path_;
    std::string reason_;
};

// The file below `root` that `path` names. Refuses (SavePathError) NUL bytes, ".." components, absolute
// paths not below `root` (compared by component after lexical normalisation), paths naming no file and
// paths that a symbolic link below `root` leads out of it (CheckStaysInside).
std::filesystem::path ResolvePath(std::string_view path, const std::filesystem::path& root);
// The same below the engine's data folder.
std::filesystem::path ResolvePath(std::string_view path);

// Refuses (SavePathError naming `shown`) a `target` that lies below `root` by its text but is led out
// of it by a symbolic link on the way, walked component by component; a link that leads nowhere counts
// as leading out. `root` itself may be a link. What does not exist yet is not looked at: it is made
// below the last folder that does.
void CheckStaysInside(const std::filesystem::path& target, const std::filesystem::path& root,
                      std::string_view shown);

} // namespace engine::save
