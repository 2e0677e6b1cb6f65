#pragma once
// The scenes the program can open, and the one it opens first.

#include "engine/core/SceneManager.h"

#include <string>
#include <vector>

namespace SceneTable {

struct Definition {
    std::string name;
    std::string folder;
    engine::SceneBuilder builder;
};

const std::vector<Definition>& All();
std::vector<std::string> Names();
bool Contains(const std::string& name);
void RegisterAll();
std::string FirstScene();

} // namespace SceneTable
