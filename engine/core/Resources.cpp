#include "engine/core/Resources.h"

#include "engine/core/StaticReset.h"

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

std::filesystem::path Resources::ContentPath(std::string_view relative) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (const char* env = std::getenv("ZURI_CONTENT_DIR"); env && *env)
        return fs::path(env) / relative;
    fs::path local = fs::path("content") / relative;
    if (fs::exists(local, ec))
        return local;
    if (char* base = SDL_GetBasePath()) {
        fs::path candidate = fs::path(base) / ".." / "content" / relative;
        SDL_free(base);
        if (fs::exists(candidate, ec))
            return candidate;
    }
    return local;
}

std::optional<std::string> Resources::ReadContentText(std::string_view relative) {
    std::ifstream in(ContentPath(relative), std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace {
const bool kResetRegistered = StaticReset::Register([] { Resources::UnloadAll(); });
}

} // namespace engine
