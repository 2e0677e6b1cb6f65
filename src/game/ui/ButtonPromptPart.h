#pragma once
// The level scenes' prompt panel: one panel on each level's canvas, shown by the level's prompt
// areas.

namespace ButtonPromptPart {

inline constexpr const char* kPartName = "Button Prompt";
inline constexpr int kOrder = 40;

void Register();

} // namespace ButtonPromptPart
