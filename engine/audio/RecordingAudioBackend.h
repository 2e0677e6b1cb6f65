#pragma once
// The test back-end: silent, but keeps every play, stop and end with its frame, source, clip,
// volume and pitch.

#include "engine/audio/AudioBackend.h"

#include <vector>

namespace engine::audio {

class RecordingAudioBackend final : public AudioBackend {
public:
    const char* name() const override { return "recording"; }
    bool notes() const override { return true; }
    void Note(const AudioRecord& record) override { records_.push_back(record); }
    const std::vector<AudioRecord>& records() const { return records_; }
    void Clear() { records_.clear(); }

private:
    std::vector<AudioRecord> records_;
};

} // namespace engine::audio
