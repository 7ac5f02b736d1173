/*
 * Holds one base address for the whole process and builds file URLs from it; Set stores its text
 * unchecked, and FileUrl tests on each call whether the address can be used.
 */
#include "cross_promo/ContentHost.h"

#include "platform/io/web/UrlPath.h"

#ifndef COLORWOOD_CONTENT_HOST
#define COLORWOOD_CONTENT_HOST ""
#endif

namespace colorwood {
namespace {

std::string& Current() {
    static std::string base = COLORWOOD_CONTENT_HOST;
    return base;
}

}  // namespace

const std::string& ContentHost::Base() { return Current(); }

void ContentHost::Set(std::string base) { Current() = std::move(base); }

void ContentHost::Reset() { Current() = COLORWOOD_CONTENT_HOST; }

bool ContentHost::IsConfigured() {
    const std::string& base = Current();
    // The bare scheme is exactly 8 characters long and so fails; the comparison is case-sensitive.
    return base.size() > 8 && base.compare(0, 8, "https://") == 0;
}

std::optional<std::string> ContentHost::FileUrl(std::string_view file) {
    if (!IsConfigured() || file.find('/') != std::string_view::npos) return std::nullopt;
    return engine::io::UrlPath::Join(Current(), {"Content", "Cross Promo", file});
}

}  // namespace colorwood
