#include "engine/core/Resources.h"

#include "engine/core/StaticReset.h"
#include "engine/save/AtomicFile.h"

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace engine {

std::map<std::string, Resources::Entry, std::less<>>& Resources::Table() {
    static std::map<std::string, Entry, std::less<>> table;
    return table;
}

std::shared_ptr<void> Resources::Instance(Entry& entry) {
    if (!entry.instance)
        entry.instance = entry.factory();
    return entry.instance;
}

void Resources::UnregisterFolder(std::string_view folder) {
    const std::string prefix = FolderPrefix(folder);
    auto& table = Table();
    for (auto it = table.lower_bound(prefix);
         it != table.end() && it->first.compare(0, prefix.size(), prefix) == 0;)
        it = table.erase(it);
}

void Resources::UnloadAll() {
    for (auto& [path, entry] : Table())
        entry.instance.reset();
}

std::vector<std::filesystem::path> Resources::ContentPlaces() {
    namespace fs = std::filesystem;
    // A folder named by the user is the only place: falling back behind their back would hide a typo.
    if (const char* env = std::getenv("ZURI_CONTENT_DIR"); env && *env)
        return {fs::path(env)};
    std::vector<fs::path> places;
    if (char* base = SDL_GetBasePath()) {
        const fs::path exe(base);
        SDL_free(base);
#ifdef ZURI_INSTALLED_CONTENT
        places.push_back((exe / ZURI_INSTALLED_CONTENT).lexically_normal());
#else
        places.push_back((exe / ".." / "share" / "zuri" / "content").lexically_normal());
#endif
        places.push_back((exe / ".." / "content").lexically_normal());
#ifdef ZURI_SOURCE_CONTENT_DIR
        // Only a build tree (its cache beside the program) reads the sources it was built from; an
        // installed copy never reaches back into a checkout that may have moved on.
        std::error_code ec;
        if (fs::exists(exe / "CMakeCache.txt", ec))
            places.push_back(fs::path(ZURI_SOURCE_CONTENT_DIR));
#endif
    }
    return places;
}

std::optional<std::filesystem::path> Resources::ContentRoot() {
    std::error_code ec;
    for (const auto& place : ContentPlaces())
        if (std::filesystem::is_directory(place, ec))
            return place;
    return std::nullopt;
}

std::filesystem::path Resources::ContentPath(std::string_view relative) {
    if (auto root = ContentRoot())
        return *root / relative;
    // Nothing to find: a path that names the first place keeps the reader's message useful.
    auto places = ContentPlaces();
    return (places.empty() ? std::filesystem::path("content") : places.front()) / relative;
}

std::optional<std::string> Resources::ReadContentText(std::string_view relative) {
    constexpr std::size_t kMaxContentBytes = std::size_t(64) << 20;
    std::string reason;
    return save::ReadFileOrReason(ContentPath(relative), kMaxContentBytes, reason);
}

namespace {
const bool kResetRegistered = StaticReset::Register([] { Resources::UnloadAll(); });
}

} // namespace engine
