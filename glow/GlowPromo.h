#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace colorwood::glow {

// Where the glow gallery places the promotion tiles of the other apps, and the store page a
// promotion tile opens. Pure functions.
class GlowPromo {
public:
    // The sibling positions of the promotion tiles in a page that holds `pageChildren` tiles,
    // for `entries` apps in feed order: the first at 5, each next one 6 further on, each only
    // while it lies before the page's last 7 tiles (counting the promotion tiles already put
    // in). A page of 6 pictures gets none.
    static std::vector<int> Positions(int pageChildren, int entries);
    // "market://details?id=" + packageId for a valid package id (CrossPromoFeed's rule);
    // nothing for anything else, so text from the feed never becomes a link of its own.
    static std::optional<std::string> StoreUrl(std::string_view packageId);
};

}  // namespace colorwood::glow
