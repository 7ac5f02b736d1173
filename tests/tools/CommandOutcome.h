#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace tools {

// What one in-process run of a content tool's command line gave back: its exit status and
// everything it printed.
struct CommandOutcome {
    int status;
    std::string out;
    std::string err;
};

// Runs Command::Run(args, out, err) (args without the program name) and keeps what it printed.
template <class Command>
CommandOutcome RunCommand(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = Command::Run(args, out, err);
    return {status, out.str(), err.str()};
}

}  // namespace tools
