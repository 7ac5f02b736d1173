#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace colorwood {

// The fruit puzzle's static event OnGlobalEndDrag: raised when time is up, so a half being
// dragged goes back to its slot. A handler is added with a key and removed with the same key;
// a handler removed while the event runs is not called afterwards. Main thread only.
class GlobalEvents {
public:
    using EndDragEvent = std::function<void()>;

    // Adds handler under key (a subscriber's address); a second add under the same key
    // replaces the first.
    static void AddEndDragHandler(const void* key, EndDragEvent handler);
    static void RemoveEndDragHandler(const void* key);
    static int HandlerCount();

    // Raises OnGlobalEndDrag if it has any handler.
    static void TriggerEndDrag();

private:
    struct Entry {
        const void* key;
        EndDragEvent handler;
    };
    static std::vector<Entry>& OnGlobalEndDrag();
};

}  // namespace colorwood
