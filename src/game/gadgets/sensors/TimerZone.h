#pragma once
// A zone that times a run: entering it shows the seconds since its clock started; leaving it restarts
// the clocks of the timer zones wired to it and hides its label. Its clock starts at game time 0.

#include "Vesk.LD.Runtime/model/TriggerTarget.h"
#include "engine/math/Vector2.h"
#include "engine/physics2d/ContactListener2D.h"

#include <string>

namespace engine::ui {
class Text;
}

class TimerZone : public TriggerTarget, public engine::phys2d::ContactListener2D {
public:
    engine::Ref<engine::ui::Text> mainLabel;
    float timeStamp = 0;
    // Zeros for the integer digits (at least as many as given), a point, zeros for the decimals.
    std::string format = "00.00";

    // The seconds in the format: 3.5 in "00.00" is "03.50", 123.456 is "123.46".
    static std::string FormatSeconds(float seconds, const std::string& format);

    void OnTriggerEnter2D(engine::phys2d::Collider2D& other) override;
    void OnTriggerExit2D(engine::phys2d::Collider2D& other) override;
    void StartRecording();
    void EndRecording();
    void HideLabel();
    void SetSize(engine::Vector2 size);

private:
    void ShowElapsed();
};
