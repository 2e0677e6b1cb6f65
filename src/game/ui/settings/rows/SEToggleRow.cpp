#include "game/ui/settings/rows/SEToggleRow.h"

#include "game/services/GameSettings.h"

#include "engine/render/Screen.h"

namespace {
GameSettings& Settings() {
    return *GameSettings::instance();
}
} // namespace

void SEToggleRow::OnInit(bool darkMode, IGameGUIPanel* panel) {
    SettingEntry::OnInit(darkMode, panel);
    InitIndex(Read() ? 1 : 0);
}

void SEToggleRow::UpdateLabel() {
    // Without its image or the image's two sprites (the shapes the art draws have none) a row would
    // show nothing between its arrows: it shows the toggle's term like the text kinds.
    auto* image = toggle.Get();
    if (showsImage() && image && selectedToggleSprite && unselectedToggleSprite) {
        image->sprite = currentSelectdIndex == 1 ? selectedToggleSprite : unselectedToggleSprite;
        return;
    }
    if (auto* label = valueLabel.Get())
        label->text = GetToggleString(currentSelectdIndex);
}

void SEToggleRow::OnIndexChanged() {
    UpdateLabel();
    Write(currentSelectdIndex == 1);
}

void SEToggleRow::OnSubmit() {
    if (submits())
        OnRight();
}

bool SEFullScreen::Read() const {
    return engine::Screen::fullScreen();
}
void SEFullScreen::Write(bool on) {
    Settings().SetFullscreen(on);
}

bool SEScreenShakeToggle::Read() const {
    return Settings().ScreenShakeOn;
}
void SEScreenShakeToggle::Write(bool on) {
    Settings().ScreenShakeOn = on;
}

bool SEVibrate::Read() const {
    return Settings().VibrateOn;
}
void SEVibrate::Write(bool on) {
    Settings().VibrateOn = on;
    // The level decides VibrateOn again (> 0.1 is on), so both always agree.
    Settings().SetVibrationLevel(on ? 0.9f : 0.0f);
}

bool SEForceShowTouch::Read() const {
    return Settings().ForceShowTouchController;
}
void SEForceShowTouch::Write(bool on) {
    Settings().ForceShowTouchController = on;
}

bool SESlowMotion::Read() const {
    return Settings().SlowMotionToggle;
}
void SESlowMotion::Write(bool on) {
    Settings().SlowMotionToggle = on;
}

bool SESpeedRunTimer::Read() const {
    return Settings().SpeedRunTimer;
}
void SESpeedRunTimer::Write(bool on) {
    Settings().SpeedRunTimer = on;
}
