/*
 * Answers sign-in, progress reports and achievement queries from memory, backed by one JSON file
 * of unlocked ids. The constructor fills the list from that file; afterwards the file is only
 * written, when a report unlocks a new id. Sign-in, report and load hand their work to Answer as a
 * closure, which reads the signed-in flag and the list when it runs, not when the request is made.
 */
#include "engine/services/LocalGameService.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/SavePath.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>
#include <unordered_set>

namespace engine::services {

LocalGameService::LocalGameService(SignInStatus signInResult)
    : signInResult_(signInResult), path_(Application::dataPath() / kFolder / kFileName) {
    Log::Info("Game service: a local stand-in (sign-in answers {}, achievements kept in \"{}\"); "
              "nothing leaves this machine",
              SignInStatusName(signInResult_), path_.string());
    ReadFile();
}

void LocalGameService::ReadFile() {
    const std::string shown = path_.string();
    std::optional<std::string> bytes;
    try {
        bytes = save::ReadFileLimited(path_, kMaxFileBytes, shown);
    } catch (const std::exception& error) {
        Log::Warning("Game service: \"{}\" cannot be read ({}); nothing counts as unlocked", shown,
                     error.what());
        return;
    }
    // No bytes and no exception means there is no file yet: the list stays empty and nothing is
    // logged.
    if (!bytes)
        return;
    auto ids = ParseUnlocked(*bytes);
    if (!ids) {
        Log::Warning("Game service: \"{}\" is damaged; nothing counts as unlocked", shown);
        return;
    }
    unlocked_ = std::move(*ids);
}

std::optional<std::vector<std::string>> LocalGameService::ParseUnlocked(std::string_view bytes) {
    // With exceptions turned off, bad JSON gives a discarded value, which is not an object, so the
    // next test covers syntax errors too.
    auto json = nlohmann::json::parse(bytes, nullptr, false);
    if (!json.is_object())
        return std::nullopt;
    auto list = json.find("unlocked");
    if (list == json.end() || !list->is_array())
        return std::nullopt;
    std::vector<std::string> ids;
    std::unordered_set<std::string> seen;
    for (const auto& item : *list) {
        // One entry of another type refuses the whole list instead of being skipped.
        if (!item.is_string())
            return std::nullopt;
        const auto& id = item.get_ref<const std::string&>();
        // The first occurrence wins and the file's order is kept: a, b, a gives a, b.
        if (seen.insert(id).second)
            ids.push_back(id);
    }
    return ids;
}

bool LocalGameService::WriteFile(const std::vector<std::string>& ids) const {
    nlohmann::json json = {{"unlocked", ids}};
    try {
        save::CheckStaysInside(path_, Application::dataPath(), path_.string());
        save::WriteFileAtomic(path_, json.dump(2) + "\n");
        return true;
    } catch (const std::exception& error) {
        Log::Warning("Game service: the unlocked achievements could not be stored: {}", error.what());
        return false;
    }
}

void LocalGameService::SignIn(SignInCallback callback) {
    Answer(1, [this, callback = std::move(callback)] {
        // The flag is set before the callback runs, so the callback can already rely on
        // IsAuthenticated.
        authenticated_ = signInResult_ == SignInStatus::Success;
        if (callback)
            callback(signInResult_);
    });
}

void LocalGameService::Authenticate(SignInCallback callback) {
    SignIn(std::move(callback));
}

void LocalGameService::ManualAuthenticate(SignInCallback callback) {
    SignIn(std::move(callback));
}

void LocalGameService::ReportProgress(const std::string& id, double percent, ReportCallback callback) {
    Answer(1, [this, id, percent, callback = std::move(callback)] {
        // A signed-in report below 100 percent, or for an id already unlocked, succeeds without
        // touching the file: 99.9 stores nothing, 100 stores the id.
        bool success = authenticated_;
        if (!success) {
            Log::Info("Game service: the report for \"{}\" fails: nobody is signed in", id);
        } else if (percent >= 100.0 && std::find(unlocked_.begin(), unlocked_.end(), id) == unlocked_.end()) {
            // The longer list is built as a copy and replaces unlocked_ only after the write
            // succeeded, so a failed write leaves memory as it was and a later report of the id
            // tries again.
            std::vector<std::string> ids = unlocked_;
            ids.push_back(id);
            success = WriteFile(ids);
            if (success)
                unlocked_ = std::move(ids);
        }
        if (callback)
            callback(success);
    });
}

void LocalGameService::LoadAchievements(LoadCallback callback) {
    Answer(1, [this, callback = std::move(callback)] {
        std::vector<AchievementRecord> records;
        if (authenticated_)
            for (const auto& id : unlocked_)
                records.push_back({id, true});
        if (callback)
            callback(std::move(records));
    });
}

void LocalGameService::ShowAchievementsUI() {
    Log::Info("Achievements: {} unlocked", unlocked_.size());
}

} // namespace engine::services
