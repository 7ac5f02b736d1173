/*
 * Runs the line-art tool's subcommands: one argument list is parsed into a Settings value, the
 * margin default is filled in, and the command name together with the number of files picks a
 * handler. The page, glow and inspect handlers share one path that renders the SVG and traces it
 * to a line mask, while render writes the picture untraced. Handlers trust the file count checked
 * in Run and index the file list directly. Work that fails goes through one helper that prints the
 * message and yields the failure status, whereas bad arguments end in Run with a different status.
 */
#include "tools/lineart/LineArtCommand.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>

#include "tools/lineart/Colorability.h"
#include "tools/lineart/Credits.h"
#include "tools/lineart/ImageFile.h"
#include "tools/lineart/LineArt.h"
#include "tools/lineart/SvgRenderer.h"

namespace tools::lineart {
namespace {

// The options of all commands together, with their defaults. Parsing does not look at the command,
// so an option that a command has no use for is accepted and ignored.
struct Settings {
    std::string command;
    // Positional arguments in order. The first is the input SVG for page, glow, render and
    // inspect, but the output file for credits and sheet.
    std::vector<std::string> files;
    int width = 1000;
    int height = 1400;
    int margin = -1;  // -1: 40 for pages, 0 for art drawn to its own frame
    std::string thumb;
    int thumbWidth = 250;
    int thumbHeight = 350;
    bool ink = false;
    int cellWidth = 200;
    int cellHeight = 280;
    int columns = 6;
    LineArt::Options trace;
};

// Accepts WIDTHxHEIGHT with both sides from 1 to 8192. The last %c is there to catch trailing
// text: "250x350" converts three items and passes, "250x350px" converts four and is refused.
bool ParseSize(const std::string& text, int& w, int& h) {
    char x = 0;
    char extra = 0;
    return std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) == 3 && x == 'x' && w > 0 &&
           h > 0 && w <= 8192 && h <= 8192;
}

// The whole text must be a number within low..high, both included. Reaching the end of the stream
// is what rules out "2.5mm". On failure value keeps what it had.
bool ParseNumber(const std::string& text, double& value, double low, double high) {
    std::istringstream in(text);
    double v;
    if (!(in >> v) || !in.eof() || v < low || v > high) return false;
    value = v;
    return true;
}

// Reads options and positional files; false with a message for anything unknown or invalid.
bool Parse(const std::vector<std::string>& args, Settings& s, std::string& message) {
    // Needs at least one argument; Run deals with an empty list before calling.
    s.command = args[0];
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Only a leading "--" marks an option, so a name starting with a single dash is taken as a
        // file. Files and options may be mixed in any order.
        if (a.rfind("--", 0) != 0) {
            s.files.push_back(a);
            continue;
        }
        if (a == "--edges") {
            s.trace.colorEdges = true;
            continue;
        }
        if (a == "--ink") {
            s.ink = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            message = "option " + a + " needs a value";
            return false;
        }
        // The next argument is taken as the value whatever it looks like, and the loop index moves
        // past it so it is not read again as a file or option.
        const std::string& v = args[++i];
        double number = 0;
        bool ok = true;
        if (a == "--size") {
            ok = ParseSize(v, s.width, s.height);
        } else if (a == "--thumb-size") {
            ok = ParseSize(v, s.thumbWidth, s.thumbHeight);
        } else if (a == "--cell") {
            ok = ParseSize(v, s.cellWidth, s.cellHeight);
        } else if (a == "--thumb") {
            s.thumb = v;
        } else if (a == "--margin") {
            // The lower bound of 0 keeps -1 free to mean that no margin was given. Whole-number
            // options drop any fraction, so 12.7 becomes 12.
            ok = ParseNumber(v, number, 0, 4096);
            s.margin = int(number);
        } else if (a == "--columns") {
            ok = ParseNumber(v, number, 1, 64);
            s.columns = int(number);
        } else if (a == "--line") {
            ok = ParseNumber(v, s.trace.lineRadius, 0, 50);
        } else if (a == "--close") {
            ok = ParseNumber(v, s.trace.closeRadius, 0, 50);
        } else if (a == "--dark") {
            ok = ParseNumber(v, number, 1, 255);
            s.trace.darkLevel = int(number);
        } else if (a == "--edge-level") {
            ok = ParseNumber(v, number, 1, 765);
            s.trace.edgeLevel = int(number);
        } else {
            message = "unknown option " + a;
            return false;
        }
        if (!ok) {
            message = "bad value '" + v + "' for " + a;
            return false;
        }
    }
    return true;
}

