/*
 * Keeps the current picture choice in two static strings and builds the progress key and thumbnail
 * path from the names passed in, not from those strings.
 */
#include "color_by_number/mode/InstanceInfo.h"

#include "platform/io/Paths.h"

namespace colorwood::bynumber {

std::string InstanceInfo::CategoryName = "Animals";
std::string InstanceInfo::ImageName = "L01";

std::string InstanceInfo::ProgressKey(const std::string& category, const std::string& image) {
    return category + "-" + image;
}

std::string InstanceInfo::ThumbnailPath(const std::string& category, const std::string& image) {
    return engine::io::Paths::PersistentData() + "/MyCreation/" + category + "_" + image + ".png";
}

void InstanceInfo::Reset() {
    // Same values as the initializers above; change both together.
    CategoryName = "Animals";
    ImageName = "L01";
}

}  // namespace colorwood::bynumber
