/*
 * Shows the time of a run when the player enters the zone and restarts other zones' clocks when
 * the player leaves. The time is the difference between the game time and a stored stamp, which
 * moves on in StartRecording or when the player leaves the zone that this one's source points to.
 * The text is written once at entry and does not tick.
 */
#include "game/gadgets/sensors/TimerZone.h"

#include "Vesk.LD.Runtime/model/TriggerSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/ui/Text.h"
#include "game/gadgets/sensors/TimerZoneUnit.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

std::string TimerZone::FormatSeconds(float seconds, const std::string& format) {
    const size_t point = format.find('.');
    const size_t integerDigits = std::max<size_t>(point == std::string::npos ? format.size() : point, 1);
    const size_t decimals = point == std::string::npos ? 0 : format.size() - point - 1;
    const double shown = std::isfinite(seconds) ? std::max(static_cast<double>(seconds), 0.0) : 0.0;
    // The width covers the point as well: "00.00" gives 2 + 1 + 2 = 5. It is a minimum, so 123.46
    // keeps its six characters.
    const size_t width = integerDigits + (decimals > 0 ? decimals + 1 : 0);
    return fmt::format("{:0{}.{}f}", shown, width, decimals);
}

void TimerZone::OnTriggerEnter2D(engine::phys2d::Collider2D& other) {
    if (other.removed() || !other.gameObject()->CompareTag("Player"))
        return;
    ShowElapsed();
}

void TimerZone::OnTriggerExit2D(engine::phys2d::Collider2D& other) {
    if (!other.gameObject()->CompareTag("Player"))
        return;
    // Read once, so that all the wired zones restart from the same moment.
    const float now = engine::Time::time();
    ProcessAllSource([now](TriggerSource& source) {
        if (auto* zoneUnit = dynamic_cast<TimerZoneUnit*>(source.GetUnit()))
            if (TimerZone* zone = zoneUnit->source.Get())
                zone->timeStamp = now;
    });
    HideLabel();
}

void TimerZone::ShowElapsed() {
    engine::ui::Text* label = mainLabel.Get();
    if (!label)
        return;
    label->SetEnabled(true);
    label->text = FormatSeconds(engine::Time::time() - timeStamp, format);
}

void TimerZone::StartRecording() {
    timeStamp = engine::Time::time();
}

void TimerZone::EndRecording() {
    if (engine::ui::Text* label = mainLabel.Get())
        label->text = FormatSeconds(engine::Time::time() - timeStamp, format);
}

void TimerZone::HideLabel() {
    if (engine::ui::Text* label = mainLabel.Get())
        label->SetEnabled(false);
}

void TimerZone::SetSize(engine::Vector2 size) {
    engine::Transform* own = transform();
    // Scaling the object makes its trigger box and its outline, both built 1 by 1, grow together;
    // z is kept.
    own->SetLocalScale({size.x, size.y, own->localScale().z});
}