// The shared first half of page, glow and inspect. The margin must already be resolved, because
// s.margin is handed to the renderer as it is.
bool Trace(const Settings& s, Mask& lines, std::string& error) {
    Raster picture;
    if (!SvgRenderer::Render(s.files[0], s.width, s.height, s.margin, SvgRenderer::Framing::Ink,
                             picture, error)) {
        return false;
    }
    lines = LineArt::Trace(picture, s.trace);
    return true;
}

int Fail(std::ostream& err, const std::string& error) {
    err << "colorwood-lineart: " << error << '\n';
    return LineArtCommand::kFailed;
}

// Serves both page and glow, which differ in how the mask is painted and in the colorability check
// that page alone goes through. The check comes before any writing, so a refused page leaves no
// new file behind.
int Page(const Settings& s, std::ostream& err) {
    Mask lines;
    std::string error;
    if (!Trace(s, lines, error)) return Fail(err, error);
    const Raster page = s.command == "glow" ? LineArt::Glow(lines) : LineArt::Page(lines);
    if (s.command == "page") {
        // A page a child cannot color is a build failure, not a surprise on the screen.
        const Colorability::Report report = Colorability::Check(page);
        if (!report.Passes()) {
            return Fail(err, s.files[0] + " is not colorable: " + report.Describe() + " (at most " +
                                 std::to_string(Colorability::kMaxSpecks) + " specks, at least " +
                                 std::to_string(Colorability::kMinRegions) + " regions to fill)");
        }
    }
    if (!ImageFile::WritePng(s.files[1], page, error)) return Fail(err, error);
    // The thumbnail is reduced from the finished page, not traced again, so it shows the same
    // lines. By default 1000x1400 becomes 250x350, averaging 4x4 blocks; a thumbnail size of
    // another shape stretches the picture. If this write fails, the page itself has already been
    // written.
    if (!s.thumb.empty() &&
        !ImageFile::WritePng(s.thumb, ImageFile::Scale(page, s.thumbWidth, s.thumbHeight), error)) {
        return Fail(err, error);
    }
    return LineArtCommand::kOk;
}

int Render(const Settings& s, std::ostream& err) {
    Raster picture;
    std::string error;
    const auto framing = s.ink ? SvgRenderer::Framing::Ink : SvgRenderer::Framing::Document;
    // The PNG is written only if rendering succeeded, and error then holds the message of
    // whichever step failed.
    if (!SvgRenderer::Render(s.files[0], s.width, s.height, s.margin, framing, picture, error) ||
        !ImageFile::WritePng(s.files[1], picture, error)) {
        return Fail(err, error);
    }
    return LineArtCommand::kOk;
}

int Inspect(const Settings& s, std::ostream& out, std::ostream& err) {
    Mask lines;
    std::string error;
    if (!Trace(s, lines, error)) return Fail(err, error);
    const LineArt::Stats stats = LineArt::Inspect(lines);
    char text[160];
    std::snprintf(text, sizeof text, "ink %.1f%% regions %d big %d background %.1f%%",
                  100 * stats.inkFraction, stats.regions, stats.bigRegions,
                  100 * stats.backgroundFraction);
    // The check looks at the painted page, as the page command does, while the figures above come
    // from the mask. A page that does not pass is only reported here and the status stays kOk.
    const Colorability::Report page = Colorability::Check(LineArt::Page(lines));
    out << s.files[0] << ": " << text << "; page " << page.Describe()
        << (page.Passes() ? "" : " (not colorable)") << '\n';
    return LineArtCommand::kOk;
}

