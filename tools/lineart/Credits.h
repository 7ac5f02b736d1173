#pragma once

#include <string>

namespace tools::lineart {

// Who made a picture, read from the Dublin Core metadata that clip-art SVG files carry.
struct Credit {
    std::string title;          // empty when the file has none
    std::string creator;        // empty when the file has none
    bool publicDomain = false;  // the file declares a public-domain licence
};

class Credits {
public:
    // Reads the metadata from SVG text; missing fields stay empty.
    static Credit Parse(const std::string& svg);

    // One credits line: "Animals/turtle: "turtle" by Jurgen Gaeremyn (public domain), from
    // animals/turtle_01.svg". The source is shown from after ".../openclipart/svg/" when the
    // path has it; a missing title or creator is said so.
    static std::string Line(const std::string& name, const std::string& path, const Credit& credit);
};

}  // namespace tools::lineart
