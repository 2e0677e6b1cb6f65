#pragma once
// The per-engine mixer: up to 32 voices at 48 kHz stereo, resampled linearly for pitch, advanced
// on unscaled time. It mixes on the main thread at the end of each frame and queues a little
// ahead of the device, so there is no callback thread and nothing to lock.

#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::audio {

class AudioClip;
class AudioSource;

class AudioMixer final : public EngineModule {
public:
    static constexpr int kMaxVoices = 32;
    // How far ahead of the device the queue is kept.
    static constexpr int64_t kQueueAheadFrames = 48000 / 20;

    AudioMixer();
    ~AudioMixer() override;
    static AudioMixer& Get();

    // Silent from now on, whatever the device (`--mute`).
    void SetMuted(bool muted);
    // The listener's gain over every voice, 0 to 1.
    void SetListenerVolume(float volume);
    float listenerVolume() const { return listenerVolume_; }
    // Replaces the back-end (tests use the recording one).
    void UseBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend();
    template <class B>
    B* backendAs() {
        return dynamic_cast<B*>(&backend());
    }

    void Start(AudioSource& source, std::shared_ptr<AudioClip> clip, float volumeScale, bool oneShot);
    void StopSource(const AudioSource& source);
    bool IsPlaying(const AudioSource& source) const;
    int voiceCount() const { return int(voices_.size()); }

    void Note(const AudioSource& source, const AudioClip* clip, float volume, const char* event);

    void Shutdown() override;

private:
    struct Voice {
        Ref<AudioSource> source;
        const AudioSource* identity = nullptr;
        std::shared_ptr<AudioClip> clip;
        double position = 0;
        float volumeScale = 1;
        bool oneShot = false;
        uint64_t serial = 0;
    };
    void Mix();
    void End(Voice& voice, const char* event);

    Engine* engine_;
    int slotHandler_ = 0;
    std::unique_ptr<AudioBackend> backend_;
    bool muted_ = false;
    float listenerVolume_ = 1;
    bool stealLogged_ = false;
    uint64_t nextSerial_ = 1;
    double carry_ = 0;
    std::vector<Voice> voices_;
    std::vector<float> buffer_;
};

} // namespace engine::audio
