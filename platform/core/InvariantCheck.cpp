/*
 * Builds the message once for both outputs and flushes standard error before aborting, since abort
 * need not flush open streams.
 */
#include "platform/core/InvariantCheck.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/Log.h"

namespace engine::core {

void InvariantBroken(std::string_view what) {
    const std::string line = "invariant broken: " + std::string(what);
    Log::Error(line);
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine::core
