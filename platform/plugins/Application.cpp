/*
 * Answers what the app is and where it runs, passes quit requests to the current engine, and opens
 * links. A link is classified first, then recorded, and only then given to the installed opener,
 * so the record also holds links that were never handed over or whose opener failed. The platform
 * override, the record and the opener are shared by the whole program and last until they are
 * changed.
 */
#include "platform/plugins/Application.h"

#include <cctype>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/plugins/ProcessOpener.h"

#ifndef COLORWOOD_VERSION
// Used when the build does not define a version.
#define COLORWOOD_VERSION "0.0"
#endif

namespace engine::plugins {

namespace {

std::optional<RuntimePlatform> g_platformOverride;
std::vector<std::string> g_opened;
Application::Opener g_opener;

constexpr RuntimePlatform kBuildPlatform =
#if defined(__ANDROID__)
    RuntimePlatform::Android;
#elif defined(__EMSCRIPTEN__)
    RuntimePlatform::Web;
#else
    RuntimePlatform::Desktop;
#endif

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        // The cast matters because std::tolower is undefined for negative values, which a plain
        // char above 0x7f can give.
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// Bytes from 0x80 up pass, so UTF-8 text is not taken for control characters.
bool HasControlCharacter(std::string_view text) {
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) return true;
    }
    return false;
}

// The link as one log line: control characters shown as "?", so a hostile link cannot
// forge further lines in the log.
std::string Printable(std::string_view url) {
    std::string text(url);
    for (char& c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) c = '?';
    }
    return text;
}

enum class LinkKind { Refused, Web, Mail, Store };

// Control characters are ruled out first, whatever the scheme, so an accepted link can be logged
// as it is.
LinkKind Classify(std::string_view url) {
    if (HasControlCharacter(url)) return LinkKind::Refused;
    // A scheme alone ("https://", "mailto:") names nothing to open.
    if (StartsWithNoCase(url, "https://")) {
        return url.size() > 8 ? LinkKind::Web : LinkKind::Refused;
    }
    if (StartsWithNoCase(url, "http://")) {
        return url.size() > 7 ? LinkKind::Web : LinkKind::Refused;
    }
    if (StartsWithNoCase(url, "mailto:")) {
        return url.size() > 7 ? LinkKind::Mail : LinkKind::Refused;
    }
    if (StartsWithNoCase(url, "market://")) {
        return url.size() > 9 ? LinkKind::Store : LinkKind::Refused;
    }
    return LinkKind::Refused;
}

}  // namespace

// The string is built on first use and lives until the program ends, so callers may keep the
// reference. The two functions below work the same way.
const std::string& Application::identifier() {
    static const std::string id = "org.colorwood.app";
    return id;
}

const std::string& Application::productName() {
    static const std::string name = "Colorwood";
    return name;
}

const std::string& Application::version() {
    static const std::string v = COLORWOOD_VERSION;
    return v;
}

RuntimePlatform Application::platform() { return g_platformOverride.value_or(kBuildPlatform); }

void Application::SetPlatform(std::optional<RuntimePlatform> p) { g_platformOverride = p; }

void Application::Quit() {
    if (core::Engine* engine = core::Engine::Current()) engine->Quit();
}

bool Application::isQuitting() {
    const core::Engine* engine = core::Engine::Current();
    return engine != nullptr && engine->quitRequested();
}

bool Application::OpenURL(const std::string& url) {
    LinkKind kind = Classify(url);
    if (kind == LinkKind::Refused) {
        // A refused link may still hold control characters, so it goes through Printable first.
        core::Log::Error("Application: refused to open \"" + Printable(url) +
                         "\" (only https, http, mailto and market links are opened)");
        return false;
    }
    g_opened.push_back(url);
    // This asks platform(), not kBuildPlatform, so an override also decides whether a store link
    // reaches the opener.
    if (kind == LinkKind::Store && platform() != RuntimePlatform::Android) {
        core::Log::Info("Application: store page " + url + " recorded, no store on this platform");
        return true;
    }
    // Recording alone counts as success, so a caller gets true without any program being started.
    if (!g_opener) {
        core::Log::Info("Application: link " + url + " recorded, no opener installed");
        return true;
    }
    std::string error;
    // A copy, so an opener that installs another opener while running stays alive.
    Opener opener = g_opener;
    if (!opener(url, error)) {
        core::Log::Error("Application: cannot open " + url + ": " + error);
        return false;
    }
    core::Log::Info("Application: opened " + url);
    return true;
}

// Returns a copy, which later links or ClearOpenedUrls do not change.
std::vector<std::string> Application::OpenedUrls() { return g_opened; }

void Application::ClearOpenedUrls() { g_opened.clear(); }

void Application::SetOpener(Opener opener) { g_opener = std::move(opener); }

const Application::Opener& Application::opener() { return g_opener; }

Application::Opener Application::SystemOpener() { return ProcessOpener::ForProgram("xdg-open"); }

}  // namespace engine::plugins
