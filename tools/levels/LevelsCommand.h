#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "color_by_number/ShapesData.h"

namespace tools::levels {

// The colorwood-levels command line, callable in-process so tests see exactly what the
// program prints and returns.
//
//   colorwood-levels build PICTURE OUTDIR [--size WxH] [--name NAME]
//   colorwood-levels info FILE
//   colorwood-levels preview FILE OUT.png   (a review picture of a built level)
//
// Exit status: 0 on success, 1 when the work fails (unreadable picture, level file that does
// not load), 2 for bad options; every failure prints one line to err.
class LevelsCommand {
public:
    static constexpr int kOk = 0;
    static constexpr int kFailed = 1;
    static constexpr int kBadOptions = 2;

    // args excludes the program name.
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

    static std::string Usage();

private:
    static int Build(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
    static int Info(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
    static int Preview(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
    // Loads a level file through DataLoader into data; on failure prints the loader's error.
    static int Load(const std::string& path, colorwood::bynumber::ShapesData& data,
                    std::ostream& err);
};

}  // namespace tools::levels
