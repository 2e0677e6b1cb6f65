#include "app/Program.h"

int main(int argc, char** argv) {
    return Program::Run(std::vector<std::string>(argv + 1, argv + argc));
}
