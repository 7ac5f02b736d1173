#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tools::lineart {

// The colorwood-lineart command line, callable in-process so tests see exactly what the
// program prints and returns.
//
//   colorwood-lineart page SVG OUT.png [--size WxH] [--thumb THUMB.png] [--thumb-size WxH]
//                     [--margin PX] [--line R] [--close R] [--dark LEVEL] [--edges]
//                     [--edge-level N]            a coloring page (and its grid thumbnail)
//   colorwood-lineart glow SVG OUT.png [page options]
//                                                 white lines on transparent
//   colorwood-lineart render SVG OUT.png [--size WxH] [--margin PX] [--ink]
//                                                 the picture in its own colors
//   colorwood-lineart inspect SVG [page options]  region figures of the traced page
//   colorwood-lineart credits OUT.txt NAME=SVG... the credits of clip-art pictures
//   colorwood-lineart sheet OUT.png [--cell WxH] [--columns N] PNG...
//                                                 a contact sheet for choosing pictures
//
// Page defaults: 1000x1400 with a 40-pixel margin, thumbnail 250x350. Exit status: 0 on
// success, 1 when the work fails (unreadable or empty picture, unwritable output), 2 for bad
// options; every failure prints one line to err.
class LineArtCommand {
public:
    static constexpr int kOk = 0;
    static constexpr int kFailed = 1;
    static constexpr int kBadOptions = 2;

    // args excludes the program name.
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

    static std::string Usage();
};

}  // namespace tools::lineart
