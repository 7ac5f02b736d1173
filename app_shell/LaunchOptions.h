#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace colorwood {

// What the colorwood program was asked to do on its command line. Parsed once in main; the
// backends and the launch sequence read it.
struct LaunchOptions {
    bool headless = false;
    std::string scriptPath;         // --script FILE: a headless script to run, then exit
    std::optional<int> frames;      // --frames N: run N frames, then exit
    std::optional<double> seconds;  // --seconds S: run S seconds of app time, then exit
    std::string screenshotPath;     // --screenshot FILE: the last frame as PNG at exit
    std::string dataDir;            // --data-dir DIR: root of the persistent data and cache
    int width = 1080;               // --size WxH, screen pixels (portrait by default)
    int height = 1920;
    struct Area {
        int x, y, width, height;
    };
    std::optional<Area> safeArea;       // --safe-area X,Y,W,H, screen pixels, bottom-left origin
    std::optional<std::uint32_t> seed;  // --seed N for the app's random generator
    std::string scene;  // --scene NAME: start in that scene instead of the launch scene
    // --content-host URL: the cross-promotion content host for this run, instead of the
    // build's setting.
    std::optional<std::string> contentHost;
    // --ca-file FILE: certificates are checked against the authorities in this PEM file
    // instead of the system's (for tests against a local host; checking stays on).
    std::string caFile;
    bool help = false;

    // True when the run ends by itself (a script, a frame or time budget) rather than by the
    // user closing the window.
    bool RunsToAnEnd() const { return !scriptPath.empty() || frames || seconds; }
};

// Parses argv (without the program name). On an unknown option or a bad value returns nullopt
// and sets error to one line naming the option, e.g. "--size: expected WxH, got 12".
std::optional<LaunchOptions> ParseLaunchOptions(const std::vector<std::string>& args,
                                                std::string& error);

// The usage text printed by --help.
std::string LaunchUsage();

}  // namespace colorwood
