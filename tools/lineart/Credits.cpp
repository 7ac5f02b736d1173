/*
 * Extracts title, creator and public domain status from an SVG's metadata and formats them as one
 * credit line. Parse works by plain text search rather than an XML parser, narrowing the range
 * from the metadata block to the work and its creator, with TextOf and Unescape turning the found
 * element into readable text. Line supplies wording for whatever Parse left empty.
 */
#include "tools/lineart/Credits.h"

namespace tools::lineart {
namespace {

std::string Unescape(std::string text) {
    // The ampersand entity must come last: "&amp;lt;" then ends as "&lt;", whereas decoding it
    // first would go on to produce "<".
    static const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [from, to] : entities) {
        const std::string f = from;
        for (std::size_t at = text.find(f); at != std::string::npos; at = text.find(f, at + 1)) {
            text.replace(at, f.size(), to);
        }
    }
    // Collapse runs of white space, as XML text is read.
    std::string out;
    bool space = false;
    for (char c : text) {
        const bool white = c == ' ' || c == '\n' || c == '\r' || c == '\t';
        if (white) {
            // A space is only noted here and written before the next visible character, so leading
            // and trailing white space disappear.
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += c;
    }
    return out;
}

// The text of the first <tag>...</tag> at or after from and before limit; empty if none.
std::string TextOf(const std::string& svg, const std::string& tag, std::size_t from,
                   std::size_t limit) {
    // Matches the bare tag, so an element written with attributes is not found.
    const std::string open = "<" + tag + ">";
    const std::size_t start = svg.find(open, from);
    if (start == std::string::npos || start >= limit) return {};
    const std::size_t end = svg.find("</" + tag + ">", start);
    if (end == std::string::npos || end > limit) return {};
    return Unescape(svg.substr(start + open.size(), end - start - open.size()));
}

}  // namespace

Credit Credits::Parse(const std::string& svg) {
    Credit credit;
    const std::size_t metaStart = svg.find("<metadata");
    if (metaStart == std::string::npos) return credit;
    std::size_t metaEnd = svg.find("</metadata>", metaStart);
    // An unclosed metadata block is taken to run to the end of the text.
    if (metaEnd == std::string::npos) metaEnd = svg.size();
    // The work's own title comes before any agent's title inside the work.
    const std::size_t work = svg.find("<cc:Work", metaStart);
    const std::size_t from = work != std::string::npos && work < metaEnd ? work : metaStart;
    const std::size_t firstAgent = svg.find("<cc:Agent", from);
    // Stopping at the first agent keeps a creator's name from being taken as the title of an
    // untitled work. If there is no agent, npos is larger than metaEnd and metaEnd applies.
    const std::size_t titleLimit = firstAgent < metaEnd ? firstAgent : metaEnd;
    credit.title = TextOf(svg, "dc:title", from, titleLimit);
    const std::size_t creator = svg.find("<dc:creator", from);
    if (creator != std::string::npos && creator < metaEnd) {
        const std::size_t creatorEnd = svg.find("</dc:creator>", creator);
        credit.creator = TextOf(svg, "dc:title", creator,
                                creatorEnd == std::string::npos ? metaEnd : creatorEnd);
    }
    // The search is confined to the metadata, so the same words in the drawing itself do not
    // count.
    const std::string meta = svg.substr(metaStart, metaEnd - metaStart);
    credit.publicDomain = meta.find("PublicDomain") != std::string::npos ||
                          meta.find("publicdomain") != std::string::npos;
    return credit;
}

std::string Credits::Line(const std::string& name, const std::string& path, const Credit& credit) {
    static const std::string root = "/openclipart/svg/";
    const std::size_t at = path.find(root);
    // Keeps the part below the library root: "/data/openclipart/svg/animals/cat.svg" becomes
    // "animals/cat.svg". Other paths are printed whole.
    const std::string source = at == std::string::npos ? path : path.substr(at + root.size());
    std::string line = name + ": ";
    line += credit.title.empty() ? "untitled" : "\"" + credit.title + "\"";
    line += " by " + (credit.creator.empty() ? std::string("an unnamed author") : credit.creator);
    line += credit.publicDomain ? " (public domain)" : " (Open Clip Art Library)";
    line += ", from " + source;
    return line;
}

}  // namespace tools::lineart
