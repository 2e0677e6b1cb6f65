/*
 * Turns a resource path into a checked clip. `Load` vets the path, reads the JSON file under a
 * size limit and hands its text to `Parse`, which checks the fields one by one. A failure at
 * either stage returns nullopt with the cause in `reason`. On success `reason` is left as it was,
 * so callers must test the result and not the text.
 */
#include "engine/services/VideoClip.h"

#include "engine/core/Resources.h"
#include "engine/save/AtomicFile.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>

namespace engine::services {

namespace {

bool ReadComponent(const nlohmann::json& value, float& out) {
    if (!value.is_number())
        return false;
    const double read = value.get<double>();
    // The range is checked on the double, before narrowing; `out` keeps its old value when the
    // check fails.
    if (!std::isfinite(read) || read < 0 || read > 1)
        return false;
    out = static_cast<float>(read);
    return true;
}

// A resource path names a file below the video folder: relative, no "..", no empty part.
bool IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    // `<=` lets the loop see the empty part after a trailing slash: for "a/" the second round
    // starts at 2, the size, finds "" and refuses the path.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace

std::optional<VideoClip> VideoClip::Parse(std::string_view text, std::string& reason) {
    if (text.size() > kMaxFileSize) {
        reason = fmt::format("the clip file is larger than {} bytes", kMaxFileSize);
        return std::nullopt;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        reason = "it is not valid JSON";
        return std::nullopt;
    }
    if (!root.is_object()) {
        reason = fmt::format("it holds a JSON {}, not a clip object", root.type_name());
        return std::nullopt;
    }
    VideoClip clip;
    auto duration = root.find("duration");
    if (duration == root.end() || !duration->is_number()) {
        reason = "\"duration\" is missing or not a number";
        return std::nullopt;
    }
    clip.duration = duration->get<double>();
    // The finite check is needed because NaN would pass both comparisons.
    if (!std::isfinite(clip.duration) || clip.duration <= 0 || clip.duration > kMaxDuration) {
        reason = fmt::format("\"duration\" must be above 0 and at most {} seconds", kMaxDuration);
        return std::nullopt;
    }
    if (auto label = root.find("label"); label != root.end()) {
        if (!label->is_string()) {
            reason = "\"label\" is not a text";
            return std::nullopt;
        }
        clip.label = label->get<std::string>();
    }
    if (auto color = root.find("color"); color != root.end()) {
        // Alpha starts at 1, so [1, 0.5, 0] gives an opaque colour.
        float parts[4] = {0, 0, 0, 1};
        bool ok = color->is_array() && (color->size() == 3 || color->size() == 4);
        // `ok` is false for a wrong size, so the loop cannot write past the four parts.
        for (size_t i = 0; ok && i < color->size(); ++i)
            ok = ReadComponent((*color)[i], parts[i]);
        if (!ok) {
            reason = "\"color\" is not three or four numbers from 0 to 1";
            return std::nullopt;
        }
        clip.color = Color(parts[0], parts[1], parts[2], parts[3]);
    }
    return clip;
}

std::optional<VideoClip> VideoClip::Load(std::string_view path, std::string& reason) {
    if (!IsSafePath(path)) {
        reason = "the path leaves the video folder";
        return std::nullopt;
    }
    const std::filesystem::path file = Resources::ContentPath(fmt::format("video/{}.json", path));
    std::optional<std::string> bytes;
    try {
        bytes = save::ReadFileLimited(file, kMaxFileSize, file.string());
    } catch (const std::exception& error) {
        reason = error.what();
        return std::nullopt;
    }
    if (!bytes) {
        // `LocalVideoSource::Prepare` compares the reason with this exact text to keep a missing
        // file out of the log, so both must change together.
        reason = "no such file";
        return std::nullopt;
    }
    return Parse(*bytes, reason);
}

} // namespace engine::services