// Collects the full text first and opens the output last, so a malformed entry or an unreadable
// SVG leaves an existing credits file as it was.
int CreditsFile(const Settings& s, std::ostream& err) {
    std::string text =
        "Pictures drawn from the Open Clip Art Library (openclipart.org, Debian package\n"
        "openclipart-svg), released into the public domain by their authors, turned into\n"
        "coloring pages by Colorwood's line-art tool:\n\n";
    for (std::size_t i = 1; i < s.files.size(); ++i) {
        // Splits at the first '=', so the path may contain further ones but the name cannot. An
        // empty name is refused.
        const std::size_t eq = s.files[i].find('=');
        if (eq == std::string::npos || eq == 0)
            return Fail(err, "expected NAME=SVG, got " + s.files[i]);
        const std::string name = s.files[i].substr(0, eq);
        const std::string path = s.files[i].substr(eq + 1);
        std::ifstream file(path, std::ios::binary);
        if (!file) return Fail(err, "cannot read " + path);
        const std::string svg((std::istreambuf_iterator<char>(file)),
                              std::istreambuf_iterator<char>());
        text += Credits::Line(name, path, Credits::Parse(svg)) + "\n";
    }
    std::ofstream out(s.files[0], std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffered text, so the test below sees late write errors as well as a
    // failed open.
    out.close();
    if (!out) return Fail(err, "cannot write " + s.files[0]);
    return LineArtCommand::kOk;
}

// Lays the pictures out row by row in equal cells. Run guarantees at least one picture, which
// keeps columns above zero for the divisions below.
int Sheet(const Settings& s, std::ostream& err) {
    const int count = int(s.files.size()) - 1;
    const int columns = std::min(s.columns, count);
    // Rounds up so a partly filled last row gets its space: 13 pictures in 6 columns need (13 + 5)
    // / 6 = 3 rows.
    const int rows = (count + columns - 1) / columns;
    const int gap = 8;
    // There is a gap before each cell and one more at the far edge; six columns of 200 make 6 *
    // 208 + 8 = 1256 pixels.
    Raster sheet(columns * (s.cellWidth + gap) + gap, rows * (s.cellHeight + gap) + gap);
    for (std::size_t i = 0; i < sheet.rgba.size(); i += 4) {
        sheet.rgba[i] = 90;  // a mid blue-grey, so white and transparent pictures both show
        sheet.rgba[i + 1] = 110;
        sheet.rgba[i + 2] = 140;
        sheet.rgba[i + 3] = 255;
    }
    std::string error;
    for (int n = 0; n < count; ++n) {
        Raster picture;
        if (!ImageFile::ReadPng(s.files[std::size_t(n) + 1], picture, error))
            return Fail(err, error);
        // The smaller ratio fits the whole picture in its cell with its proportions kept. Small
        // pictures are enlarged by the same rule.
        const double scale =
            std::min(double(s.cellWidth) / picture.width, double(s.cellHeight) / picture.height);
        // A very narrow picture could round down to zero, which Scale does not accept.
        const int w = std::max(1, int(picture.width * scale));
        const int h = std::max(1, int(picture.height * scale));
        const Raster cell = ImageFile::Scale(picture, w, h);
        const int left = gap + (n % columns) * (s.cellWidth + gap);
        const int top = gap + (n / columns) * (s.cellHeight + gap);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const std::uint8_t* p = cell.At(x, y);
                std::uint8_t* q = sheet.At(left + x, top + y);
                // Blends the straight-alpha cell over the sheet. The sheet is opaque already, so
                // its alpha is left alone. White at alpha 128 over the red value 90 gives 44070 /
                // 255 = 172.
                for (int c = 0; c < 3; ++c)
                    q[c] = std::uint8_t((p[c] * p[3] + q[c] * (255 - p[3])) / 255);
            }
        }
    }
    if (!ImageFile::WritePng(s.files[0], sheet, error)) return Fail(err, error);
    return LineArtCommand::kOk;
}

}  // namespace

std::string LineArtCommand::Usage() {
    return "usage: colorwood-lineart page SVG OUT.png [--size WxH] [--thumb PNG] [--thumb-size "
           "WxH]\n"
           "                         [--margin PX] [--line R] [--close R] [--dark LEVEL] "
           "[--edges]\n"
           "                         [--edge-level N]\n"
           "       colorwood-lineart glow SVG OUT.png [page options]\n"
           "       colorwood-lineart render SVG OUT.png [--size WxH] [--margin PX] [--ink]\n"
           "       colorwood-lineart inspect SVG [page options]\n"
           "       colorwood-lineart credits OUT.txt NAME=SVG...\n"
           "       colorwood-lineart sheet OUT.png [--cell WxH] [--columns N] PNG...\n";
}

int LineArtCommand::Run(const std::vector<std::string>& args, std::ostream& out,
                        std::ostream& err) {
    if (args.empty()) {
        err << Usage();
        return kBadOptions;
    }
    Settings s;
    std::string message;
    if (!Parse(args, s, message)) {
        err << "colorwood-lineart: " << message << '\n';
        return kBadOptions;
    }
    const std::size_t files = s.files.size();
    // Settles the margin before any handler runs, since a negative value only means that none was
    // given. The render command gets 0 further down instead of 40.
    if (s.margin < 0 && s.command != "render") s.margin = 40;
    if ((s.command == "page" || s.command == "glow") && files == 2) return Page(s, err);
    if (s.command == "render" && files == 2) {
        if (s.margin < 0) s.margin = 0;
        return Render(s, err);
    }
    if (s.command == "inspect" && files == 1) return Inspect(s, out, err);
    if (s.command == "credits" && files >= 2) return CreditsFile(s, err);
    if (s.command == "sheet" && files >= 2) return Sheet(s, err);
    // Reached by an unknown command and by a known one with the wrong number of files.
    err << Usage();
    return kBadOptions;
}

}  // namespace tools::lineart
