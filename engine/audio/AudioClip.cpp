#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"
#include "engine/save/AtomicFile.h"

#include <SDL.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace engine::audio {

AudioClip::AudioClip(std::string name, std::vector<float> samples)
    : name_(std::move(name)), samples_(std::move(samples)) {
    if (samples_.size() % kChannels)
        samples_.push_back(0);
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& path) {
    constexpr std::size_t kMaxWavBytes = std::size_t(64) << 20;
    std::string reason;
    const std::optional<std::string> read = save::ReadFileOrReason(path, kMaxWavBytes, reason);
    if (!read) {
        Log::Error("The sound \"{}\" could not be opened: {}", path.string(), reason);
        return nullptr;
    }
    const std::vector<uint8_t> bytes(read->begin(), read->end());
    return LoadWav(bytes, path.string());
}

// SDL's reader sizes its sample buffer from the length the data chunk declares, before it reads it,
// and also tries files without the RIFF header: only a RIFF WAVE file whose every chunk fits inside
// it goes on, or a few damaged bytes could ask for gigabytes.
bool AudioClip::IsWholeRiffWave(std::span<const uint8_t> bytes) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return false;
    size_t offset = 12;
    while (offset + 8 <= bytes.size()) {
        const uint8_t* p = bytes.data() + offset;
        size_t length = size_t(p[4]) | (size_t(p[5]) << 8) | (size_t(p[6]) << 16) | (size_t(p[7]) << 24);
        if (length > bytes.size() - offset - 8)
            return false;
        offset += 8 + length + (length & 1);
    }
    return true;
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(std::span<const uint8_t> bytes, const std::string& name) {
    // Files above this are not sounds this game ships; refusing them keeps a bad header from
    // asking for gigabytes.
    constexpr size_t kMaxBytes = 64u << 20;
    if (bytes.empty() || bytes.size() > kMaxBytes) {
        Log::Error("The sound \"{}\" is not a readable WAV file ({} bytes)", name, bytes.size());
        return nullptr;
    }
    if (!IsWholeRiffWave(bytes)) {
        Log::Error("The sound \"{}\" is not a readable WAV file: no RIFF WAVE header, or a chunk runs past "
                   "the end of the file",
                   name);
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_AudioSpec wavFormat;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &wavFormat, &data, &length)) {
        Log::Error("The sound \"{}\" is not a readable WAV file: {}", name, SDL_GetError());
        return nullptr;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, int(wavFormat.freq), AUDIO_F32SYS,
                          kChannels, kSampleRate) < 0 ||
        size_t(length) * size_t(cvt.len_mult) > kMaxBytes * 16) {
        Log::Error("The sound \"{}\" has a format that cannot be converted: {}", name, SDL_GetError());
        SDL_FreeWAV(data);
        return nullptr;
    }
    std::vector<uint8_t> buffer(size_t(length) * size_t(cvt.len_mult));
    std::copy_n(data, length, buffer.begin());
    SDL_FreeWAV(data);
    cvt.buf = buffer.data();
    cvt.len = int(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        Log::Error("The sound \"{}\" could not be converted: {}", name, SDL_GetError());
        return nullptr;
    }
    const size_t converted = cvt.needed ? size_t(cvt.len_cvt) : size_t(length);
    std::vector<float> samples(converted / sizeof(float));
    // A sound shorter than one sample at the mixer's rate converts to none, and an empty vector's
    // data may be null, which memcpy must not be given.
    if (!samples.empty())
        std::memcpy(samples.data(), buffer.data(), samples.size() * sizeof(float));
    return std::make_shared<AudioClip>(name, std::move(samples));
}

} // namespace engine::audio
