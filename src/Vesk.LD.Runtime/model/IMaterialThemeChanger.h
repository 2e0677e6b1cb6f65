#pragma once
// An object whose materials follow the material theme: it swaps them for the current theme key's.

class IMaterialThemeChanger {
public:
    virtual ~IMaterialThemeChanger() = default;
    virtual void SwitchToTheme() = 0;
};
