// Callbacks a control notifies; safe to change from inside a notification.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

using ListenerId = std::uint64_t;

template <class... Args>
class ListenerList {
public:
    using Listener = std::function<void(Args...)>;

    ListenerId add(Listener listener) {
        auto slot = std::make_shared<Slot>(Slot{++_lastId, std::move(listener), false});
        _slots.push_back(slot);
        return slot->id;
    }

    bool remove(ListenerId id) {
        for (auto it = _slots.begin(); it != _slots.end(); ++it) {
            if ((*it)->id != id) continue;
            (*it)->removed = true;
            _slots.erase(it);
            return true;
        }
        return false;
    }

    void clear() {
        for (auto& slot : _slots) slot->removed = true;
        _slots.clear();
    }

    size_t size() const { return _slots.size(); }
    bool empty() const { return _slots.empty(); }

    // Runs the listeners present when the call began; one removed meanwhile is skipped. Works on a copy
    // so a listener may destroy the list's owner.
    void notify(Args... args) const {
        const auto snapshot = _slots;
        for (const auto& slot : snapshot)
            if (!slot->removed && slot->listener) slot->listener(args...);
    }

private:
    struct Slot {
        ListenerId id;
        Listener listener;
        bool removed;
    };

    std::vector<std::shared_ptr<Slot>> _slots;
    ListenerId _lastId = 0;
};

}  // namespace engine
