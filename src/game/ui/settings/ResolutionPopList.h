#pragma once
// The resolution picker, opened by the resolution row with its list: one entry per size ("W x H"),
// the current window size selected (else the first). A choice applies the size at once and tells the
// menus (OnGameResolutionChanged with the height); the list stays open until cancelled.

#include "game/ui/settings/ZuriPopList.h"

#include "engine/math/VectorInt.h"

#include <string>
#include <vector>

class ResolutionPopList : public ZuriPopList {
public:
    std::vector<engine::Vector2Int> resolutions;
    std::vector<std::string> resolutionsStrings;
    static constexpr const char* resolutionFormat = "{} x {}";

    void Show(const std::vector<engine::Vector2Int>& resolutions,
              const std::vector<std::string>& resolutionsStrings);
    void SetMenu(engine::ui::Text* textLabel, int index) override;
    void OnMenuClick(int index) override;
    using ZuriPopList::OnMenuClick;

protected:
    int ChoiceCount() const override { return int(resolutions.size()); }
    int CurrentChoice() const override;
};
