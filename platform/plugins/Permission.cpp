/*
 * Keeps a list of withheld permission names and a log of requests. A permission counts as held
 * unless it is on the first list, so a name never seen before passes the check. A request takes
 * the name off that list at once.
 */
#include "platform/plugins/Permission.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace engine::plugins {

namespace {

std::vector<std::string> g_withheld;
std::vector<std::string> g_requests;

}  // namespace

bool Permission::HasUserAuthorizedPermission(const std::string& permission) {
    return std::find(g_withheld.begin(), g_withheld.end(), permission) == g_withheld.end();
}

void Permission::RequestUserPermission(const std::string& permission) {
    g_requests.push_back(permission);
    g_withheld.erase(std::remove(g_withheld.begin(), g_withheld.end(), permission),
                     g_withheld.end());
    core::Log::Info("Permission: " + permission + " requested and granted");
}

std::vector<std::string> Permission::Requests() { return g_requests; }

void Permission::Withhold(const std::string& permission) {
    // The check keeps a name from being listed twice.
    if (HasUserAuthorizedPermission(permission)) g_withheld.push_back(permission);
}

void Permission::ClearRecords() {
    g_withheld.clear();
    g_requests.clear();
}

}  // namespace engine::plugins
