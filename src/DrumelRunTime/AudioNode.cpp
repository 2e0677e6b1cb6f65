/*
 * Caches the source and the optional pitch component in Start, then plays one-shots through them.
 * A repeat is a task that waits and plays in a loop until Stop cancels its token.
 */
#include "DrumelRunTime/AudioNode.h"

#include "DrumelRunTime/GameUtil.h"
#include "DrumelRunTime/RisingPitch.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/TrackPlayer.h"

void AudioNode::Start() {
    audioSource = GetComponent<engine::audio::AudioSource>();
    pitchCom = GetComponent<RisingPitch>();
}

void AudioNode::Play() {
    engine::audio::AudioSource* source = audioSource.Get();
    if (!source)
        return;
    source->volume = engine::audio::TrackPlayer::Get().TrackVolume(engine::audio::AudioTrack::Sfx);
    // Without a RisingPitch the clip plays at its own pitch.
    RisingPitch* rising = pitchCom.Get();
    // Each play asks for a new pitch, so the rise advances by plays, not by time.
    source->pitch = rising ? rising->NewPitch() : 1.0f;
    source->PlayOneShot(audioClip);
}

void AudioNode::Play(float gap) {
    GameUtil::Run(PlayRepeat(gap));
}

engine::Task<void> AudioNode::PlayRepeat(float gap) {
    const engine::CancellationToken token = GameUtil::GetToken(this, REPEAT_TASK);
    // The loop has no exit of its own and ends only through the token.
    while (true) {
        co_await GameUtil::TaskDelay(gap, token);
        Play();
    }
}

void AudioNode::Stop() {
    // Resetting the pitch makes the next run of plays start over.
    if (RisingPitch* rising = pitchCom.Get())
        rising->ResetPitch();
    if (engine::audio::AudioSource* source = audioSource.Get())
        source->Stop();
    GameUtil::CancelToken(this, REPEAT_TASK);
}
