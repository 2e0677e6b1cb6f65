#pragma once
// Moves a file of the project together with its companion ".meta" file, never over an existing one.

#include <filesystem>

class YuGong {
public:
    YuGong() = delete;

    // Refuses (one error, nothing moved) a missing source, an existing target, and an existing
    // target ".meta" when the source has one. A failure of the move itself (another file system, a
    // folder that cannot be made) raises std::filesystem::filesystem_error.
    static void Move(const std::filesystem::path& source, const std::filesystem::path& target);
    static void MoveFiles(const std::filesystem::path& source);
};
