/*
 * Keeps a text label in step with the timers of LevelTimer and logs the same figures when a level
 * is left. Build makes the object and links the label. Start picks up a run that is already on,
 * and from then on the timer events switch isSpeedRunOn, which gates the refresh in Update and the
 * summary in OnPlayEnd. Both outputs go through FormatTimes, so label and log differ only in their
 * format string.
 */
#include "devtools/playtest/PlaytestOnScreenInfo.h"

#include "Drumel.Common/GameEvent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/level/LevelContainerFlow.h"
#include "game/services/LevelTimer.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <iterator>

namespace {

// The fields are filled in this order by the braces in Split.
struct Clock {
    int64_t hours, minutes, seconds, hundredths;
};

// Whole milliseconds, half to even; the hours within the day.
Clock Split(float seconds) {
    // Rounding comes once, before the split, so the parts agree with each other; hundredths are
    // then cut, not rounded. For 3725.678 s, ms is 3725678 and the parts are 1, 2, 5 and 67, shown
    // as 1:02:05.67. A span of 25 hours shows hour 1.
    const int64_t ms = int64_t(std::nearbyint(double(seconds) * 1000.0));
    return {ms / 3600000 % 24, ms / 60000 % 60, ms / 1000 % 60, ms % 1000 / 10};
}

void Trace(const std::string& word) {
    if (engine::PlayTrace::IsOpen())
        engine::PlayTrace::Write("speedrun", word);
}

} // namespace

const engine::ListenerTable& PlaytestOnScreenInfo::Listeners() const {
    // Built on the first call and shared by every instance. Three different ways out of a level
    // lead to the same OnPlayEnd.
    static const engine::ListenerTable table{
        engine::On<&PlaytestOnScreenInfo::OnSpeedRunStart>("OnSpeedRunStart",
                                                           {GameEvent::SpeedRunTimerStart}),
        engine::On<&PlaytestOnScreenInfo::OnSpeedRunEnd>("OnSpeedRunEnd", {GameEvent::SpeedRunTimerEnd}),
        engine::On<&PlaytestOnScreenInfo::OnSpeedRunReset>("OnSpeedRunReset",
                                                           {GameEvent::SpeedRunTimerReset}),
        engine::On<&PlaytestOnScreenInfo::OnPlayEnd>("OnPlayEnd", {GameEvent::PlayerEnterExitPortal,
                                                                   GameEvent::PlayerEnterEntranceTube,
                                                                   GameEvent::PlayerEnterExitArea}),
    };
    return table;
}

void PlaytestOnScreenInfo::FormatTimes(std::string& out, bool colored) {
    const Clock run = Split(LevelTimer::SpeedRunPastTime);
    const Clock world = Split(LevelTimer::WorldPastTime);
    out.clear();
    // The string is picked at run time, so the compiler does not check it against the arguments.
    // Both format strings must take the same eleven values in this order.
    const auto format = fmt::runtime(colored ? SPEEDRUN_FORMAT_STR : SPEEDRUN_OUTPUT_FORMAT_STR);
    fmt::format_to(std::back_inserter(out), format, run.hours, run.minutes, run.seconds, run.hundredths,
                   LevelTimer::WorldKey, world.hours, world.minutes, world.seconds, world.hundredths,
                   LevelContainerFlow::LevelKey, LevelTimer::LevelPastTime);
}

void PlaytestOnScreenInfo::UpdateSpeedRunLabel() {
    engine::ui::Text* label = mainLabel.Get();
    if (!label)
        return;
    FormatTimes(text_, true);
    if (label->text != text_)
        label->text.assign(text_);
}

void PlaytestOnScreenInfo::Start() {
    isSpeedRunOn = LevelTimer::IsSpeedRunOn;
    // With no run on, the label stays as it is until OnSpeedRunStart.
    if (!isSpeedRunOn)
        return;
    UpdateSpeedRunLabel();
    nextUpdateTime = engine::Time::time();
    if (engine::ui::Text* label = mainLabel.Get())
        label->margins = {0, 0, 10, 10};
    Trace("shown");
}

void PlaytestOnScreenInfo::Update() {
    if (isSpeedRunOn && engine::Time::time() >= nextUpdateTime) {
        UpdateSpeedRunLabel();
        // Set to the present time without an interval, so the next frame is due again.
        nextUpdateTime = engine::Time::time();
    }
}

void PlaytestOnScreenInfo::OnSpeedRunStart() {
    isSpeedRunOn = true;
    UpdateSpeedRunLabel();
    nextUpdateTime = engine::Time::time();
    Trace("shown");
}

void PlaytestOnScreenInfo::OnSpeedRunEnd() {
    if (!isSpeedRunOn)
        return;
    isSpeedRunOn = false;
    // UpdateSpeedRunLabel does not look at the flag, so this last refresh leaves the final times
    // standing after Update has stopped.
    UpdateSpeedRunLabel();
    Trace("stopped");
}

void PlaytestOnScreenInfo::OnSpeedRunReset() {
    isSpeedRunOn = false;
    if (engine::ui::Text* label = mainLabel.Get())
        label->text.clear();
    Trace("cleared");
}

void PlaytestOnScreenInfo::OnPlayEnd() {
    if (!isSpeedRunOn)
        return;
    std::string summary;
    FormatTimes(summary, false);
    engine::Log::Info("{}", summary);
    Trace("summary " + engine::PlayTrace::Quote(summary));
}

PlaytestOnScreenInfo* PlaytestOnScreenInfo::Build(engine::GameObject* canvas) {
    engine::GameObject* object = engine::GameObject::Create("Speed Run Info", canvas->transform());
    auto* rect = object->AddComponent<engine::ui::RectTransform>();
    // Anchors and pivot share the parent's top right corner, so sizeDelta is the label's real size
    // and position zero puts it flush in that corner.
    rect->anchorMin = rect->anchorMax = rect->pivot = {1, 1};
    rect->sizeDelta = {240, 190};
    rect->anchoredPosition = {0, 0};
    auto* label = object->AddComponent<engine::ui::Text>();
    label->fontSize = 22;
    label->alignment = engine::TextAnchor::UpperRight;
    // The label's format string carries colour tags.
    label->richText = true;
    label->raycastTarget = false;
    auto* info = object->AddComponent<PlaytestOnScreenInfo>();
    info->mainLabel = label;
    return info;
}
