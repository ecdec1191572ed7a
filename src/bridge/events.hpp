#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace tembu::bridge {

// Event names and window labels may hold letters, digits, "-", "/", ":" and "_".
bool is_valid_name(const std::string& name);

// The shell's memory of which window listens to what. A listener's window
// label is the label whose events it wants, or nullopt for every window.
class ListenerRegistry {
public:
    void add(const std::string& window, std::uint32_t id, const std::string& event,
             std::optional<std::string> from_label);
    void remove(const std::string& window, std::uint32_t id);
    // Drops everything a window registered (window gone, or its page replaced).
    void forget(const std::string& window);

    // Whether window listens to event for exactly this label.
    bool listens_for_label(const std::string& window, const std::string& event, const std::string& label) const;

    // Windows that receive event when it is emitted by source (nullopt: the
    // whole application, which reaches every window in all_windows).
    std::vector<std::string> targets(const std::string& event, const std::optional<std::string>& source,
                                     const std::vector<std::string>& all_windows) const;

private:
    struct Listener {
        std::uint32_t id;
        std::string event;
        std::optional<std::string> from_label;
    };
    std::map<std::string, std::vector<Listener>> by_window_;
};

}  // namespace tembu::bridge
