/*
 * Collects absolute file paths and a title, then Show checks that each file exists and passes them
 * one by one to the installed opener. Without an opener the share is only recorded and still
 * counts as shown. A record is added only after the last file went through; a refusal is logged
 * and returned through Fail.
 */
#include "platform/plugins/ShareSheet.h"

#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/io/File.h"
#include "platform/plugins/Application.h"

namespace engine::plugins {

namespace {

std::vector<ShareSheet::Record> g_shown;

// An absolute path also keeps the opener from reading a name that starts with "-" as one
// of its options.
std::string Absolute(const std::string& path) {
    // An empty path stays empty, so Show can refuse it instead of sharing the working directory.
    if (path.empty() || path.front() == '/') return path;
    std::vector<char> buffer(4096);
    if (getcwd(buffer.data(), buffer.size()) == nullptr) return path;
    std::string absolute(buffer.data());
    absolute += '/';
    absolute += path;
    return absolute;
}

bool Fail(std::string* error, const std::string& message) {
    core::Log::Error("ShareSheet: " + message);
    if (error != nullptr) *error = message;
    return false;
}

}  // namespace

ShareSheet& ShareSheet::AddFile(std::string path) {
    // The path is resolved here, so a later change of working directory does not alter which file
    // is shared.
    m_files.push_back(Absolute(path));
    return *this;
}

ShareSheet& ShareSheet::SetTitle(std::string title) {
    m_title = std::move(title);
    return *this;
}

bool ShareSheet::Show(std::string* error) const {
    if (m_files.empty()) {
        return Fail(error, "nothing to share (no file was added)");
    }
    // The files are checked in a pass of their own, so a missing last file is found before the
    // first one is opened.
    for (const std::string& file : m_files) {
        if (file.empty() || !io::File::Exists(file)) {
            return Fail(error, "cannot share \"" + file + "\": no such file");
        }
    }
    const Application::Opener& opener = Application::opener();
    if (opener) {
        // opener is a reference; the copy stays valid even if a call installs another opener.
        Application::Opener keep = opener;
        for (const std::string& file : m_files) {
            std::string reason;
            if (!keep(file, reason)) {
                // Files before this one have already been handed over, yet the share is not
                // recorded.
                return Fail(error, "cannot share \"" + file + "\": " + reason);
            }
        }
        core::Log::Info("ShareSheet: \"" + m_title + "\" handed " + std::to_string(m_files.size()) +
                        " file(s) to the opener");
    } else {
        core::Log::Info("ShareSheet: \"" + m_title + "\" recorded " +
                        std::to_string(m_files.size()) + " file(s), no opener installed");
    }
    g_shown.push_back({m_title, m_files});
    return true;
}

std::vector<ShareSheet::Record> ShareSheet::Shown() { return g_shown; }

void ShareSheet::ClearShown() { g_shown.clear(); }

}  // namespace engine::plugins
