// colorwood-lineart: turns SVG pictures into coloring pages, glow pages and interface art.
#include <iostream>
#include <string>
#include <vector>

#include "tools/lineart/LineArtCommand.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return tools::lineart::LineArtCommand::Run(args, std::cout, std::cerr);
}
