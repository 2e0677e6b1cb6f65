#pragma once
// The speed-run label of the play scenes: while the run's timer runs it shows the run's time, the
// world's and the level's, refreshed every frame of game time; at a level's exit it writes the
// same summary to the log. A reset empties it until the next start.

#include "engine/core/Object.h"
#include "engine/events/EventListener.h"

#include <string>

namespace engine::ui {
class Text;
}

class PlaytestOnScreenInfo : public engine::EventListener {
public:
    static constexpr const char* SPEEDRUN_FORMAT_STR =
        "<color=#808080>SUM</color>\n{}:{:02}:{:02}.{:02}\n<color=#808080>{}</color>\n{}:{:02}:{:02}.{:02}\n"
        "<color=#808080>{}</color>\n{:.2f}s";
    static constexpr const char* SPEEDRUN_OUTPUT_FORMAT_STR =
        "SUM\n{}:{:02}:{:02}.{:02}\n{}\n{}:{:02}:{:02}.{:02}\n{}\n{:.2f}s";

    engine::Ref<engine::ui::Text> mainLabel;
    float nextUpdateTime = 0;
    bool isSpeedRunOn = false;

    // The label's text from the timers, or the log's (without the colour tags) into `out`, which is
    // reused so that a frame's refresh allocates nothing once it has grown.
    static void FormatTimes(std::string& out, bool colored);
    void UpdateSpeedRunLabel();

    void Start() override;
    void Update() override;

    void OnSpeedRunStart();
    void OnSpeedRunEnd();
    void OnSpeedRunReset();
    void OnPlayEnd();

    // The label on the canvas at the top right, with its margins.
    static PlaytestOnScreenInfo* Build(engine::GameObject* canvas);

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    std::string text_;
};
