#pragma once
// A write that did not land: the target and the system's message. The old file is left as it was.

#include "engine/text/ShownName.h"

#include <stdexcept>
#include <string>

namespace engine::save {

class SaveWriteError : public std::runtime_error {
public:
    SaveWriteError(std::string path, const std::string& message)
        : std::runtime_error("Cannot write '" + ShownName(path) + "': " + message), path_(std::move(path)) {}

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

} // namespace engine::save
