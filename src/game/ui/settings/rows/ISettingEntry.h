#pragma once
// What a panel initialises in each of its rows: the theme and the panel at opening, whether the
// value changed since, applying and relabelling.

class IGameGUIPanel;

class ISettingEntry {
public:
    virtual ~ISettingEntry() = default;
    virtual bool ValueChanged() const = 0;
    virtual bool isActiveAndEnabled() const = 0;
    // `guiPanel` may be null (the confirm dialog's and the pop-up lists' buttons have none).
    virtual void OnInit(bool isDarkMode, IGameGUIPanel* guiPanel) = 0;
    virtual void Apply() = 0;
    virtual void UpdateLabel() = 0;
};
