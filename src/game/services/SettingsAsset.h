#pragma once
// The game's settings assets kept as JSON files below the content folder's "settings/": reading one
// file, registering one file or every file of a folder by resource path, and strict field reads.

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class SettingsAsset {
public:
    template <class T>
    using Parser = std::shared_ptr<T> (*)(std::string_view text, const std::string& label);

    // The bytes of "settings/<relative>" below the content folder, or none when there is no such file.
    static std::optional<std::string> ReadText(const std::string& relative);
    // The document when it is a JSON object, else none with one error naming the label.
    static std::optional<nlohmann::json> ParseObject(std::string_view text, const std::string& label);

    // "settings/<path>.json" becomes the resource `path`; a missing file loads as none.
    template <class T>
    static void RegisterFile(const std::string& path, Parser<T> parse) {
        engine::Resources::Register<T>(path, [path, parse]() -> std::shared_ptr<T> {
            auto text = ReadText(path + ".json");
            return text ? parse(*text, path + ".json") : nullptr;
        });
    }

    // Every "<name>.json" directly in "settings/<folder>/" becomes the resource "<folder>/<name>"; the
    // parser is chosen per name (null skips the file). The files are read when first loaded.
    template <class T>
    static void RegisterFolder(const std::string& folder, Parser<T> (*parserFor)(const std::string& name)) {
        for (const std::string& name : FileNames(folder))
            if (Parser<T> parse = parserFor(name))
                RegisterFile<T>(folder + "/" + name, parse);
    }

    // A member that is present must have the type of `out`; a missing one leaves `out` as it is.
    // Throws nlohmann::json::exception on a wrong type.
    template <class T>
    static void Field(const nlohmann::json& object, const char* key, T& out) {
        if (auto it = object.find(key); it != object.end())
            out = it->get<T>();
    }
    // A string that may also be null (none).
    static void Field(const nlohmann::json& object, const char* key, std::optional<std::string>& out);

private:
    // The stems of the folder's ".json" files, sorted; none for a missing folder.
    static std::vector<std::string> FileNames(const std::string& folder);
};
