/*
 * Turns the program's arguments into a LaunchOptions in one pass from left to right, stopping at
 * the first mistake. Options that take a value consume the next argument through a shared lambda,
 * and whole numbers pass through ParseInt, alone or piece by piece through ParseInts, which checks
 * the range before the value is narrowed. Repeating an option keeps its last value. The safe area
 * is compared with the screen after the pass, so --size and --safe-area may come in either order.
 */
#include "app_shell/LaunchOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace colorwood {
namespace {

// Whole decimal number in [min, max]; no signs other than a leading '-', no trailing text.
bool ParseInt(const std::string& text, long long min, long long max, long long& out) {
    // For an empty text strtoll converts nothing and leaves end at the start, which is also the
    // end of the text, so without this test it would pass as 0.
    if (text.empty()) return false;
    char* end = nullptr;
    // strtoll reports overflow through errno but does not clear it on success, so an old error
    // would otherwise reject a good number.
    errno = 0;
    out = std::strtoll(text.c_str(), &end, 10);
    // Comparing end with the end of the text rejects "12px", where conversion stops at the p. The
    // search turns down the space, tab and plus sign that strtoll itself would accept before the
    // digits.
    return errno == 0 && end == text.c_str() + text.size() && out >= min && out <= max &&
           text.find_first_of(" +\t") == std::string::npos;
}

// Splits "a<sep>b<sep>..." into exactly n whole numbers.
bool ParseInts(const std::string& text, char sep, std::size_t n, long long min, long long max,
               std::vector<long long>& out) {
    out.clear();
    std::size_t start = 0;
    while (true) {
        const auto end = text.find(sep, start);
        long long value = 0;
        // For "1080x1920" the first separator is at 4, giving "1080"; start becomes 5, no further
        // separator is found, and the rest is "1920". A trailing separator, as in "1080x", leaves
        // an empty last piece, which ParseInt refuses.
        if (!ParseInt(text.substr(start, end == std::string::npos ? end : end - start), min, max,
                      value)) {
            return false;
        }
        out.push_back(value);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // The count is checked once at the end, so after a success the caller may index n values
    // without a further test.
    return out.size() == n;
}

// With both terms held to this bound, the later sums of position and size reach at most 32768 and
// fit an int.
constexpr long long kMaxScreenSide = 16384;

}  // namespace

std::optional<LaunchOptions> ParseLaunchOptions(const std::vector<std::string>& args,
                                                std::string& error) {
    LaunchOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        // Fills error and returns nullopt, so a branch can report and leave in one return
        // statement. A missing value and an empty one both read "nothing".
        auto bad = [&](const std::string& expected, const std::string& got) {
            error = option + ": expected " + expected + ", got " + (got.empty() ? "nothing" : got);
            return std::nullopt;
        };
        // Advances i, so the loop does not read the value as an option. The next argument is taken
        // whatever it looks like: "--script --headless" makes "--headless" the path.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };

        if (option == "--headless") {
            options.headless = true;
        } else if (option == "--help" || option == "-h") {
            // Parsing goes on after the help flag, so a bad option later in the line still ends in
            // an error.
            options.help = true;
        } else if (option == "--content-host") {
            const auto text = value();
            // An empty text is accepted and leaves contentHost set, which differs from the unset
            // optional of a run without this option.
            if (!text || !(text->empty() || text->starts_with("https://")))
                return bad("an https:// address", text.value_or(""));
            options.contentHost = *text;
        } else if (option == "--script" || option == "--screenshot" || option == "--data-dir" ||
                   option == "--scene" || option == "--ca-file") {
            const auto text = value();
            if (!text || text->empty())
                return bad(option == "--scene" ? "a scene name" : "a path", "");
            if (option == "--script") options.scriptPath = *text;
            if (option == "--screenshot") options.screenshotPath = *text;
            if (option == "--data-dir") options.dataDir = *text;
            if (option == "--scene") options.scene = *text;
            if (option == "--ca-file") options.caFile = *text;
        } else if (option == "--frames") {
            const auto text = value();
            long long n = 0;
            // The upper bound keeps the number within int, so the cast below loses nothing.
            if (!text || !ParseInt(*text, 0, 100'000'000, n))
                return bad("a whole number of frames", text.value_or(""));
            options.frames = static_cast<int>(n);
        } else if (option == "--seconds") {
            const auto text = value();
            char* end = nullptr;
            // end stays null when there is no value, so the test below checks text first. strtod
            // also reads "inf" and "nan" and turns 1e999 into infinity, all of which the isfinite
            // test refuses.
            const double s = text ? std::strtod(text->c_str(), &end) : -1;
            if (!text || text->empty() || end != text->c_str() + text->size() ||
                !std::isfinite(s) || s < 0) {
                return bad("seconds, 0 or more", text.value_or(""));
            }
            options.seconds = s;
        } else if (option == "--size") {
            const auto text = value();
            std::vector<long long> wh;
            if (!text || !ParseInts(*text, 'x', 2, 1, kMaxScreenSide, wh))
                return bad("WxH", text.value_or(""));
            options.width = static_cast<int>(wh[0]);
            options.height = static_cast<int>(wh[1]);
        } else if (option == "--safe-area") {
            const auto text = value();
            std::vector<long long> a;
            if (!text || !ParseInts(*text, ',', 4, 0, kMaxScreenSide, a))
                return bad("X,Y,W,H", text.value_or(""));
            options.safeArea = LaunchOptions::Area{static_cast<int>(a[0]), static_cast<int>(a[1]),
                                                   static_cast<int>(a[2]), static_cast<int>(a[3])};
        } else if (option == "--seed") {
            const auto text = value();
            long long n = 0;
            if (!text || !ParseInt(*text, 0, 0xFFFFFFFFll, n))
                return bad("a number from 0 to 4294967295", text.value_or(""));
            options.seed = static_cast<std::uint32_t>(n);
        } else {
            error = "unknown option " + option + " (try --help)";
            return std::nullopt;
        }
    }
    if (options.safeArea) {
        const auto& a = *options.safeArea;
        // On a 1080x1920 screen the area 0,100,1080,1820 ends exactly at 1920 and is accepted; a
        // height of 1821 is not.
        if (a.width == 0 || a.height == 0 || a.x + a.width > options.width ||
            a.y + a.height > options.height) {
            error = "--safe-area: the area must lie inside the " + std::to_string(options.width) +
                    "x" + std::to_string(options.height) + " screen";
            return std::nullopt;
        }
    }
    return options;
}

// This text is kept apart from the parser, so an option added or changed there has to be edited
// here as well.
std::string LaunchUsage() {
    return "usage: colorwood [options]\n"
           "  --headless             run without a window on a virtual clock (1/60 s frames)\n"
           "  --script FILE          run a headless script, then exit (status 1 if a step fails)\n"
           "  --frames N             run N frames, then exit\n"
           "  --seconds S            run S seconds of app time, then exit\n"
           "  --screenshot FILE      write the last frame as PNG at exit\n"
           "  --data-dir DIR         keep the app's saved data and cache under DIR\n"
           "  --size WxH             screen size in pixels (default 1080x1920)\n"
           "  --safe-area X,Y,W,H    safe area in screen pixels, bottom-left origin\n"
           "  --seed N               seed of the app's random generator\n"
           "  --scene NAME           start in the named scene (for development)\n"
           "  --content-host URL     the cross-promotion content host (https://) for this run\n"
           "  --ca-file FILE         trust the certificate authorities in FILE instead of the\n"
           "                         system's (tests against a local host)\n"
           "  --help                 this text\n";
}

}  // namespace colorwood
