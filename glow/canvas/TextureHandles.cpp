#include "glow/canvas/TextureHandles.h"

#include <limits>
#include <map>
#include <memory>

namespace colorwood::glow {

namespace {

struct Table {
    std::map<int, std::weak_ptr<engine::render::Texture2D>> entries;
    int next = 1;
};

Table& Handles() {
    static Table table;
    return table;
}

}  // namespace

int TextureHandles::Add(const std::shared_ptr<engine::render::Texture2D>& texture) {
    if (texture == nullptr) return 0;
    Table& table = Handles();
    // Drop the entries whose textures are gone, so the table does not grow over a long run.
    for (auto it = table.entries.begin(); it != table.entries.end();) {
        it = it->second.expired() ? table.entries.erase(it) : std::next(it);
    }
    // Ids increase; after the last int they start over at 1, skipping ids still in use.
    int id = table.next;
    while (table.entries.count(id) != 0) id = id == std::numeric_limits<int>::max() ? 1 : id + 1;
    table.next = id == std::numeric_limits<int>::max() ? 1 : id + 1;
    table.entries[id] = texture;
    return id;
}

std::shared_ptr<engine::render::Texture2D> TextureHandles::Find(int id) {
    Table& table = Handles();
    const auto it = table.entries.find(id);
    return it == table.entries.end() ? nullptr : it->second.lock();
}

void TextureHandles::Remove(int id) { Handles().entries.erase(id); }

}  // namespace colorwood::glow
