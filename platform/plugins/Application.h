#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine::plugins {

// The kind of device the app runs on. Desktop is the Linux program, Android the phone and
// tablet build, Web the browser build.
enum class RuntimePlatform { Desktop, Android, Web };

// The application as the app sees it: its identity (package id, product name, version), the
// platform it runs on, and opening links in other apps (store pages, mail, web pages).
// Main thread only.
//
// Opening is split in two so that tests and the headless backend never start a program:
// OpenURL checks and records every link, then hands it to the installed opener. No opener is
// installed by default, so a link is only recorded; the windowed desktop program installs
// SystemOpener() (xdg-open).
class Application {
public:
    // Hands a file path or a link to another program. Returns false with error set when the
    // hand-over could not even start; what the other program then does is its own affair.
    using Opener = std::function<bool(const std::string& target, std::string& error)>;

    // "org.colorwood.app": the package id, also used in the store page of this app.
    static const std::string& identifier();
    // "Colorwood": the name shown to the user (notification titles, the default album).
    static const std::string& productName();
    // The build's version, "major.minor".
    static const std::string& version();

    // The platform of this build, or the one set with SetPlatform.
    static RuntimePlatform platform();
    // True on phones and tablets (Android), where notifications and the native canvas exist.
    static bool isMobilePlatform() { return platform() == RuntimePlatform::Android; }
    // Makes platform() answer p, so tests can take the app's Android paths on the desktop;
    // std::nullopt returns to the build's own platform.
    static void SetPlatform(std::optional<RuntimePlatform> p);

    // Ends the app as its own quit control would: the current frame finishes, every component
    // is told (OnApplicationQuit) so what is open gets saved, and the program exits with
    // status 0. Without a running engine nothing happens.
    static void Quit();
    // True once Quit was called (or the window system asked the program to end).
    static bool isQuitting();

    // Opens a link in the app that handles it. Accepted: "https://", "http://", "mailto:"
    // and "market://" (a store page), the scheme in any case, without control characters.
    // An accepted link is recorded (OpenedUrls) and given to the opener, except a store page
    // off Android, which has no store to open it: it is recorded and logged only. Returns
    // true when the link was accepted and, if handed over, the opener started; a refused
    // link or an opener failure is logged as an error and returns false.
    static bool OpenURL(const std::string& url);

    // Every link accepted by OpenURL since the start or the last ClearOpenedUrls, in order.
    static std::vector<std::string> OpenedUrls();
    static void ClearOpenedUrls();

    // The program that opens links and shared files; an empty function records only.
    static void SetOpener(Opener opener);
    static const Opener& opener();
    // The desktop's default opener: xdg-open, started without a shell (ProcessOpener).
    static Opener SystemOpener();
};

}  // namespace engine::plugins
