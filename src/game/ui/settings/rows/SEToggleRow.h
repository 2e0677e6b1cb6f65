#pragma once
// The two-value rows over one on/off setting, generated from one table: where the value is read at
// opening, where it is written on each change, whether the value shows as text (the toggle terms)
// or as the toggle image (as the toggle terms where the image or its sprites are unset), and whether
// the submit action flips it. A click flips every kind.
//
//   kind                  setting                              shows   submit
//   SEFullScreen          the screen's full-screen state       text    -
//   SEScreenShakeToggle   ScreenShakeOn                        text    -
//   SEVibrate             VibrateOn, then the haptics level    text    -
//   SEForceShowTouch      ForceShowTouchController             image   flips
//   SESlowMotion          SlowMotionToggle                     image   flips
//   SESpeedRunTimer       SpeedRunTimer                        image   flips

#include "game/ui/settings/rows/SettingEntry.h"

#include "engine/ui/Image.h"

#include <memory>

class SEToggleRow : public SettingEntry {
public:
    // Set in the scene for the kinds that show an image.
    engine::Ref<engine::ui::Image> toggle;
    std::shared_ptr<engine::Sprite> selectedToggleSprite;
    std::shared_ptr<engine::Sprite> unselectedToggleSprite;

    int indexMax() const override { return 2; }
    void OnInit(bool isDarkMode, IGameGUIPanel* guiPanel) override;
    void UpdateLabel() override;
    void OnIndexChanged() override;
    void OnSubmit() override;

protected:
    virtual bool Read() const = 0;
    virtual void Write(bool on) = 0;
    virtual bool showsImage() const { return false; }
    virtual bool submits() const { return false; }
};

class SEFullScreen : public SEToggleRow {
protected:
    bool Read() const override;
    void Write(bool on) override;
};

class SEScreenShakeToggle : public SEToggleRow {
protected:
    bool Read() const override;
    void Write(bool on) override;
};

class SEVibrate : public SEToggleRow {
protected:
    bool Read() const override;
    void Write(bool on) override;
};

class SEForceShowTouch : public SEToggleRow {
protected:
    bool Read() const override;
    void Write(bool on) override;
    bool showsImage() const override { return true; }
    bool submits() const override { return true; }
};

class SESlowMotion : public SEToggleRow {
protected:
    bool Read() const override;
    void Write(bool on) override;
    bool showsImage() const override { return true; }
    bool submits() const override { return true; }
};

class SESpeedRunTimer : public SEToggleRow {
protected:
    bool Read() const override;
    void Write(bool on) override;
    bool showsImage() const override { return true; }
    bool submits() const override { return true; }
};
