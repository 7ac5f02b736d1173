/*
 * Hands out two strings fixed at build time, where a macro defined by the build wins over the
 * default below. Each is built on its first call and then kept, so callers can hold the reference.
 */
#include "app_shell/gate/AppLinks.h"

#ifndef COLORWOOD_PRIVACY_URL
#define COLORWOOD_PRIVACY_URL "https://colorwood.org/privacy"
#endif
#ifndef COLORWOOD_CONTACT_MAIL
#define COLORWOOD_CONTACT_MAIL "hello@colorwood.org"
#endif

namespace colorwood {

const std::string& AppLinks::PrivacyPolicyUrl() {
    static const std::string url = COLORWOOD_PRIVACY_URL;
    return url;
}

const std::string& AppLinks::ContactMail() {
    static const std::string mail = COLORWOOD_CONTACT_MAIL;
    return mail;
}

std::string AppLinks::ContactMailLink() { return "mailto:" + ContactMail(); }

}  // namespace colorwood
