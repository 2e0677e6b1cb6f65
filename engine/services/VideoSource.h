#pragma once
// Where a video player's clips come from: the answer to preparing a clip, and whether the clip now
// playing is made to end early. `Create` makes a source of the engine's current kind: the local one,
// which reads our clip files, unless a test installed another (see ScriptedVideoSource).

#include "engine/services/VideoClip.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::services {

struct VideoPrepareAnswer {
    // The clip when it prepared; else `error` says why not.
    std::optional<VideoClip> clip;
    std::string error;
    // Frames until the answer arrives; at least 1, so that it always comes in a later frame.
    int frames = 1;
};

class VideoSource {
public:
    using Factory = std::function<std::unique_ptr<VideoSource>()>;

    virtual ~VideoSource() = default;
    // None when preparing never answers.
    virtual std::optional<VideoPrepareAnswer> Prepare(const std::string& path) = 0;
    // Asked once per frame while a clip plays: true ends it at its loop point now.
    virtual bool EndNow() { return false; }

    static std::unique_ptr<VideoSource> Create();
    // For the running engine; empty restores the local kind.
    static void SetFactory(Factory factory);
};

// Reads `content/video/<path>.json`; a missing or unreadable clip answers "clip not found: <path>"
// (the reason of an unreadable one goes to the log as a warning).
class LocalVideoSource final : public VideoSource {
public:
    std::optional<VideoPrepareAnswer> Prepare(const std::string& path) override;
};

// A source for tests: every prepare answers as its script says (prepared with the script's clip,
// failed with its message, or never), after the script's frames; `end` ends the playing clip at the
// next frame. The script records the paths asked for.
class ScriptedVideoSource final : public VideoSource {
public:
    enum class Answer { Prepared, Failed, Never };
    struct Script {
        Answer answer = Answer::Prepared;
        std::string message = "scripted failure";
        VideoClip clip{3, "Scripted", {0, 0, 0, 1}};
        int frames = 1;
        bool end = false;
        std::vector<std::string> prepared;
    };

    explicit ScriptedVideoSource(std::shared_ptr<Script> script) : script_(std::move(script)) {}
    // Makes every `VideoSource::Create` of the running engine answer from the one script.
    static void Install(std::shared_ptr<Script> script);

    std::optional<VideoPrepareAnswer> Prepare(const std::string& path) override;
    bool EndNow() override;

private:
    std::shared_ptr<Script> script_;
};

} // namespace engine::services
