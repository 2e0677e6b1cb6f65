#pragma once
// Assets found by resource path: each path names one factory, and `Load` makes its one instance.

#include "engine/core/Log.h"

#include <any>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class Resources {
public:
    template <class T>
    static void Register(std::string path, std::function<std::shared_ptr<T>()> factory) {
        Entry entry;
        entry.type = typeid(T);
        entry.factory = [factory = std::move(factory)]() -> std::shared_ptr<void> { return factory(); };
        Table()[std::move(path)] = std::move(entry);
    }

    // The one instance for the path; an unknown path or another type gives null and one warning.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        auto it = Table().find(std::string(path));
        if (it == Table().end()) {
            Log::Warning("Resource \"{}\" not found", path);
            return nullptr;
        }
        if (it->second.type != typeid(T)) {
            Log::Warning("Resource \"{}\" is not a {}", path, typeid(T).name());
            return nullptr;
        }
        return std::static_pointer_cast<T>(Instance(it->second));
    }

    // Every resource of type T below the folder, in path order.
    template <class T>
    static std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
        std::vector<std::shared_ptr<T>> result;
        for (const std::string& path : Paths<T>(folder))
            result.push_back(Load<T>(path));
        return result;
    }

    // The paths of every resource of type T below the folder, in path order, without making any.
    template <class T>
    static std::vector<std::string> Paths(std::string_view folder) {
        std::vector<std::string> result;
        const std::string prefix = FolderPrefix(folder);
        for (auto& [path, entry] : Table())
            if (path.compare(0, prefix.size(), prefix) == 0 && entry.type == typeid(T))
                result.push_back(path);
        return result;
    }

    static bool Exists(std::string_view path) { return Table().count(std::string(path)) != 0; }
    // Forgets every registration below the folder, so that another set can take its place.
    static void UnregisterFolder(std::string_view folder);
    // Where the program's content folder may be, in the order they are tried: $ZURI_CONTENT_DIR alone
    // when set; else <exe>/../share/zuri/content (installed), <exe>/../content, and for a build tree
    // the source tree's content/.
    static std::vector<std::filesystem::path> ContentPlaces();
    // The first of those that is a folder, or none.
    static std::optional<std::filesystem::path> ContentRoot();
    // A file below the content folder (below the first place when none exists).
    static std::filesystem::path ContentPath(std::string_view relative);
    // The whole bytes of that file, or none when it cannot be opened.
    static std::optional<std::string> ReadContentText(std::string_view relative);

    // Drops every made instance; registrations stay.
    static void UnloadAll();

private:
    struct Entry {
        std::type_index type = typeid(void);
        std::function<std::shared_ptr<void>()> factory;
        std::shared_ptr<void> instance;
    };
    static std::map<std::string, Entry, std::less<>>& Table();
    static std::string FolderPrefix(std::string_view folder) {
        std::string prefix(folder);
        if (!prefix.empty() && prefix.back() != '/')
            prefix += '/';
        return prefix;
    }
    static std::shared_ptr<void> Instance(Entry& entry);
};

} // namespace engine
