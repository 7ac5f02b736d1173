#include "app_shell/services/CrossPromoFeed.h"

#include <algorithm>

namespace colorwood {

std::vector<CrossPromoFeed::Entry> CrossPromoFeed::Parse(std::string_view feed) {
    std::vector<Entry> entries;
    while (!feed.empty()) {
        const std::size_t end = feed.find(';');
        const std::string_view entry = feed.substr(0, end);
        feed = end == std::string_view::npos ? std::string_view{} : feed.substr(end + 1);
        const std::size_t bar = entry.find('|');
        if (bar == std::string_view::npos) continue;
        const std::string_view id = entry.substr(0, bar);
        const std::string_view package = entry.substr(bar + 1);
        if (id.empty() || package.empty()) continue;
        entries.push_back({std::string(id), std::string(package)});
    }
    return entries;
}

std::vector<CrossPromoFeed::Entry> CrossPromoFeed::OtherApps(std::string_view feed,
                                                             std::string_view ownPackage) {
    std::vector<Entry> apps;
    for (Entry& entry : Parse(feed)) {
        if (entry.packageId == ownPackage) continue;
        const bool seen = std::any_of(apps.begin(), apps.end(),
                                      [&](const Entry& app) { return app.id == entry.id; });
        if (!seen) apps.push_back(std::move(entry));
    }
    return apps;
}

}  // namespace colorwood
