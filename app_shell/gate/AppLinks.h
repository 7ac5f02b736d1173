#pragma once

#include <string>

namespace colorwood {

// Addresses of the maker that the parents' welcome panel shows, set when the app is built
// (COLORWOOD_PRIVACY_URL and COLORWOOD_CONTACT_MAIL).
struct AppLinks {
    // The privacy-policy page, an "https://" address.
    static const std::string& PrivacyPolicyUrl();
    // The contact mail address, without "mailto:".
    static const std::string& ContactMail();
    // "mailto:" + ContactMail(), for Application::OpenURL.
    static std::string ContactMailLink();
};

}  // namespace colorwood
