/*
 * Computes promotion tile positions from two counts, and builds store links from checked package
 * ids.
 */
#include "glow/GlowPromo.h"

#include "app_shell/services/CrossPromoFeed.h"

namespace colorwood::glow {


std::vector<int> GlowPromo::Positions(int pageChildren, int entries) {
    std::vector<int> positions;
    int children = pageChildren;
    int position = 5;
    for (int i = 0; i < entries; ++i) {
        // With 20 tiles and 3 entries: 5 < 13 and 11 < 14 are placed, 17 < 15 is not.
        if (position < children - 7) {
            positions.push_back(position);
            ++children;
        }
        position += 6;
    }
    return positions;
}

std::optional<std::string> GlowPromo::StoreUrl(std::string_view packageId) {
    if (!CrossPromoFeed::IsValidPackage(packageId)) return std::nullopt;
    return "market://details?id=" + std::string(packageId);
}

}  // namespace colorwood::glow
