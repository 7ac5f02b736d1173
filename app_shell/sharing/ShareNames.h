#pragma once

#include <string>
#include <string_view>

namespace colorwood {

// The names under which finished pictures are saved to the gallery and shared, made from the
// local time the button was pressed. Every name is one portable file name: no ':' (which
// other file systems refuse), no '/', so the glow share's 24-hour clock is written with '-'
// between hours, minutes and seconds. Pure functions, safe from any thread.
class ShareNames {
public:
    // A moment of the device's local time, as a person reads it off a clock.
    struct LocalTime {
        int year = 2000;  // full year, e.g. 2025
        int month = 1;    // 1-12
        int day = 1;      // 1-31
        int hour = 0;     // 0-23
        int minute = 0;   // 0-59
        int second = 0;   // 0-59 (60 for a leap second)

        // The current local time of the device.
        static LocalTime Now();
    };

    // The time as "hhmmssddMMyy": hour on the 12-hour clock (01-12), minutes, seconds, day,
    // month, the year's last two digits. 3:07:09 pm on 4 August 2025 gives "030709040825".
    static std::string Compact(const LocalTime& t);

    // Coloring book: the gallery name "My Art " + Compact, and the share file Compact +
    // "_My Shared Art.png".
    static std::string GalleryName(const LocalTime& t);
    static std::string ShareFile(const LocalTime& t);

    // Glow painting: the gallery name "My Art " + "hh-mm-ss_dd-MM-yy" (12-hour clock), and the
    // share file "dd-MM-yyyy_HH-mm-ss" (24-hour clock, '-' for ':') + "_My Shared Art.png".
    static std::string GlowGalleryName(const LocalTime& t);
    static std::string GlowShareFile(const LocalTime& t);

    // True when fileName (a name without folder) is exactly one of the names the shares and
    // the glow gallery leave in the persistent data folder: a ShareFile, a GlowShareFile, or a
    // GlowGalleryName with ".png" or ".jpg". A child's artwork or a user's own picture never
    // matches.
    static bool IsShareLeftover(std::string_view fileName);
};

}  // namespace colorwood
