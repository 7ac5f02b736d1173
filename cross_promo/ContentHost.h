#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace colorwood {

// The maker's content host, where the feed's version, the feed and the icons live in the
// folder "Content/Cross Promo/". Its address is a build setting (COLORWOOD_CONTENT_HOST),
// empty by default: then nothing is ever requested and the built-in feed is used. The program
// may set another address for a run (its --content-host option, used by the tests against a
// local host). Only "https://" addresses are used. Main thread only.
class ContentHost {
public:
    // The base address ("https://host[:port][/folder]"), or empty when there is none.
    static const std::string& Base();
    static void Set(std::string base);
    // Back to the build setting.
    static void Reset();

    // Whether requests go out at all: a base that is an "https://" address.
    static bool IsConfigured();
    // The address of file in the host's folder, each part of the path escaped, or nothing
    // when no host is configured or file is not a plain file name.
    static std::optional<std::string> FileUrl(std::string_view file);
};

}  // namespace colorwood
