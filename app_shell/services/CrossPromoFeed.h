#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace colorwood {

// The cross-promotion feed as every screen reads it: entries of a number id, "|" and a package
// id, separated by ";" (Globale::crossPromoFeed holds the text). The one parser of the feed for
// the launch, the page grid's promotion tiles, the galleries, the more-games panel and the
// promotion panels.
//
// The feed comes from a server, and its ids end up in addresses and file names and its package
// ids in store links, so only entries of the plain forms are kept: an id of digits and a
// package id of dotted names ("org.colorwood.app"). Anything else is skipped.
class CrossPromoFeed {
public:
    struct Entry {
        std::string id;         // the number id, which names the app's icon ("7" for "7.png")
        std::string packageId;  // the app's package id, which its store page opens
    };

    // Usable entries kept from one feed; the rest of a longer feed is not read.
    static constexpr std::size_t kMaxEntries = 36;
    // Longest id (digits) and package id (bytes) accepted.
    static constexpr std::size_t kMaxIdLength = 9;
    static constexpr std::size_t kMaxPackageLength = 128;

    // The feed's usable entries in order, at most kMaxEntries. Spaces, tabs and line ends
    // around an entry and around its two halves are ignored. Skipped: empty entries, entries
    // without a "|", ids that are not digits, package ids not of the dotted form.
    static std::vector<Entry> Parse(std::string_view feed);
    // Parse, without the entries of ownPackage (this app) and without an id seen before.
    static std::vector<Entry> OtherApps(std::string_view feed, std::string_view ownPackage);

    // An id of one to kMaxIdLength digits.
    static bool IsValidId(std::string_view id);
    // Two or more names joined by ".", each a letter followed by letters, digits or "_", in
    // all at most kMaxPackageLength bytes.
    static bool IsValidPackage(std::string_view package);
    // The icon file name of an entry: id + ".png".
    static std::string IconFileName(const Entry& entry) { return entry.id + ".png"; }
};

}  // namespace colorwood
