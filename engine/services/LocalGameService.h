#pragma once
// The program's game service on this machine: sign-in answers what the command line chose, and the
// unlocked achievement ids are kept in a file below the data folder. Nothing leaves the machine.

#include "engine/services/GameService.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::services {

class LocalGameService final : public GameService {
public:
    static constexpr const char* kFolder = "game_service";
    static constexpr const char* kFileName = "achievements.json";
    // Larger files are not ours: refused like damaged ones.
    static constexpr size_t kMaxFileBytes = 1 << 20;

    // Reads the file of unlocked ids; a damaged one reads as nothing unlocked, with a warning, and is
    // written over at the next successful report.
    explicit LocalGameService(SignInStatus signInResult = SignInStatus::Success);

    void Authenticate(SignInCallback callback) override;
    void ManualAuthenticate(SignInCallback callback) override;
    bool IsAuthenticated() const override { return authenticated_; }
    // Fails while signed out or when the file cannot be written; 100 percent or more unlocks the id.
    void ReportProgress(const std::string& id, double percent, ReportCallback callback) override;
    // Every unlocked id as completed; nothing while signed out.
    void LoadAchievements(LoadCallback callback) override;
    // No platform screen here: logs "Achievements: N unlocked".
    void ShowAchievementsUI() override;

    // The unlocked ids of a file's bytes (repeats dropped), or none when they are not such a file.
    static std::optional<std::vector<std::string>> ParseUnlocked(std::string_view bytes);

    const std::filesystem::path& filePath() const { return path_; }
    const std::vector<std::string>& unlockedIds() const { return unlocked_; }

private:
    void SignIn(SignInCallback callback);
    void ReadFile();
    // False, with a warning, when the file could not be written; the old file then stays.
    bool WriteFile(const std::vector<std::string>& ids) const;

    SignInStatus signInResult_;
    bool authenticated_ = false;
    std::filesystem::path path_;
    std::vector<std::string> unlocked_;
};

} // namespace engine::services
