#pragma once
// Helpers shared by the save library's tests: whole-file bytes and the fixture's data folder.

#include "support/EngineTest.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace savetest {

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline constexpr const char* kPassword = "QIRPAN73VEXT";

} // namespace savetest
