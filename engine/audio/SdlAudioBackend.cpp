/*
 * Opens an SDL output device in queue mode and feeds it interleaved float samples, converting
 * between frames and bytes. Open takes a reference on SDL's audio subsystem, which the destructor
 * or a failed device open gives back.
 */
#include "engine/audio/SdlAudioBackend.h"

#include "engine/audio/AudioClip.h"

namespace engine::audio {

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string& reason) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = AudioClip::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = AudioClip::kChannels;
    want.samples = 1024;
    want.callback = nullptr; // queued from the main thread
    SDL_AudioSpec have{};
    // Allowing no changes makes SDL convert to the device's own format, so `have` needs no check.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL opens devices paused; without this the queue would never drain.
    SDL_PauseAudioDevice(device, 0);
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(device));
}

SdlAudioBackend::~SdlAudioBackend() {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int64_t SdlAudioBackend::queuedFrames() const {
    return int64_t(SDL_GetQueuedAudioSize(device_)) / int64_t(sizeof(float) * AudioClip::kChannels);
}

void SdlAudioBackend::Queue(const float* interleaved, int64_t frames) {
    SDL_QueueAudio(device_, interleaved, Uint32(frames * AudioClip::kChannels * int64_t(sizeof(float))));
}

} // namespace engine::audio
