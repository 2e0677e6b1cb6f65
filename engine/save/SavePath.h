#pragma once
// Where a save path lands: every path the save library takes is relative to the data folder, or an
// absolute path below it, so that no path built from outside input can leave that folder.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine::save {

class SavePathError : public std::invalid_argument {
public:
    SavePathError(std::string path, const std::string& reason);
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The file below `root` that `path` names. Refuses (SavePathError) NUL bytes, ".." components, absolute
// paths not below `root` (compared by component after lexical normalisation) and paths naming no file.
std::filesystem::path ResolvePath(std::string_view path, const std::filesystem::path& root);
// The same below the engine's data folder.
std::filesystem::path ResolvePath(std::string_view path);

} // namespace engine::save
