#pragma once

#include <string>

namespace colorwood::bynumber {

// The by-number picture the child chose, carried from the gallery to the board. Static, so it
// outlives the scene switch between them; lost when the app ends.
struct InstanceInfo {
    static std::string CategoryName;  // initially "Animals"
    static std::string ImageName;     // "L01" ... (the first picture until one is chosen)

    // Preference key of the picture's progress: CategoryName + "-" + ImageName.
    static std::string ProgressKey(const std::string& category, const std::string& image);
    // Persistent data folder + "/MyCreation/" + category + "_" + image + ".png".
    static std::string ThumbnailPath(const std::string& category, const std::string& image);
    // Back to the start values (tests).
    static void Reset();
};

}  // namespace colorwood::bynumber
