#pragma once
// The whole run of the program: flags, data folder, engine, first scene, frame loop, shutdown.

#include <string>
#include <vector>

namespace Program {
// Returns the process exit code: 0 success, 1 could not start, 2 bad command line or data folder.
int Run(const std::vector<std::string>& args);
} // namespace Program
