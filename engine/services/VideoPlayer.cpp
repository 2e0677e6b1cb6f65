/*
 * Drives one clip through preparing, playing and ending, one step per `Update`. `Prepare` stores
 * the source's answer in `pending_`; `Update` counts its frames down, moves the clip to
 * `prepared_` and starts it if `Play` was asked for meanwhile. From then on `Update` advances
 * `time_` until the duration or the source ends the clip. `ShowCard` keeps the card in step with
 * playing and stopping.
 */
#include "engine/services/VideoPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace engine::services {

namespace {

ui::RectTransform* StretchRect(GameObject* object) {
    auto* rect = object->GetComponent<ui::RectTransform>();
    if (!rect)
        rect = object->AddComponent<ui::RectTransform>();
    // Anchors on the parent's corners with no offset or extra size make the rect fill its parent.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->anchoredPosition = {0, 0};
    rect->sizeDelta = {0, 0};
    return rect;
}

} // namespace

void VideoPlayer::Awake() {
    if (!source_)
        source_ = VideoSource::Create();
    GameObject* card = GameObject::Create("Video Card", transform());
    card->AddComponent<ui::Canvas>()->sortingOrder = kCardSortingOrder;
    StretchRect(card);
    GameObject* picture = GameObject::Create("Picture", card->transform());
    StretchRect(picture);
    auto* image = picture->AddComponent<ui::Image>();
    image->raycastTarget = false;
    GameObject* label = GameObject::Create("Label", card->transform());
    StretchRect(label);
    auto* text = label->AddComponent<ui::Text>();
    text->alignment = TextAnchor::MiddleCenter;
    text->fontSize = 72;
    text->raycastTarget = false;
    card->SetActive(false);
    card_ = card;
    cardImage_ = image;
    cardLabel_ = text;
}

void VideoPlayer::SetClip(std::string path) {
    // Setting the same path again changes nothing: a playing clip goes on and a prepared one stays
    // prepared.
    if (path == clip_)
        return;
    Stop();
    clip_ = std::move(path);
    prepared_.reset();
    pending_.reset();
    waiting_ = false;
    playOnPrepared_ = false;
}

void VideoPlayer::Prepare() {
    // Any of the three means the clip is ready or already asked for. `SetClip` clears them all,
    // which lets a new path be requested even after a source that never answered.
    if (prepared_ || pending_ || waiting_)
        return;
    if (!source_)
        source_ = VideoSource::Create();
    pending_ = source_->Prepare(clip_);
    // A source that never answers leaves the request standing, so a second prepare asks nothing.
    waiting_ = !pending_;
    if (pending_ && pending_->frames < 1)
        pending_->frames = 1;
}

void VideoPlayer::Play() {
    if (!prepared_) {
        playOnPrepared_ = true;
        Prepare();
        return;
    }
    playing_ = true;
    ShowCard(true);
}

void VideoPlayer::Stop() {
    playing_ = false;
    playOnPrepared_ = false;
    time_ = 0;
    ShowCard(false);
}

void VideoPlayer::ShowCard(bool shown) {
    if (GameObject* card = card_.Get()) {
        if (shown && prepared_) {
            if (ui::Image* image = cardImage_.Get())
                image->color = prepared_->color;
            if (ui::Text* label = cardLabel_.Get()) {
                label->text = prepared_->label;
                // The weights give a brightness from 0 to 1: pure green scores 0.59 and gets a
                // black label, pure red scores 0.3 and gets a white one.
                const Color back = prepared_->color;
                // The label stands out from the card whatever its colour.
                label->color = back.r * 0.3f + back.g * 0.59f + back.b * 0.11f > 0.5f ? Color(0, 0, 0, 1)
                                                                                      : Color(1, 1, 1, 1);
            }
        }
        card->SetActive(shown);
    }
}

void VideoPlayer::Update() {
    // An answer with `frames` 1 arrives in the next `Update`, one with 3 in the third.
    if (pending_ && --pending_->frames <= 0) {
        // The answer is taken out and `pending_` emptied before any signal is raised, so a handler
        // may call `SetClip` or `Prepare` without its new request being overwritten.
        VideoPrepareAnswer answer = std::move(*pending_);
        pending_.reset();
        if (answer.clip) {
            prepared_ = std::move(answer.clip);
            prepareCompleted.Raise();
            // Both are tested after the signal because a handler may have called `Stop` or
            // `SetClip`.
            if (playOnPrepared_ && prepared_) {
                playOnPrepared_ = false;
                Play();
            }
        } else {
            playOnPrepared_ = false;
            errorReceived.Raise(answer.error);
        }
        // The answer's own frame does not also advance the clip.
        return;
    }
    if (!playing_ || !prepared_)
        return;
    time_ += static_cast<double>(Time::unscaledDeltaTime()) * playbackSpeed;
    // The source is asked first, so its end request is consumed even in a frame where the time has
    // run out as well.
    const bool ended = (source_ && source_->EndNow()) || time_ >= prepared_->duration;
    if (!ended)
        return;
    if (isLooping) {
        // The overshoot is carried into the next round: at 3.2 seconds of a 3 second clip the time
        // becomes 0.2.
        time_ = prepared_->duration > 0 ? std::fmod(time_, prepared_->duration) : 0;
    } else {
        playing_ = false;
        time_ = prepared_->duration;
        ShowCard(false);
    }
    // Raised last, when the state is settled, so a handler can start another clip.
    loopPointReached.Raise();
}

void VideoPlayer::OnDestroy() {
    pending_.reset();
    playing_ = false;
}

} // namespace engine::services
