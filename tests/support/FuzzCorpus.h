#pragma once
// The committed corpus of a fuzz target (tests/fixtures/fuzz/<target>/) as files with their bytes, in
// name order; a file named "bad-*" is a damaged input that its reader must refuse.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace engine::testing {

struct CorpusFile {
    std::string name;
    std::string bytes;
    bool damaged = false;
};

inline std::vector<CorpusFile> ReadFuzzCorpus(const std::string& target) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(ZURI_SOURCE_DIR) / "tests/fixtures/fuzz" / target;
    std::vector<fs::path> paths;
    for (const auto& entry : fs::directory_iterator(folder))
        paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    std::vector<CorpusFile> files;
    for (const fs::path& path : paths) {
        std::ifstream in(path, std::ios::binary);
        CorpusFile file;
        file.name = path.filename().string();
        file.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        file.damaged = file.name.rfind("bad-", 0) == 0;
        files.push_back(std::move(file));
    }
    return files;
}

} // namespace engine::testing
