#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine::ui {

// An event a control fires (a button's click, a toggle's or scroll view's value change): a list
// of listeners called in the order they were added. Invoke works on a snapshot of the list, so a
// listener may add or remove listeners (or destroy the control that fires) while it runs:
// listeners removed during an Invoke that have not run yet are skipped, listeners added run from
// the next Invoke on. Main thread only.
template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = std::uint64_t;

    // Adds a listener; an empty function is ignored (id 0). The id removes it again.
    ListenerId AddListener(Listener listener) {
        if (!listener) return 0;
        const ListenerId id = m_nextId++;
        m_entries.push_back(std::make_shared<Entry>(Entry{id, std::move(listener), true}));
        return id;
    }
    // Removes one listener by the id AddListener gave; an unknown id is ignored.
    void RemoveListener(ListenerId id) {
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->live = false;
                m_entries.erase(it);
                return;
            }
        }
    }
    void RemoveAllListeners() {
        for (auto& entry : m_entries) entry->live = false;
        m_entries.clear();
    }
    int listenerCount() const { return static_cast<int>(m_entries.size()); }

    // Calls every listener with args, in the order they were added.
    void Invoke(Args... args) const {
        // Entries are shared so that a listener destroying the event's owner cannot pull the
        // functions out from under the loop.
        const std::vector<std::shared_ptr<Entry>> snapshot = m_entries;
        for (const auto& entry : snapshot) {
            if (entry->live) entry->fn(args...);
        }
    }

private:
    struct Entry {
        ListenerId id;
        Listener fn;
        bool live;
    };

    std::vector<std::shared_ptr<Entry>> m_entries;
    ListenerId m_nextId = 1;
};

}  // namespace engine::ui
