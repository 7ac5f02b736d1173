#include "glow/GlowPromo.h"

namespace colorwood::glow {

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::vector<int> GlowPromo::Positions(int pageChildren, int entries) {
    std::vector<int> positions;
    int children = pageChildren;
    int position = 5;
    for (int i = 0; i < entries; ++i) {
        if (position < children - 7) {
            positions.push_back(position);
            ++children;
        }
        position += 6;
    }
    return positions;
}

bool GlowPromo::IsPackageId(std::string_view text) {
    if (text.empty() || text.size() > 255) return false;
    int names = 0;
    bool startOfName = true;
    for (char c : text) {
        if (c == '.') {
            if (startOfName) return false;  // an empty name
            startOfName = true;
            continue;
        }
        if (startOfName) {
            if (!IsLetter(c)) return false;
            startOfName = false;
            ++names;
        } else if (!IsLetter(c) && !IsDigit(c) && c != '_') {
            return false;
        }
    }
    return !startOfName && names >= 2;
}

std::optional<std::string> GlowPromo::StoreUrl(std::string_view packageId) {
    if (!IsPackageId(packageId)) return std::nullopt;
    return "market://details?id=" + std::string(packageId);
}

}  // namespace colorwood::glow
