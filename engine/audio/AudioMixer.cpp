/*
 * Keeps the list of playing voices and advances it once per frame from an end-of-frame handler.
 * `Start` adds a voice; `StopSource`, a steal in `Start` or the end of the clip in `Mix` removes
 * it. An audible back-end gets summed samples, while for others only the positions move, so that
 * voices still end on time. The back-end is chosen on first use through `backend()`, which is why
 * the code asks for it there instead of reading `backend_`.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

AudioMixer::AudioMixer() : engine_(&Engine::Current()) {
    voices_.reserve(kMaxVoices);
    // The handler captures `this`, so the destructor has to remove it with the same slot and id.
    slotHandler_ = engine_->AddSlotHandler(FrameSlot::EndOfFrameTasks, [this] { Mix(); });
}

AudioMixer::~AudioMixer() {
    engine_->RemoveSlotHandler(FrameSlot::EndOfFrameTasks, slotHandler_);
}

AudioMixer& AudioMixer::Get() {
    return Engine::Current().GetModule<AudioMixer>();
}

void AudioMixer::Shutdown() {
    voices_.clear();
    backend_.reset();
}

void AudioMixer::SetListenerVolume(float volume) {
    listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioMixer::SetMuted(bool muted) {
    muted_ = muted;
    // A back-end that is not audible, such as a recording one, stays in place. A dropped device is
    // replaced by the silent back-end at the next `backend()` call while muted.
    if (muted_ && backend_ && backend_->audible())
        backend_.reset();
}

void AudioMixer::UseBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = std::move(backend);
}

AudioBackend& AudioMixer::backend() {
    if (!backend_) {
        // The device is opened on first need, so that a muted or headless run never touches it.
        if (!muted_ && !engine_->config().headless) {
            std::string reason;
            backend_ = SdlAudioBackend::Open(reason);
            if (!backend_)
                Log::Warning("No audio device ({}); sounds are silent", reason);
        }
        // The fallback is stored, so a failed open is neither retried nor logged again on each
        // call, and the returned reference is always valid.
        if (!backend_)
            backend_ = std::make_unique<SilentAudioBackend>();
    }
    return *backend_;
}

void AudioMixer::Note(const AudioSource& source, const AudioClip* clip, float volume, const char* event) {
    if (!backend().notes())
        return;
    AudioRecord record;
    record.frame = Time::frameCount();
    // A removed source is recorded with an empty name, because its game object is not to be read
    // any more.
    record.source = source.removed() ? std::string() : source.gameObject()->name;
    record.clip = clip ? clip->name() : std::string();
    record.volume = volume;
    record.pitch = source.pitch;
    record.event = event;
    backend().Note(record);
}

void AudioMixer::Start(AudioSource& source, std::shared_ptr<AudioClip> clip, float volumeScale,
                       bool oneShot) {
    if (!clip)
        return;
    if (int(voices_.size()) >= kMaxVoices) {
        auto oldest = voices_.end();
        // Only one-shots can be stolen, lowest serial first: among one-shots 4 and 7 and a lasting
        // voice 2, number 4 goes.
        for (auto it = voices_.begin(); it != voices_.end(); ++it)
            if (it->oneShot && (oldest == voices_.end() || it->serial < oldest->serial))
                oldest = it;
        if (!stealLogged_) {
            Log::Warning("All {} voices are busy: the oldest one-shot gives way", kMaxVoices);
            stealLogged_ = true;
        }
        // With every voice held by a sound that is not a one-shot, the new sound is dropped
        // without a record.
        if (oldest == voices_.end())
            return;
        // The record reads the voice's clip and source, so it is made before the erase.
        End(*oldest, "stop");
        voices_.erase(oldest);
    }
    Voice voice;
    voice.source = &source;
    // Serves only for comparing addresses, so `StopSource` and `IsPlaying` can match a voice
    // without going through `source`.
    voice.identity = &source;
    voice.clip = std::move(clip);
    voice.volumeScale = volumeScale;
    voice.oneShot = oneShot;
    voice.serial = nextSerial_++;
    // Noted before the move below, which would leave `voice.clip` empty.
    Note(source, voice.clip.get(), source.volume * volumeScale, "play");
    voices_.push_back(std::move(voice));
}

void AudioMixer::End(Voice& voice, const char* event) {
    if (AudioSource* source = voice.source.Get())
        Note(*source, voice.clip.get(), source->volume * voice.volumeScale, event);
}

void AudioMixer::StopSource(const AudioSource& source) {
    std::erase_if(voices_, [&](Voice& voice) {
        if (voice.identity != &source)
            return false;
        End(voice, "stop");
        return true;
    });
}

bool AudioMixer::IsPlaying(const AudioSource& source) const {
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.identity == &source; });
}

void AudioMixer::Mix() {
    AudioBackend& out = backend();
    int64_t frames = 0;
    if (out.audible()) {
        // Tops the queue up to a fixed lead: the more the device has played since the last pass,
        // the more is mixed now, and a full queue gives 0.
        frames = std::max<int64_t>(0, kQueueAheadFrames - out.queuedFrames());
    } else {
        // Books only: advance by exactly the unscaled time, carrying the fraction of a frame.
        const double exact = double(Time::unscaledDeltaTime()) * AudioClip::kSampleRate + carry_;
        // A delta of 1/256 s is 187.5 frames: the first pass advances 187 and carries 0.5, the
        // next advances 188 and carries nothing.
        frames = int64_t(exact);
        carry_ = exact - double(frames);
    }
    if (frames == 0)
        return;
    const bool sum = out.audible();
    if (sum)
        buffer_.assign(size_t(frames) * AudioClip::kChannels, 0.0f);
    for (auto it = voices_.begin(); it != voices_.end();) {
        AudioSource* source = it->source.Get();
        // The volume, pitch and loop flag are read live from the source, so a voice cannot outlast
        // it; it goes without an "end" record.
        if (!source) {
            it = voices_.erase(it);
            continue;
        }
        const auto& samples = it->clip->samples();
        const int64_t length = it->clip->frames();
        // A negative pitch counts as 0, which holds the voice at its position rather than playing
        // backwards.
        const double pitch = std::max(0.0, double(source->pitch));
        const bool loop = source->loop && !it->oneShot;
        const float gain = source->mute ? 0.0f : source->volume * it->volumeScale * listenerVolume_;
        // An empty clip ends at once, before the code below could index its samples or take `fmod`
        // by zero.
        bool ended = length == 0;
        if (!sum && !ended) {
            // Without samples to sum, the whole pass is one step. At pitch 1 with 750 frames, a
            // voice at 900 of 1000 reaches 1650: a loop goes on from 650, anything else ends.
            it->position += pitch * double(frames);
            if (it->position >= double(length)) {
                if (loop)
                    it->position = std::fmod(it->position, double(length));
                else
                    ended = true;
            }
        }
        for (int64_t f = 0; sum && f < frames && !ended; ++f) {
            // At zero gain only the summing is skipped; the position still advances, so a muted
            // source comes back in at the right place.
            if (gain > 0) {
                const int64_t i0 = int64_t(it->position);
                const double frac = it->position - double(i0);
                // The last frame blends into frame 0 when looping, which avoids a jump at the
                // seam; otherwise it is blended with itself, staying inside the clip.
                const int64_t i1 = i0 + 1 < length ? i0 + 1 : (loop ? 0 : i0);
                for (int c = 0; c < AudioClip::kChannels; ++c) {
                    const float a = samples[size_t(i0 * AudioClip::kChannels + c)];
                    const float b = samples[size_t(i1 * AudioClip::kChannels + c)];
                    buffer_[size_t(f * AudioClip::kChannels + c)] += gain * float(a + (b - a) * frac);
                }
            }
            it->position += pitch;
            if (it->position >= double(length)) {
                if (loop)
                    it->position = std::fmod(it->position, double(length));
                else
                    ended = true;
            }
        }
        if (ended) {
            End(*it, "end");
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
    if (sum) {
        // Voices add up without scaling, so several loud ones can pass full range and are cut to
        // it here.
        for (float& s : buffer_)
            s = std::clamp(s, -1.0f, 1.0f);
        out.Queue(buffer_.data(), frames);
    }
}

} // namespace engine::audio
