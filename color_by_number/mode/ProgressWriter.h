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
// placed on the calling (main) thread and drawn in bands, top first, by a helper thread; the
// calling thread encodes each band's rows as soon as they are drawn (drawing the next band itself
// when the helper is behind) and writes the PNG, while a second helper writes the progress to the
// preference store. Both helpers are joined before Write returns, so both files are on disk when
// it does.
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
