#include "cross_promo/TestClick.h"

#include <algorithm>

#include "app_shell/services/DisablePanel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/plugins/Application.h"
#include "platform/ui/EventData.h"
#include "platform/ui/Text.h"

namespace colorwood {
namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
constexpr std::size_t kShortFrom = 29;

bool IsLetterOrDigit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}
bool IsHostChar(char c) { return IsLetterOrDigit(c) || c == '.' || c == '/' || c == ':'; }
bool IsPathChar(char c) {
    return IsLetterOrDigit(c) || std::string_view("?;~&#=-_./").find(c) != std::string_view::npos;
}

bool StartsWithIgnoringCase(std::string_view text, std::size_t at, std::string_view prefix) {
    if (text.size() - at < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[at + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

std::size_t PrefixLength(std::string_view text, std::size_t at) {
    for (std::string_view prefix : {"http://", "https://", "www."}) {
        if (StartsWithIgnoringCase(text, at, prefix)) return prefix.size();
    }
    return 0;
}

}  // namespace

std::vector<TestClick::Match> TestClick::FindLinks(std::string_view text) {
    text = text.substr(0, std::min(text.size(), kMaxScannedText));
    const std::size_t n = text.size();
    // Runs of path characters from each position, and for each position inside a run of host
    // characters the last "." of that run that has two path characters after it: the host
    // part takes as much as it can and then gives back up to that ".".
    std::vector<std::size_t> pathRun(n + 1, 0);
    std::vector<std::size_t> lastDot(n + 1, kNone);
    for (std::size_t i = n; i-- > 0;) {
        pathRun[i] = IsPathChar(text[i]) ? pathRun[i + 1] + 1 : 0;
        if (!IsHostChar(text[i])) continue;
        if (lastDot[i + 1] != kNone) {
            lastDot[i] = lastDot[i + 1];
        } else if (text[i] == '.' && pathRun[i + 1] >= 2) {
            lastDot[i] = i;
        }
    }
    std::vector<Match> matches;
    for (std::size_t at = 0; at < n;) {
        std::size_t prefix = PrefixLength(text, at);
        std::size_t host = at + prefix;
        if (prefix > 0 && host < n && lastDot[host] != kNone && lastDot[host] > host) {
            std::size_t dot = lastDot[host];
            std::size_t end = dot + 1 + pathRun[dot + 1];
            matches.push_back({at, end - at});
            at = end;
        } else {
            ++at;
        }
    }
    return matches;
}

std::string TestClick::ShortLink(std::string_view link) {
    std::string shown(link);
    if (link.size() >= kShortFrom) {
        shown = std::string(link.substr(0, 9)) + "..." + std::string(link.substr(link.size() - 16));
    }
    return "<#7f7fe5><u><link=\"" + std::string(link) + "\">" + shown + "</link></u></color>";
}

std::string TestClick::WithLinks(std::string_view text) {
    std::string out;
    std::size_t copied = 0;
    for (const Match& match : FindLinks(text)) {
        out.append(text.substr(copied, match.start - copied));
        out += ShortLink(text.substr(match.start, match.length));
        copied = match.start + match.length;
    }
    out.append(text.substr(copied));
    return out;
}

void TestClick::CheckLinks() {
    if (!textMessage) return;
    textMessage->SetText(WithLinks(textMessage->text()));
}

void TestClick::OnPointerClick(engine::ui::PointerEventData& eventData) {
    if (!textMessage) return;
    const int index =
        textMessage->FindIntersectingLink(eventData.position, eventData.pressEventCamera());
    if (index < 0) return;
    const std::string id = textMessage->GetLinkId(index);
    if (id.empty()) return;
    engine::core::Log::Info("Open link " + id);
    // A "www." address has no scheme of its own; it is opened as the secure web page.
    const std::string address = StartsWithIgnoringCase(id, 0, "www.") ? "https://" + id : id;
    // A link leads out of the app: a grown-up answers the parental gate first.
    DisablePanel::OpenBehindGate([address] { engine::plugins::Application::OpenURL(address); },
                                 "the link");
}

}  // namespace colorwood
