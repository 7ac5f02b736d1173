// colorwood-sounds: synthesises the app's sound effects and finishes its spoken lines.
#include <iostream>
#include <string>
#include <vector>

#include "tools/sounds/SoundsCommand.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return tools::sounds::SoundsCommand::Run(args, std::cout, std::cerr);
}
