// colorwood-levels: turns our by-number pictures into level files and inspects level files.
#include <iostream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "tools/levels/LevelsCommand.h"

int main(int argc, char** argv) {
    // The loader logs its errors; the command prints them itself, once, on stderr.
    engine::core::Log::SetEcho(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    return tools::levels::LevelsCommand::Run(args, std::cout, std::cerr);
}
