#pragma once
// A scrolling panel that its rows ask to scroll: to a row (its anchored y and height), to the top or
// to the bottom.

class IGameGUIPanel {
public:
    virtual ~IGameGUIPanel() = default;
    virtual void OnScrollTo(float newPosY, float entryHeight) = 0;
    virtual void OnScrollToStart() = 0;
    virtual void OnScrollToEnd() = 0;
};
