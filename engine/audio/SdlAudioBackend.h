#pragma once
// The SDL audio device, fed by SDL_QueueAudio from the main thread.

#include "engine/audio/AudioBackend.h"

#include <SDL.h>

#include <memory>

namespace engine::audio {

class SdlAudioBackend final : public AudioBackend {
public:
    // Null (with the reason) when no device can be opened.
    static std::unique_ptr<SdlAudioBackend> Open(std::string& reason);
    ~SdlAudioBackend() override;

    const char* name() const override { return "sdl"; }
    bool audible() const override { return true; }
    int64_t queuedFrames() const override;
    void Queue(const float* interleaved, int64_t frames) override;

private:
    explicit SdlAudioBackend(SDL_AudioDeviceID device) : device_(device) {}
    SDL_AudioDeviceID device_;
};

} // namespace engine::audio
