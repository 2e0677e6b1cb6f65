/*
 * Builds clips from a waveform, a pitch and an envelope, described in JSON or filled in by code.
 * Load reads a size-limited file and passes its text to Parse, which starts from the cue's
 * defaults, checks the fields given and returns nothing after logging a problem. Render computes
 * the samples and writes the same value to both channels.
 */
#include "engine/audio/SynthCue.h"

#include "engine/core/Log.h"
#include "engine/save/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>

namespace engine::audio {

namespace {

// A missing key leaves `out` at its default and counts as success. A present one must be a finite
// number within the range, ends included, or `why` is filled and `out` is left alone.
bool ReadNumber(const nlohmann::json& doc, const char* key, float low, float high, float& out,
                std::string& why) {
    if (!doc.contains(key))
        return true;
    const auto& value = doc[key];
    if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < low ||
        value.get<double>() > high) {
        why = fmt::format("\"{}\" must be a number from {} to {}", key, low, high);
        return false;
    }
    out = value.get<float>();
    return true;
}

} // namespace

std::optional<SynthCue> SynthCue::Parse(std::string_view text, const std::string& name) {
    // With exceptions turned off, malformed text gives a discarded value, which is tested below.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    std::string why;
    SynthCue cue;
    if (doc.is_discarded() || !doc.is_object()) {
        why = "not a JSON object";
    } else if (doc.contains("waveform")) {
        static const std::pair<const char*, Waveform> kNames[] = {{"sine", Waveform::Sine},
                                                                  {"square", Waveform::Square},
                                                                  {"triangle", Waveform::Triangle},
                                                                  {"saw", Waveform::Saw},
                                                                  {"noise", Waveform::Noise}};
        bool known = false;
        if (doc["waveform"].is_string())
            for (const auto& [key, value] : kNames)
                if (doc["waveform"].get<std::string>() == key) {
                    cue.waveform = value;
                    known = true;
                }
        if (!known)
            why = "\"waveform\" must be sine, square, triangle, saw or noise";
    }
    // The chain stops at the first failure, so `why` names the first bad field.
    if (why.empty() && ReadNumber(doc, "frequency", 1, 20000, cue.frequency, why) &&
        ReadNumber(doc, "length", 0, kMaxLength, cue.length, why) &&
        ReadNumber(doc, "volume", 0, 1, cue.volume, why)) {
        if (doc.contains("envelope")) {
            const auto& envelope = doc["envelope"];
            if (!envelope.is_object())
                why = "\"envelope\" must be an object";
            else
                ReadNumber(envelope, "attack", 0, kMaxLength, cue.attack, why) &&
                    ReadNumber(envelope, "decay", 0, kMaxLength, cue.decay, why) &&
                    ReadNumber(envelope, "sustain", 0, 1, cue.sustain, why) &&
                    ReadNumber(envelope, "release", 0, kMaxLength, cue.release, why);
        }
    }
    if (!why.empty()) {
        Log::Error("The sound cue \"{}\" is not valid: {}", name, why);
        return std::nullopt;
    }
    return cue;
}

std::shared_ptr<AudioClip> SynthCue::Load(const std::filesystem::path& path) {
    constexpr std::size_t kMaxCueBytes = std::size_t(1) << 20;
    std::string reason;
    const std::optional<std::string> text = save::ReadFileOrReason(path, kMaxCueBytes, reason);
    if (!text) {
        Log::Error("The sound cue \"{}\" could not be opened: {}", path.string(), reason);
        return nullptr;
    }
    const auto cue = Parse(*text, path.string());
    return cue ? cue->Render(path.stem().string()) : nullptr;
}

std::shared_ptr<AudioClip> SynthCue::Render(const std::string& name) const {
    // Rounded, not truncated, because a float length is rarely exact: 0.08f at 48 kHz comes out
    // just under 3840 frames and would lose one.
    const int64_t frames = int64_t(std::nearbyint(double(length) * AudioClip::kSampleRate));
    std::vector<float> samples(size_t(frames) * AudioClip::kChannels);
    // The shifts and xors below would stay at 0 forever from a zero seed; a fixed one makes the
    // noise the same on each render.
    uint32_t noise = 0x9E3779B9u;
    const double rate = AudioClip::kSampleRate;
    // The release lies inside the length: 0.08 with a release of 0.03 starts fading at 0.05.
    const double releaseStart = std::max(0.0, double(length) - release);
    for (int64_t i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        const double phase = std::fmod(t * frequency, 1.0);
        double wave = 0;
        switch (waveform) {
        case Waveform::Sine:
            wave = std::sin(phase * 6.283185307179586);
            break;
        case Waveform::Square:
            wave = phase < 0.5 ? 1 : -1;
            break;
        case Waveform::Triangle:
            // Rises from -1 at phase 0 to 1 at 0.5, then falls back.
            wave = 1 - 4 * std::fabs(phase - 0.5);
            break;
        case Waveform::Saw:
            wave = 2 * phase - 1;
            break;
        case Waveform::Noise:
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            wave = double(noise) / 2147483648.0 - 1;
            break;
        }
        // The level climbs to 1 over the attack, falls to `sustain` over the decay and holds
        // there. With attack 0.002, decay 0.03 and sustain 0.5, it is 0.75 at 0.017 seconds.
        double level = sustain;
        if (attack > 0 && t < attack)
            level = t / attack;
        else if (decay > 0 && t < attack + decay)
            level = 1 - (1 - sustain) * (t - attack) / decay;
        // Scales the level instead of replacing it, so a release that begins during the attack or
        // decay continues from there without a jump.
        if (t >= releaseStart && release > 0)
            level *= std::max(0.0, (double(length) - t) / release);
        const float value = float(wave * level * volume);
        samples[size_t(i) * 2] = value;
        samples[size_t(i) * 2 + 1] = value;
    }
    return std::make_shared<AudioClip>(name, std::move(samples));
}

} // namespace engine::audio
