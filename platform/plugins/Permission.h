#pragma once

#include <string>
#include <vector>

namespace engine::plugins {

// The runtime permission check and request (the app asks for
// "android.permission.WRITE_EXTERNAL_STORAGE" before a glow save). The desktop and the browser
// have no such permissions: every permission is held. Tests can withhold one to take the
// app's "ask first" path; a request then grants it, as a user tapping "allow" would.
// Main thread only.
class Permission {
public:
    static constexpr const char* kExternalStorageWrite =
        "android.permission.WRITE_EXTERNAL_STORAGE";

    static bool HasUserAuthorizedPermission(const std::string& permission);
    // Asks the user; answered at once here (the permission is granted). Recorded.
    static void RequestUserPermission(const std::string& permission);

    // Every request since the start or the last ClearRecords, in order.
    static std::vector<std::string> Requests();

    // Tests: makes the permission missing until it is requested; ClearRecords holds all again.
    static void Withhold(const std::string& permission);
    static void ClearRecords();
};

}  // namespace engine::plugins
