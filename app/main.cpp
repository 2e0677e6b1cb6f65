#include "app/Program.h"

#include "engine/save/SaveKeyCache.h"

#include <chrono>

int main(int argc, char** argv) {
    const int code = Program::Run(std::vector<std::string>(argv + 1, argv + argc));
    // A key derived ahead for a file the run never wrote may still be under way: its worker ends
    // before the process does, so that none of its OpenSSL state is left to the exit.
    engine::save::SaveKeyCache::WaitIdle(std::chrono::seconds(5));
    return code;
}
