#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::ui {
class Graphic;
}

namespace colorwood::bynumber {

// What leaving the board writes: the 512 x 512 thumbnail of the picture layers (see
// BoardSnapshot) and the colored shapes' ids, in coloring order, under the picture's progress
// key ({"Items": [...]}, pretty-printed). Each file is written once, atomically. The picture is
// drawn on the calling (main) thread in bands, top first; a worker thread encodes each band's
// rows as soon as they are drawn and writes the PNG while a second one writes the progress to
// the preference store. Both are joined before Write returns, so both files are on disk when it
// does.
class ProgressWriter {
public:
    struct Result {
        bool thumbnailSaved = false;
        // Why the thumbnail was not saved; empty when it was.
        std::string error;
    };

    static Result Write(const std::vector<engine::ui::Graphic*>& layers,
                        const std::string& thumbnailPath, const std::string& progressKey,
                        const std::vector<std::int32_t>& ids);
};

}  // namespace colorwood::bynumber
