#pragma once
// A video clip of our own format, `content/video/<path>.json`: its duration in seconds, the label and
// the colour of the full-screen card that stands for its pictures. `Parse` refuses anything else with
// a reason, so that a damaged clip takes the player's error path and never plays garbage.

#include "engine/math/Color.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine::services {

struct VideoClip {
    static constexpr std::size_t kMaxFileSize = 64 * 1024;
    // Ten hours: a longer clip is a damaged number, not a film.
    static constexpr double kMaxDuration = 36000;

    double duration = 0;
    std::string label;
    Color color{0, 0, 0, 1};

    static std::optional<VideoClip> Parse(std::string_view text, std::string& reason);
    // Reads the clip of a resource path ("Misc/ZURI advertisement"); none with the reason when the
    // path leaves the video folder, the file is missing, too big or not a clip.
    static std::optional<VideoClip> Load(std::string_view path, std::string& reason);
};

} // namespace engine::services
