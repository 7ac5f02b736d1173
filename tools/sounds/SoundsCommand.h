#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tools::sounds {

// The colorwood-sounds command line, callable in-process so tests see exactly what the
// program prints and returns.
//
//   colorwood-sounds list                        the synthesised clips, one name a line
//   colorwood-sounds clip NAME OUT.wav           one clip
//   colorwood-sounds all OUTDIR                  every clip as OUTDIR/<name>.wav
//   colorwood-sounds voice IN.wav OUT.wav [--chime]
//                                                a spoken line made ready for the app
//
// Exit status: 0 on success, 1 when the work fails (unknown clip, unreadable or silent
// input, unwritable output), 2 for bad options; every failure prints one line to err.
class SoundsCommand {
public:
    static constexpr int kOk = 0;
    static constexpr int kFailed = 1;
    static constexpr int kBadOptions = 2;

    // args excludes the program name.
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

    static std::string Usage();

private:
    static int Clip(const std::string& name, const std::string& path, std::ostream& err);
    static int All(const std::string& folder, std::ostream& out, std::ostream& err);
    static int Voice(const std::vector<std::string>& args, std::ostream& err);
};

}  // namespace tools::sounds
