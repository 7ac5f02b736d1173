// colorwood-lineart: turns SVG pictures into coloring pages, glow pages and interface art.
#include <iostream>
#include <string>
#include <vector>

#include "tools/lineart/LineArtCommand.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define COLORWOOD_LINEART_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(COLORWOOD_LINEART_ASAN)
// Text in SVG goes through fontconfig and pango, which keep process-lifetime caches they never
// free; in the sanitized build those would fail every text-drawing run of the tool.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libpango\nleak:libharfbuzz\n";
}
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return tools::lineart::LineArtCommand::Run(args, std::cout, std::cerr);
}
