/*
 * Turns named events, parameters and states into synthesized cues and remembers which posts still
 * count as playing. PostEvent issues an id, lists play events in `playing_`, then plays a one-shot
 * blip for "Play_sfx_" names or refreshes the looping music for "Play_bgm". The bgm volume,
 * low-pass and state also lead to RefreshBgm, which renders the loop anew when its key has changed
 * or the voice is silent. Stops by name, by id or by object go through EndPlaying. After Term,
 * calls that would change the sound are ignored, while queries still answer.
 */
#include "engine/audio/SoundEngine.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SynthCue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

namespace {

constexpr std::string_view kPlayPrefix = "Play_";
constexpr std::string_view kStopPrefix = "Stop_";

// Stable across runs and platforms, unlike std::hash.
uint32_t Fnv1a(std::string_view text) {
    uint32_t hash = 2166136261u;
    for (unsigned char c : text) {
        // The xor comes before the multiply; swapping them would change the pitches derived from
        // the hash.
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

std::string Describe(const GameObject* object) {
    return object ? fmt::format("{} ({})", object->name, object->GetInstanceID()) : std::string("global");
}

} // namespace

SoundEngine::SoundEngine() {
    Engine& engine = Engine::Current();
    removalWatch_ = engine.NewRemovalWatch();
    removalObserver_ = engine.AddRemovalObserver(
        [this](GameObject& object) {
            const int64_t id = object.GetInstanceID();
            registered_.erase(id);
            // The object's values lie together, first by id.
            auto first = objectRtpc_.lower_bound({id, std::string()});
            auto last = first;
            while (last != objectRtpc_.end() && last->first.first == id)
                ++last;
            objectRtpc_.erase(first, last);
            // Its sound effects end with it: nothing can stop them any more, and a long run would keep
            // the id of every effect a removed object ever played. The music plays on as before.
            std::erase_if(playing_, [id](const Playing& entry) {
                return entry.objectId == id && *entry.event != "Play_bgm";
            });
        },
        removalWatch_);
    // Room for the ids a level's long-lived objects keep, so that posting rarely grows the list.
    playing_.reserve(256);
}

SoundEngine::~SoundEngine() = default;

SoundEngine& SoundEngine::Get() {
    return Engine::Current().GetModule<SoundEngine>();
}

// The observer captures `this`, so it has to be removed before the module goes away.
void SoundEngine::Shutdown() {
    if (Engine* engine = Engine::TryCurrent())
        engine->RemoveRemovalObserver(removalObserver_);
}

// Answers true once Term has run, and warns on the first refused call only, so steady posting does
// not flood the log.
bool SoundEngine::Refuse() {
    if (!terminated_)
        return false;
    if (!termWarned_) {
        termWarned_ = true;
        Log::Warning("The sound engine is terminated; sound calls are ignored");
    }
    return true;
}

// Swapping with an empty vector gives the log's memory back, which clear() would keep as capacity.
void SoundEngine::KeepLog(bool keep) {
    keepLog_ = keep;
    if (!keep)
        std::vector<SoundEventRecord>().swap(log_);
}

void SoundEngine::Record(const char* operation, const GameObject* object, std::string_view name, float value,
                         std::string_view state, uint32_t playingId) {
    // Tested before the call because Describe builds a string as an argument, even for a line that
    // would not be written.
    if (Log::minimumLevel() <= LogLevel::Debug)
        Log::Debug("Sound {} {} {} {} on {} -> {}", operation, name, value, state, Describe(object),
                   playingId);
    if (!keepLog_)
        return;
    SoundEventRecord record;
    record.frame = Time::frameCount();
    record.operation = operation;
    record.name = name;
    record.value = value;
    record.state = state;
    record.playingId = playingId;
    if (object) {
        record.objectId = object->GetInstanceID();
        record.objectName = object->name;
    }
    log_.push_back(std::move(record));
}

// Posting, preparing or setting a parameter on an object makes it known here. The mark from
// WatchRemoval lets the constructor's observer drop the object's entries when it is removed.
void SoundEngine::Register(const GameObject* object) {
    if (!object)
        return;
    registered_.insert(object->GetInstanceID());
    object->WatchRemoval(removalWatch_);
}

bool SoundEngine::IsGameObjectRegistered(const GameObject* object) const {
    return object && registered_.count(object->GetInstanceID()) != 0;
}

uint32_t SoundEngine::PostEvent(const std::string& name, GameObject* object) {
    if (Refuse())
        return 0;
    Register(object);
    const int64_t objectId = object ? object->GetInstanceID() : 0;
    const uint32_t id = nextId_++;
    // 0 is the answer of a refused post, so the counter skips it when it wraps after 4294967295.
    if (nextId_ == 0)
        nextId_ = 1;
    Record("post", object, name, 0, {}, id);
    if (PlayTrace::IsOpen())
        PlayTrace::Write("sound", name + " " + PlayTrace::ObjectName(object));

    std::string_view view(name);
    if (view.starts_with(kStopPrefix)) {
        // "Stop_X" ends the object's "Play_X"s.
        const std::string_view stopped = view.substr(kStopPrefix.size());
        // EndPlaying erases the entry, so the next one slides into slot `i`; the index moves on
        // only when nothing was erased.
        for (size_t i = 0; i < playing_.size();) {
            const Playing& entry = playing_[i];
            const std::string_view event = *entry.event;
            // The object must match too: "Stop_bgm" posted with no object has id 0 and ends only a
            // "Play_bgm" that was also posted with none.
            const bool ends = entry.objectId == objectId && event.starts_with(kPlayPrefix) &&
                              event.substr(kPlayPrefix.size()) == stopped;
            if (ends)
                EndPlaying(entry.id);
            else
                ++i;
        }
        return id;
    }
    if (!view.starts_with(kPlayPrefix))
        return id;
    // A post of a play event keeps its id: the event's name is held once, so that a sound posted
    // again allocates nothing. Once the ids wrap round, a new one goes in its place by order.
    const Playing entry{id, objectId, &*eventNames_.insert(name).first};
    // An effect posted again on the same object takes the place of its last post: an effect's id
    // drives no voice (only the music's do), and without it a gate or a jump posting the same effect
    // all play long would grow the list with every post.
    if (name != "Play_bgm")
        if (auto last = std::find_if(
                playing_.begin(), playing_.end(),
                [&](const Playing& p) { return p.objectId == objectId && p.event == entry.event; });
            last != playing_.end())
            playing_.erase(last);
    // Rising ids simply append. After a wrap, id 5 may meet a last entry of 4294967290, so its
    // place is found by search, and an entry still holding id 5 is overwritten. The list must stay
    // sorted, because FindPlaying and IsPlaying use binary search.
    if (playing_.empty() || playing_.back().id < id)
        playing_.push_back(entry);
    else if (auto it = FindPlaying(id); it != playing_.end() && it->id == id)
        *it = entry;
    else
        playing_.insert(it, entry);
    if (name == "Play_bgm") {
        // The latest post owns the music. A rendered key contains a "|", so the emptied one cannot
        // match and RefreshBgm starts the loop from its beginning, even on the same note.
        bgmObject_ = objectId;
        bgmKey_.clear();
        RefreshBgm();
    } else if (view.starts_with("Play_sfx_")) {
        // `sfx_volume` is read once for each post and mapped from 0–100 to 0–1: 25 gives a scale
        // of 0.25, and an unset value gives 1.
        if (AudioSource* voice = Voices(false))
            voice->PlayOneShot(Blip(name),
                               std::clamp(GetRTPCValue("sfx_volume", nullptr, 100) / 100.0f, 0.0f, 1.0f));
        // A blip is over at once as far as stops are concerned; looping sfx keep their id until stopped.
    }
    return id;
}

// Issues no id and starts no sound. Returning quietly after Term, not through Refuse, leaves the
// single warning for a call that would have been heard.
void SoundEngine::Prepare(const std::string& name, const GameObject* object) {
    if (terminated_)
        return;
    Register(object);
    const std::string_view view(name);
    if (!view.starts_with(kPlayPrefix))
        return;
    // std::set does not move its nodes on insertion, so the name pointers held in `playing_` stay
    // valid.
    eventNames_.insert(name);
    if (view.starts_with("Play_sfx_"))
        Blip(name);
}

// Gives the first entry whose id is not below `id`. That may be a later id or the end, so callers
// compare before they use it.
std::vector<SoundEngine::Playing>::iterator SoundEngine::FindPlaying(uint32_t id) {
    return std::lower_bound(playing_.begin(), playing_.end(), id,
                            [](const Playing& entry, uint32_t wanted) { return entry.id < wanted; });
}

// True means posted and not yet stopped, replaced or dropped, not audible: a blip of 0.08 seconds
// still answers true after it has faded.
bool SoundEngine::IsPlaying(uint32_t id) const {
    auto it = std::lower_bound(playing_.begin(), playing_.end(), id,
                               [](const Playing& entry, uint32_t wanted) { return entry.id < wanted; });
    return it != playing_.end() && it->id == id;
}

void SoundEngine::EndPlaying(uint32_t id) {
    auto it = FindPlaying(id);
    if (it == playing_.end() || it->id != id)
        return;
    // Read before the erase, which invalidates `it`.
    const bool bgm = *it->event == "Play_bgm";
    playing_.erase(it);
    if (bgm) {
        // Several bgm posts can be listed at once, yet they share one voice, so the music stops
        // only with the last of them: with ids 3 and 8 listed, ending 3 leaves it sounding.
        const bool anyBgm = std::any_of(playing_.begin(), playing_.end(),
                                        [](const Playing& p) { return *p.event == "Play_bgm"; });
        if (!anyBgm) {
            if (AudioSource* voice = bgmVoice_.Get())
                voice->Stop();
            bgmKey_.clear();
        }
    }
}

void SoundEngine::SetRTPCValue(const std::string& name, float value, GameObject* object) {
    if (Refuse())
        return;
    Register(object);
    if (object)
        objectRtpc_[{object->GetInstanceID(), name}] = value;
    else
        globalRtpc_[name] = value;
    Record("rtpc", object, name, value);
    // These two shape music that is already running, so they take effect at once; `sfx_volume`
    // waits for the next post.
    if (name == "bgm_volume" || name == "bgm_lp")
        RefreshBgm();
}

float SoundEngine::GetRTPCValue(const std::string& name, const GameObject* object, float fallback) const {
    if (object) {
        auto it = objectRtpc_.find({object->GetInstanceID(), name});
        if (it != objectRtpc_.end())
            return it->second;
    }
    auto it = globalRtpc_.find(name);
    return it == globalRtpc_.end() ? fallback : it->second;
}

void SoundEngine::SetState(const std::string& group, const std::string& state) {
    if (Refuse())
        return;
    states_[group] = state;
    Record("state", nullptr, group, 0, state);
    // The loop's note is derived from this state, so a new state needs a new render.
    if (group == "bgm")
        RefreshBgm();
}

std::string SoundEngine::GetState(const std::string& group) const {
    auto it = states_.find(group);
    return it == states_.end() ? std::string() : it->second;
}

void SoundEngine::StopAll(GameObject* object) {
    if (Refuse())
        return;
    Record("stop_all", object);
    // The ids are gathered first because EndPlaying erases from `playing_`, which would invalidate
    // a loop running over it.
    std::vector<uint32_t> ended;
    for (const Playing& playing : playing_)
        if (!object || playing.objectId == object->GetInstanceID())
            ended.push_back(playing.id);
    for (uint32_t id : ended)
        EndPlaying(id);
    // Blips of all objects share one voice, so it is silenced only when everything stops; after a
    // stop for one object, blips already started ring out.
    if (!object)
        if (AudioSource* voice = sfxVoice_.Get())
            voice->Stop();
}

void SoundEngine::StopPlayingID(uint32_t id) {
    if (Refuse())
        return;
    Record("stop_id", nullptr, {}, 0, {}, id);
    EndPlaying(id);
}

void SoundEngine::Term() {
    if (Refuse())
        return;
    Record("term", nullptr);
    // Reads the refs directly, not through Voices, so that terminating an engine that never played
    // creates no holder object.
    for (auto* voice : {sfxVoice_.Get(), bgmVoice_.Get()})
        if (voice)
            voice->Stop();
    playing_.clear();
    terminated_ = true;
}

std::vector<SoundEventRecord> SoundEngine::Records(const std::string& operation) const {
    std::vector<SoundEventRecord> out;
    for (const auto& record : log_)
        if (record.operation == operation)
            out.push_back(record);
    return out;
}

// Creates the holder and both sources on first need, and again if the ref to the effects source
// has become empty.
AudioSource* SoundEngine::Voices(bool bgm) {
    if (!sfxVoice_.Get()) {
        // The cues play from one object kept across scene loads; the posting objects stay untouched.
        GameObject* holder = GameObject::Create("Sound Engine Voices");
        SceneManager::MarkPersistent(holder);
        AudioSource* sfx = holder->AddComponent<AudioSource>();
        sfx->playOnAwake = false;
        // Music has its own source because stopping a source ends all its voices; sharing one
        // would cut the blips whenever the loop restarts.
        AudioSource* music = holder->AddComponent<AudioSource>();
        music->playOnAwake = false;
        music->loop = true;
        sfxVoice_ = Ref<AudioSource>(sfx);
        bgmVoice_ = Ref<AudioSource>(music);
    }
    return bgm ? bgmVoice_.Get() : sfxVoice_.Get();
}

std::shared_ptr<AudioClip> SoundEngine::Blip(const std::string& event) {
    auto& clip = blips_[event];
    if (!clip) {
        SynthCue cue;
        cue.waveform = SynthCue::Waveform::Triangle;
        // The hash gives each event name a fixed pitch from 400 to 1199 Hz: a remainder of 250
        // gives 650 Hz.
        cue.frequency = 400.0f + float(Fnv1a(event) % 800u);
        cue.length = 0.08f;
        cue.volume = 0.4f;
        cue.attack = 0.002f;
        cue.decay = 0.03f;
        cue.sustain = 0.5f;
        cue.release = 0.03f;
        clip = cue.Render(event);
    }
    return clip;
}

// Does nothing while no bgm post is listed; parameters and states set before then are stored and
// read when the music is posted.
void SoundEngine::RefreshBgm() {
    const bool playing = std::any_of(playing_.begin(), playing_.end(),
                                     [](const Playing& p) { return *p.event == "Play_bgm"; });
    if (!playing)
        return;
    AudioSource* voice = Voices(true);
    if (!voice)
        return;
    // Stays null, so the GetRTPCValue call below answers with the global value or the fallback.
    const GameObject* owner = nullptr;
    // Only the object id is kept; the owner's own values are looked up by id.
    auto value = [&](const std::string& name, float fallback) {
        auto it = objectRtpc_.find({bgmObject_, name});
        return it != objectRtpc_.end() ? it->second : GetRTPCValue(name, owner, fallback);
    };
    // Volume is kept out of the key, so fading the music neither renders nor restarts the loop.
    voice->volume = std::clamp(value("bgm_volume", 100) / 100.0f, 0.0f, 1.0f);
    const float lp = std::clamp(value("bgm_lp", 100), 0.0f, 100.0f);
    const std::string state = GetState("bgm");
    // The low-pass is rounded to whole steps, 54.6 becoming 55, so small changes within a step
    // leave the loop running.
    const std::string key = fmt::format("{}|{}", state, int(std::lround(lp)));
    if (key == bgmKey_ && voice->isPlaying())
        return;
    bgmKey_ = key;
    SynthCue cue;
    cue.waveform = SynthCue::Waveform::Saw;
    // A whole-number pitch from 110 to 219 Hz fills the two seconds with complete cycles, 300 of
    // them at 150 Hz, so the saw's phase meets at the loop's seam.
    cue.frequency = 110.0f + float(Fnv1a(state) % 110u);
    cue.length = 2.0f;
    cue.volume = 0.15f;
    cue.attack = 0.01f;
    cue.decay = 0;
    cue.sustain = 1;
    cue.release = 0.01f;
    auto raw = cue.Render("bgm " + key);
    // One-pole low-pass: 30 is muffled (about 300 Hz), 100 open (about 12 kHz).
    const double cutoff = 300.0 * std::pow(40.0, (double(lp) - 30.0) / 70.0);
    // The share of the distance to the input covered per sample: at 48 kHz about 0.04 for a 300 Hz
    // cutoff and 0.79 for 12 kHz.
    const double a = 1.0 - std::exp(-6.283185307179586 * std::max(cutoff, 20.0) / AudioClip::kSampleRate);
    std::vector<float> samples = raw->samples();
    float left = 0, right = 0;
    // The samples are interleaved, so each channel carries its own filter memory from pair to
    // pair.
    for (size_t i = 0; i + 1 < samples.size(); i += 2) {
        left += float(a) * (samples[i] - left);
        right += float(a) * (samples[i + 1] - right);
        samples[i] = left;
        samples[i + 1] = right;
    }
    // The clip must be set before Play, which hands the source's current clip to the mixer after
    // stopping the old loop.
    voice->clip = std::make_shared<AudioClip>("bgm " + key, std::move(samples));
    voice->Play();
}

} // namespace engine::audio
