#pragma once
// Tells the event bus when its control is selected or left: SwappableEventSelected with its name and
// the selected flag.

#include "game/ui/settings/looks/SwappaleGui.h"

#include <string>

class SwappaleEvent : public SwappaleGui {
public:
    std::string eventName;

    void SetSelected(bool isSelected, bool isDarkMode) override;
};
