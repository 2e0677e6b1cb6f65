#pragma once
// A video player on a scene object: set a clip by resource path, prepare it, play it, stop it. Its
// answers (prepared, loop point reached, error with a message) are raised from its own `Update`, on
// the main loop and never inside the call that asked, always in a later frame. The clip plays on
// unscaled time × `playbackSpeed` and shows as a full-screen card (the clip's colour and label) above
// every other canvas while it plays. A non-looping clip stops at its loop point.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/InputMapping.h"
#include "engine/services/VideoSource.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

namespace engine::services {

class VideoPlayer final : public Behaviour {
public:
    static constexpr int kCardSortingOrder = 30000;

    float playbackSpeed = 1;
    bool isLooping = false;

    input::Signal<> prepareCompleted;
    input::Signal<> loopPointReached;
    input::Signal<const std::string&> errorReceived;

    // A new clip drops what was prepared or playing.
    void SetClip(std::string path);
    const std::string& clip() const { return clip_; }
    // Asks the source for the clip; the answer comes in a later frame. Preparing again while an
    // answer is on its way keeps the one request.
    void Prepare();
    // Plays the prepared clip; before it is prepared, prepares it and plays on the answer.
    void Play();
    // Stops and rewinds; the clip stays prepared.
    void Stop();
    bool isPlaying() const { return playing_; }
    bool isPrepared() const { return prepared_.has_value(); }
    // Seconds into the clip.
    double time() const { return time_; }
    // The prepared clip's duration; 0 before.
    double length() const { return prepared_ ? prepared_->duration : 0; }

    // The card object, made at wake; for pictures and tests.
    GameObject* card() const { return card_.Get(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowCard(bool shown);

    std::unique_ptr<VideoSource> source_;
    std::string clip_;
    std::optional<VideoClip> prepared_;
    std::optional<VideoPrepareAnswer> pending_;
    bool waiting_ = false;
    bool playOnPrepared_ = false;
    bool playing_ = false;
    double time_ = 0;
    Ref<GameObject> card_;
    Ref<ui::Image> cardImage_;
    Ref<ui::Text> cardLabel_;
};

} // namespace engine::services
