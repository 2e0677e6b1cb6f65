#pragma once
// The audio middleware's contract: events posted by name on an object answer a playing id, with
// real-time parameters, state groups and stops. Every call is kept in an event log for tests (the
// program keeps none) and heard as a synthesized cue through the mixer (silent when there is no device).

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectStorage.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}

namespace engine::audio {

class AudioClip;
class AudioSource;

struct SoundEventRecord {
    int64_t frame = 0;
    // "post", "rtpc", "state", "stop_all", "stop_id" or "term".
    std::string operation;
    // The event, parameter or state group.
    std::string name;
    float value = 0;
    std::string state;
    // 0 and empty when the call named no object.
    int64_t objectId = 0;
    std::string objectName;
    uint32_t playingId = 0;
};

class SoundEngine final : public EngineModule {
public:
    SoundEngine();
    ~SoundEngine() override;
    static SoundEngine& Get();

    // The playing id, from 1; 0 when refused.
    uint32_t PostEvent(const std::string& name, GameObject* object);
    // Makes ready what the first post of the event on the object would (its cue, its name, the
    // object's entry), logging nothing: for sounds an object posts on its own in steady play (a
    // sleeping cat's snore), so that their first post costs no allocation in a frame.
    void Prepare(const std::string& name, const GameObject* object);
    // With no object the value is global; an object's own value wins over the global one.
    void SetRTPCValue(const std::string& name, float value, GameObject* object = nullptr);
    void SetState(const std::string& group, const std::string& state);
    // With no object every sound stops.
    void StopAll(GameObject* object = nullptr);
    void StopPlayingID(uint32_t id);
    bool IsGameObjectRegistered(const GameObject* object) const;
    void Term();
    bool terminated() const { return terminated_; }

    // The parameter as a sound on the object hears it: its own value, else the global one, else `fallback`.
    float GetRTPCValue(const std::string& name, const GameObject* object, float fallback) const;
    std::string GetState(const std::string& group) const;
    bool IsPlaying(uint32_t id) const;

    const std::vector<SoundEventRecord>& log() const { return log_; }
    void ClearLog() { log_.clear(); }
    // The log is kept unless the program says no one reads it: a long run posts sounds without end.
    void KeepLog(bool keep);
    bool keepsLog() const { return keepLog_; }
    // The records of one operation, e.g. every "post".
    std::vector<SoundEventRecord> Records(const std::string& operation) const;

    void Shutdown() override;

private:
    struct Playing {
        uint32_t id = 0;
        int64_t objectId = 0;
        // Into `eventNames_`.
        const std::string* event = nullptr;
    };
    bool Refuse();
    // A log entry, made only while the log is kept.
    void Record(const char* operation, const GameObject* object, std::string_view name = {}, float value = 0,
                std::string_view state = {}, uint32_t playingId = 0);
    void Register(const GameObject* object);
    void EndPlaying(uint32_t id);
    std::vector<Playing>::iterator FindPlaying(uint32_t id);
    AudioSource* Voices(bool bgm);
    void RefreshBgm();
    std::shared_ptr<AudioClip> Blip(const std::string& event);

    uint32_t nextId_ = 1;
    bool terminated_ = false;
    bool termWarned_ = false;
    bool keepLog_ = true;
    int removalObserver_ = 0;
    // Marks the objects the engine knows, so that removing any other object costs it nothing.
    uint8_t removalWatch_ = 0;
    std::set<int64_t> registered_;
    std::set<std::string, std::less<>> eventNames_;
    // By id. Ids are handed out in rising order, so a post appends: a flat list takes no block per post,
    // where a tree took one for each.
    std::vector<Playing> playing_;
    std::map<std::string, float> globalRtpc_;
    std::map<std::pair<int64_t, std::string>, float> objectRtpc_;
    std::map<std::string, std::string> states_;
    std::vector<SoundEventRecord> log_;
    std::map<std::string, std::shared_ptr<AudioClip>> blips_;
    // The bgm loop's owner and the note and low-pass it was rendered with.
    int64_t bgmObject_ = 0;
    std::string bgmKey_;
    Ref<AudioSource> sfxVoice_;
    Ref<AudioSource> bgmVoice_;
};

} // namespace engine::audio
