#include "app/SceneTable.h"

#include "app/EngineCheck.h"

#include <algorithm>

namespace SceneTable {

const std::vector<Definition>& All() {
    static const std::vector<Definition> table = {
        {"Engine Check", "Engine", &EngineCheck::Build},
    };
    return table;
}

std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (auto& definition : All())
        names.push_back(definition.name);
    return names;
}

bool Contains(const std::string& name) {
    auto& table = All();
    return std::any_of(table.begin(), table.end(), [&](const Definition& d) {
        return d.name == name || "Assets/Scenes/" + d.folder + "/" + d.name + ".scene" == name;
    });
}

void RegisterAll() {
    for (auto& definition : All())
        engine::SceneManager::Register(definition.name, definition.folder, definition.builder);
}

std::string FirstScene() {
    return "Engine Check";
}

} // namespace SceneTable
