#pragma once

#include <memory>

#include "platform/render/Forward.h"

namespace colorwood::glow {

// The table that stands where a native texture pointer would cross the bridge: the painter
// enters the texture the glow canvas draws into and passes the id it gets back. An id is never
// a pointer, so a wrong or stale one is found out, not followed. The table holds the textures
// weakly: once the painter lets its texture go, its id finds nothing. Main thread only.
class TextureHandles {
public:
    // A new id (1 or more, not given out before unless two billion were) for texture; 0 for
    // no texture.
    static int Add(const std::shared_ptr<engine::render::Texture2D>& texture);
    // The texture behind id, or nullptr when the id is unknown, removed or its texture gone.
    static std::shared_ptr<engine::render::Texture2D> Find(int id);
    // Forgets id; an unknown id is ignored.
    static void Remove(int id);
};

}  // namespace colorwood::glow
