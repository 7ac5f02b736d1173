/*
 * Turns text such as \"12|com.app;7|org.game\" into id and package entries. Parse drops a
 * malformed piece and goes on with the next; OtherApps filters its result for display beside the
 * running app. The checks work on views of the caller's text, and only accepted pieces are copied.
 */
#include "app_shell/services/CrossPromoFeed.h"

#include <algorithm>

namespace colorwood {
namespace {

// These three tests know ASCII only, so the locale plays no part and other bytes match none of
// them.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

bool CrossPromoFeed::IsValidId(std::string_view id) {
    // The empty test is needed because all_of is true for an empty range.
    return !id.empty() && id.size() <= kMaxIdLength && std::all_of(id.begin(), id.end(), IsDigit);
}

bool CrossPromoFeed::IsValidPackage(std::string_view package) {
    if (package.empty() || package.size() > kMaxPackageLength) return false;
    std::size_t names = 0;
    while (true) {
        const std::size_t dot = package.find('.');
        const std::string_view name = package.substr(0, dot);
        // An empty name also catches a leading, doubled or trailing dot: \"com.\" leaves nothing
        // for the second round.
        if (name.empty() || !IsLetter(name.front())) return false;
        for (char c : name) {
            if (!IsLetter(c) && !IsDigit(c) && c != '_') return false;
        }
        ++names;
        if (dot == std::string_view::npos) break;
        package.remove_prefix(dot + 1);
    }
    // \"app\" is refused, \"com.app\" passes.
    return names >= 2;
}

std::vector<CrossPromoFeed::Entry> CrossPromoFeed::Parse(std::string_view feed) {
    std::vector<Entry> entries;
    // The limit counts accepted entries, so malformed pieces use up none of it.
    while (!feed.empty() && entries.size() < kMaxEntries) {
        const std::size_t end = feed.find(';');
        const std::string_view entry = Trim(feed.substr(0, end));
        // Moves on before any continue below, so a bad piece cannot be read twice; the last piece
        // empties the feed.
        feed = end == std::string_view::npos ? std::string_view{} : feed.substr(end + 1);
        const std::size_t bar = entry.find('|');
        if (bar == std::string_view::npos) continue;
        const std::string_view id = Trim(entry.substr(0, bar));
        // A second bar stays in the package and makes it invalid.
        const std::string_view package = Trim(entry.substr(bar + 1));
        if (!IsValidId(id) || !IsValidPackage(package)) continue;
        entries.push_back({std::string(id), std::string(package)});
    }
    return entries;
}

std::vector<CrossPromoFeed::Entry> CrossPromoFeed::OtherApps(std::string_view feed,
                                                             std::string_view ownPackage) {
    std::vector<Entry> apps;
    for (Entry& entry : Parse(feed)) {
        if (entry.packageId == ownPackage) continue;
        // The first entry with an id wins. Ids compare as text, so \"07\" and \"7\" are different.
        const bool seen = std::any_of(apps.begin(), apps.end(),
                                      [&](const Entry& app) { return app.id == entry.id; });
        if (!seen) apps.push_back(std::move(entry));
    }
    return apps;
}

}  // namespace colorwood
