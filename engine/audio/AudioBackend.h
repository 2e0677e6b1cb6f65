#pragma once
// Where the mixer's output goes: the SDL device, nowhere (silent) or a record for tests. The mixer
// runs on the main thread and only queues; no back-end has a callback thread.

#include <cstdint>
#include <string>

namespace engine::audio {

struct AudioRecord {
    int64_t frame = 0;
    std::string source;
    std::string clip;
    float volume = 0;
    float pitch = 0;
    // "play", "stop" or "end".
    std::string event;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // False when the back-end only keeps the books: the mixer then skips summing samples.
    virtual bool audible() const { return false; }
    // Frames already queued and not yet heard.
    virtual int64_t queuedFrames() const { return 0; }
    virtual void Queue(const float* /*interleaved*/, int64_t /*frames*/) {}
    // True when the back-end keeps what `Note` is told: the mixer makes no record for one that does not.
    virtual bool notes() const { return false; }
    virtual void Note(const AudioRecord& /*record*/) {}
};

class SilentAudioBackend final : public AudioBackend {
public:
    const char* name() const override { return "silent"; }
};

} // namespace engine::audio
