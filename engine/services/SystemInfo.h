#pragma once
// What the program knows of the machine it runs on.

#include <string>

namespace engine::services {

class SystemInfo {
public:
    SystemInfo() = delete;

    // The operating system's name and release, as "Linux 6.1.0-18-amd64".
    static std::string OperatingSystem();
};

} // namespace engine::services
