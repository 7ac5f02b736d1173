#pragma once

#include <string>
#include <vector>

namespace engine::plugins {

// One share: the files to hand to another app and the sheet's title, filled in and then
// shown (ShareSheet().AddFile(path).SetTitle("Select sharing app").Show()). On the desktop
// there is no share sheet: each file goes to Application's opener (xdg-open in the windowed
// program), which opens it in the user's default app for its type.
//
// Failures are returned, not thrown: Show returns false, logs one error line and shows
// nothing, so a caller that does not look at the result (the product ignores share errors)
// cannot be brought down by one. Every share that was shown is recorded for tests and
// scripts. Main thread only.
class ShareSheet {
public:
    // What one successful Show handed over.
    struct Record {
        std::string title;
        std::vector<std::string> files;  // absolute paths
    };

    // Adds a file to share. A relative path is taken from the working directory.
    ShareSheet& AddFile(std::string path);
    ShareSheet& SetTitle(std::string title);

    const std::vector<std::string>& files() const { return m_files; }
    const std::string& title() const { return m_title; }

    // Shows the files. Refused, with false and error set (when not null): no file added, a
    // file that does not exist (then none is opened), or an opener that cannot start.
    bool Show(std::string* error = nullptr) const;

    // Every share shown since the start or the last ClearShown, in order.
    static std::vector<Record> Shown();
    static void ClearShown();

private:
    std::vector<std::string> m_files;
    std::string m_title;
};

}  // namespace engine::plugins
