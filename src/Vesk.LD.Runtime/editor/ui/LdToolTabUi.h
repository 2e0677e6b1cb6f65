#pragma once
// The tool bar's strip of five tabs: the four catalogue groups and "Quick". The chosen tab is drawn
// in front of the others in its "on" colour.

#include "engine/core/Object.h"
#include "engine/events/EventListener.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class LdToolTabUiButton;

class LdToolTabUi : public engine::EventListener {
public:
    static constexpr std::array<const char*, 5> TABS{"Main", "New", "Misc", "Deprecated", "Quick"};
    static constexpr int TAB_MAIN = 0;
    static constexpr int TAB_NEW = 1;
    static constexpr int TAB_MISC = 2;
    static constexpr int TAB_OLD = 3;
    static constexpr int TAB_RECENT = 4;

    std::vector<engine::Ref<LdToolTabUiButton>> tabUiButtons;

    void Start() override;
    void OnSelectToolTab(int index);

    // The first index whose tab text equals the text, else -1.
    static int GetTabIndex(std::string_view text);
    // None for an index outside the tabs.
    static std::optional<std::string> GetTabString(int index);

protected:
    const engine::ListenerTable& Listeners() const override;
};
