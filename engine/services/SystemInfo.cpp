/*
 * Joins the system name and release reported by uname, or gives "Unknown" when it fails.
 */
#include "engine/services/SystemInfo.h"

#include <sys/utsname.h>

namespace engine::services {

std::string SystemInfo::OperatingSystem() {
    utsname name{};
    if (uname(&name) != 0)
        return "Unknown";
    return std::string(name.sysname) + " " + name.release;
}

} // namespace engine::services
