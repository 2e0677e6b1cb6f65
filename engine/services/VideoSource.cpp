/*
 * Chooses where clips come from and answers the requests to prepare them. `Create` asks the
 * installed factory, or makes a local source when none is set. The local source loads during the
 * call, while the scripted one replays a script shared with whoever installed it.
 */
#include "engine/services/VideoSource.h"

#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"

#include <algorithm>

namespace engine::services {

namespace {

VideoSource::Factory& CurrentFactory() {
    // Built on first use, so it exists even when other static initialisers reach for it.
    static VideoSource::Factory factory;
    return factory;
}

const bool kReset = StaticReset::Register([] { CurrentFactory() = {}; });

} // namespace

std::unique_ptr<VideoSource> VideoSource::Create() {
    if (const Factory& factory = CurrentFactory())
        return factory();
    return std::make_unique<LocalVideoSource>();
}

void VideoSource::SetFactory(Factory factory) {
    CurrentFactory() = std::move(factory);
}

std::optional<VideoPrepareAnswer> LocalVideoSource::Prepare(const std::string& path) {
    VideoPrepareAnswer answer;
    std::string reason;
    answer.clip = VideoClip::Load(path, reason);
    if (!answer.clip) {
        if (reason != "no such file")
            Log::Warning("Video clip \"{}\": {}", path, reason);
        answer.error = "clip not found: " + path;
    }
    return answer;
}

void ScriptedVideoSource::Install(std::shared_ptr<Script> script) {
    // The lambda shares ownership of the script, so later changes to it reach sources already
    // made.
    VideoSource::SetFactory([script] { return std::make_unique<ScriptedVideoSource>(script); });
}

std::optional<VideoPrepareAnswer> ScriptedVideoSource::Prepare(const std::string& path) {
    // Recorded before the answer is chosen, so requests that never get an answer are listed too.
    script_->prepared.push_back(path);
    if (script_->answer == Answer::Never)
        return std::nullopt;
    VideoPrepareAnswer answer;
    answer.frames = std::max(1, script_->frames);
    if (script_->answer == Answer::Prepared)
        answer.clip = script_->clip;
    else
        answer.error = script_->message;
    return answer;
}

bool ScriptedVideoSource::EndNow() {
    if (!script_->end)
        return false;
    // One request ends one clip; left set, it would end the next one too.
    script_->end = false;
    return true;
}

} // namespace engine::services
