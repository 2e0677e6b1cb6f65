#pragma once
// Renders a camera once into a picture and writes it as a PNG named by the Unix time, in the
// "Snapshots" folder below the data folder.

#include <cstdint>
#include <filesystem>
#include <optional>

namespace engine {
class Camera;
}

class Snapshot {
public:
    Snapshot() = delete;

    static constexpr const char* FolderName = "Snapshots";

    // The written file, or none for no camera or a failed write (logged).
    static std::optional<std::filesystem::path> SaveTransparent(engine::Camera* camera);
    static int32_t GetTimestamp();
    static void TakeSnapshot() {}
};
