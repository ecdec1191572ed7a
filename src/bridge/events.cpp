/*
 * Checks event names and window labels, and keeps for each window the list of events its page
 * listens to, each with an optional source label. Event listens add entries, unlistens remove them
 * by id, and forget drops a window's entries. When an event is emitted, targets decides which
 * windows receive it, and listens_for_label answers whether a window listens for one exact source.
 */
#include "bridge/events.hpp"

#include <algorithm>

namespace tembu::bridge {

bool is_valid_name(const std::string& name) {
    // Bytes are compared as unsigned, so any non-ASCII byte fails the test.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '/' || c == ':' || c == '_';
    });
}

void ListenerRegistry::add(const std::string& window, std::uint32_t id, const std::string& event,
                           std::optional<std::string> from_label) {
    // Duplicate ids are stored as given; remove later drops all of them at once.
    by_window_[window].push_back({id, event, std::move(from_label)});
}

void ListenerRegistry::remove(const std::string& window, std::uint32_t id) {
    auto found = by_window_.find(window);
    if (found == by_window_.end()) return;
    // The window's entry stays in the map, even when its list becomes empty.
    std::erase_if(found->second, [id](const Listener& listener) { return listener.id == id; });
}

void ListenerRegistry::forget(const std::string& window) { by_window_.erase(window); }

bool ListenerRegistry::listens_for_label(const std::string& window, const std::string& event,
                                         const std::string& label) const {
    auto found = by_window_.find(window);
    if (found == by_window_.end()) return false;
    return std::any_of(found->second.begin(), found->second.end(), [&](const Listener& listener) {
        // A listener for every window (nullopt) does not count here; only an exactly equal label
        // does.
        return listener.event == event && listener.from_label == label;
    });
}

std::vector<std::string> ListenerRegistry::targets(const std::string& event,
                                                   const std::optional<std::string>& source,
                                                   const std::vector<std::string>& all_windows) const {
    // An event from the whole application reaches every window, whether or not anything is
    // registered for it.
    if (!source) return all_windows;
    std::vector<std::string> chosen;
    for (const auto& window : all_windows) {
        auto found = by_window_.find(window);
        if (found == by_window_.end()) continue;
        bool wants = std::any_of(found->second.begin(), found->second.end(), [&](const Listener& listener) {
            // A window listening to "save" from "b" is chosen when "b" or the whole application
            // emits it, and not when "c" does; one with no source label is chosen for any emitter.
            return listener.event == event && (!listener.from_label || listener.from_label == source);
        });
        if (wants) chosen.push_back(window);
    }
    return chosen;
}

}  // namespace tembu::bridge
