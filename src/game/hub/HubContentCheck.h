#pragma once
// The hub's content, checked by `--check-content`: the skin assets (key, kind and model template),
// the vendor's codes (twelve moves of 0 to 2, each once, naming a skin or a bundle of existing
// skins), the ride's award keys, the dialogs the hub starts by key (each with its text, the world
// dialogs opening their entrance, the award dialogs ending the check) and the cabinet's games.

#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class ContentReport;
}

namespace HubContentCheck {

// The cabinet's scene paths, in the order the games open.
const std::vector<std::string>& MiniGameScenes();

void CheckSkins(engine::ContentReport& report);
void CheckVendorCodes(const std::filesystem::path& file, engine::ContentReport& report);
void CheckAwards(engine::ContentReport& report);
void CheckDialogs(const std::filesystem::path& terms, engine::ContentReport& report);
void CheckCabinet(engine::ContentReport& report);
// Every check above over the shipped content.
void CheckAll(engine::ContentReport& report);

} // namespace HubContentCheck
