#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace colorwood {

// The cross-promotion feed as every screen reads it: entries of a number id, "|" and a package
// id, separated by ";" (Globale::crossPromoFeed holds the text). The one parser of the feed for
// the page grid's promotion tiles, the galleries, the more-games panel and the promotion panels.
class CrossPromoFeed {
public:
    struct Entry {
        std::string id;         // the number id, which names the app's icon
        std::string packageId;  // the app's package id, which its store page opens
    };

    // The feed's entries in order. An entry without a "|", or with an empty id or package, is
    // skipped.
    static std::vector<Entry> Parse(std::string_view feed);
    // Parse, without the entries of ownPackage (this app) and without an id seen before.
    static std::vector<Entry> OtherApps(std::string_view feed, std::string_view ownPackage);
};

}  // namespace colorwood
