#pragma once

#include <string>

namespace colorwood {

// The folder of the child's coloring-book pictures: the saved-data folder + "/My Works/",
// holding category id + "_image_" + page id + ".png" (the picture) and category id +
// "_display_" + page id + ".png" (its half-size thumbnail) for every colored page.
//
// Earlier versions kept it in the cache folder, which may be emptied at any time. The first
// use of a data folder in a run moves what is still there over (a picture already in the new
// place wins, and the old one stays where it was, with a log line), so nothing is lost and the
// old place is read only to empty it. Main thread only.
class MyWorks {
public:
    // The folder, with a trailing "/", created when missing.
    static std::string Folder();
    // The pictures' old place: the cache folder + "/My Works/".
    static std::string OldFolder();
};

}  // namespace colorwood
