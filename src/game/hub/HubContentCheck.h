#pragma once
// The hub's content, checked by `--check-content`: the skin assets (key, kind and model template),
// the vendor's codes (twelve moves of 0 to 2, each once, naming a skin or a bundle of existing
// skins), the ride's award keys, the dialogs the hub starts by key (each with its text, the world
// dialogs opening their entrance, the award dialogs ending the check) and the cabinet's games.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class ContentReport;
}

namespace HubContentCheck {

// The cabinet's scene paths, in the order the games open (five: wall kick is reached by its name only).
const std::vector<std::string>& MiniGameScenes();
// The games' title terms, in the same order.
const std::vector<std::string>& MiniGameTitles();

void CheckSkins(engine::ContentReport& report);
void CheckVendorCodes(const std::filesystem::path& file, engine::ContentReport& report);
void CheckAwards(engine::ContentReport& report);
void CheckDialogs(const std::filesystem::path& terms, engine::ContentReport& report);
// Every listed scene must be registered: `registered` answers for a scene path; by default the content's
// level scenes (the games are level scenes) answer.
using SceneLookup = std::function<bool(const std::string& path)>;
void CheckCabinet(engine::ContentReport& report, const SceneLookup& registered = {});
// Every check above over the shipped content.
void CheckAll(engine::ContentReport& report);

} // namespace HubContentCheck
