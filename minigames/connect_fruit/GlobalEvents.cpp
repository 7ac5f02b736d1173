/*
 * Keeps keyed callbacks in one function-local list and calls them in the order they were added.
 */
#include "minigames/connect_fruit/GlobalEvents.h"

#include <algorithm>

namespace colorwood {

std::vector<GlobalEvents::Entry>& GlobalEvents::OnGlobalEndDrag() {
    static std::vector<Entry> handlers;
    return handlers;
}

void GlobalEvents::AddEndDragHandler(const void* key, EndDragEvent handler) {
    // Removing first moves a re-added key to the end of the call order, and an empty handler only
    // removes.
    RemoveEndDragHandler(key);
    if (handler) OnGlobalEndDrag().push_back({key, std::move(handler)});
}

void GlobalEvents::RemoveEndDragHandler(const void* key) {
    std::erase_if(OnGlobalEndDrag(), [key](const Entry& e) { return e.key == key; });
}

int GlobalEvents::HandlerCount() { return static_cast<int>(OnGlobalEndDrag().size()); }

void GlobalEvents::TriggerEndDrag() {
    // The keys are taken first: a handler may remove itself or others.
    std::vector<const void*> keys;
    for (const Entry& e : OnGlobalEndDrag()) keys.push_back(e.key);
    for (const void* key : keys) {
        auto& handlers = OnGlobalEndDrag();
        const auto found = std::find_if(handlers.begin(), handlers.end(),
                                        [key](const Entry& e) { return e.key == key; });
        if (found == handlers.end()) continue;
        // A copy, since the handler may remove its own entry and so destroy the function being
        // run.
        const EndDragEvent handler = found->handler;
        handler();
    }
}

}  // namespace colorwood
