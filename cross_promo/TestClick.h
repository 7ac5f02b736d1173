#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/EventHandlers.h"

namespace engine::ui {
class Text;
}

namespace colorwood {

// A text whose web addresses become links a tap opens: the grown-ups' texts of the info and
// promotion panels. CheckLinks turns every address in textMessage into a short, underlined,
// blue-violet link; a tap on one logs "Open link " + the address and opens it once a grown-up
// has answered the parental gate (nothing opens without a gate). Links written into the text
// as tags (a "mailto:" address) open the same way.
class TestClick : public engine::core::Component, public engine::ui::IPointerClickHandler {
public:
    // The rich text whose links are found and opened.
    engine::core::Ref<engine::ui::Text> textMessage;

    // Longest text scanned for addresses, in bytes; a longer text keeps its tail unlinked.
    static constexpr std::size_t kMaxScannedText = 64 * 1024;

    // Replaces every address in textMessage by ShortLink(address).
    void CheckLinks();
    // The link markup of one address: the address itself as shown text, or, from 29
    // characters on, its first 9 characters, "..." and its last 16.
    static std::string ShortLink(std::string_view link);

    // One address found in a text: its first byte and its length.
    struct Match {
        std::size_t start;
        std::size_t length;
    };
    // The addresses in text, in order, without overlaps: "http://", "https://" or "www." (in
    // any case), then host characters (letters, digits, ".", "/", ":"), then a "." and at
    // least two path characters (letters, digits and "?;~&#=-_./"), each part as long as it
    // can be. One pass over the text with no recursion, so a long text cannot exhaust the
    // stack; only the first kMaxScannedText bytes are scanned.
    static std::vector<Match> FindLinks(std::string_view text);
    // text with every match replaced by its ShortLink.
    static std::string WithLinks(std::string_view text);

    void OnPointerClick(engine::ui::PointerEventData& eventData) override;
};

}  // namespace colorwood
