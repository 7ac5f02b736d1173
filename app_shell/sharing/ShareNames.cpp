/*
 * Builds timestamped file names for saved and shared pictures and recognizes them again later. The
 * name builders share Two and TwelveHour, which fix the width of the fields, and IsShareLeftover
 * compares names with digit patterns of those same widths. A change to a builder's format
 * therefore needs the same change in the patterns, or old files are no longer found.
 */
#include "app_shell/sharing/ShareNames.h"

#include <cstdio>
#include <ctime>

namespace colorwood {

namespace {

constexpr std::string_view kShareSuffix = "_My Shared Art.png";
constexpr std::string_view kGalleryPrefix = "My Art ";

int TwelveHour(int hour) {
    const int h = hour % 12;
    // The remainder 0 stands for midnight and noon: hours 0 and 12 both give 12, and 15 gives 3.
    return h == 0 ? 12 : h;
}

std::string Two(int value) {
    char text[8];
    // The double remainder keeps the result in 0-99 even for a negative value: 2025 gives "25", 7
    // gives "07" and -1 gives "99".
    std::snprintf(text, sizeof text, "%02d", ((value % 100) + 100) % 100);
    return text;
}

// True when text is exactly pattern, where '9' in the pattern stands for any ASCII digit and
// every other character for itself.
bool Matches(std::string_view text, std::string_view pattern) {
    if (text.size() != pattern.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (pattern[i] == '9') {
            if (text[i] < '0' || text[i] > '9') return false;
        } else if (text[i] != pattern[i]) {
            return false;
        }
    }
    return true;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    // The length test comes first, as the subtraction would wrap around for a text shorter than
    // the suffix.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

ShareNames::LocalTime ShareNames::LocalTime::Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // std::tm counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::string ShareNames::Compact(const LocalTime& t) {
    return Two(TwelveHour(t.hour)) + Two(t.minute) + Two(t.second) + Two(t.day) + Two(t.month) +
           Two(t.year);
}

std::string ShareNames::GalleryName(const LocalTime& t) {
    return std::string(kGalleryPrefix) + Compact(t);
}

std::string ShareNames::ShareFile(const LocalTime& t) {
    return Compact(t) + std::string(kShareSuffix);
}

std::string ShareNames::GlowGalleryName(const LocalTime& t) {
    return std::string(kGalleryPrefix) + Two(TwelveHour(t.hour)) + "-" + Two(t.minute) + "-" +
           Two(t.second) + "_" + Two(t.day) + "-" + Two(t.month) + "-" + Two(t.year);
}

std::string ShareNames::GlowShareFile(const LocalTime& t) {
    char year[16];
    // Held to four digits to fit the pattern: 2025 stays "2025", 12345 becomes "2345" and a
    // negative year "0000".
    std::snprintf(year, sizeof year, "%04d", t.year < 0 ? 0 : t.year % 10000);
    return Two(t.day) + "-" + Two(t.month) + "-" + year + "_" + Two(t.hour) + "-" + Two(t.minute) +
           "-" + Two(t.second) + std::string(kShareSuffix);
}

bool ShareNames::IsShareLeftover(std::string_view fileName) {
    if (EndsWith(fileName, kShareSuffix)) {
        const std::string_view stamp = fileName.substr(0, fileName.size() - kShareSuffix.size());
        // Twelve digits are a Compact stamp; the dashed form is GlowShareFile's, such as
        // "04-08-2025_15-07-09".
        return Matches(stamp, "999999999999") || Matches(stamp, "99-99-9999_99-99-99");
    }
    for (std::string_view extension : {std::string_view(".png"), std::string_view(".jpg")}) {
        if (EndsWith(fileName, extension)) {
            const std::string_view stem = fileName.substr(0, fileName.size() - extension.size());
            // The prefix repeats kGalleryPrefix and must follow it. A GalleryName stamp has no
            // dashes, so those pictures do not match.
            return Matches(stem, "My Art 99-99-99_99-99-99");
        }
    }
    return false;
}

}  // namespace colorwood
