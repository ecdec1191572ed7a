/*
 * Serves store commands from pages by routing each to a Store that is opened lazily under the
 * roaming folder. run looks up the command and checks its arguments before taking the lock. Then,
 * under the one mutex, it opens the store for the request path and runs the handler with a
 * ChangeSink that reports changes to on_change_. save_all writes every opened store under the same
 * lock and logs each failure to stderr instead of stopping.
 */
#include "store/store_collection.hpp"

#include <cstdio>
#include <iostream>
#include <utility>

#include "store/store_commands.hpp"

namespace tembu::store {
namespace {

// Quoted with escapes, so odd paths and messages stay on one readable line.
std::string debug_quoted(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        switch (c) {
            case '"': quoted += "\\\""; break;
            case '\\': quoted += "\\\\"; break;
            case '\n': quoted += "\\n"; break;
            case '\r': quoted += "\\r"; break;
            case '\t': quoted += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u{%x}", static_cast<unsigned>(c));
                    quoted += escaped;
                } else {
                    quoted += c;
                }
        }
    }
    return quoted + "\"";
}

}  // namespace

StoreCollection::StoreCollection(std::filesystem::path roaming_dir, ChangeListener on_change)
    : roaming_dir_(std::move(roaming_dir)), on_change_(std::move(on_change)) {}

Result<nlohmann::json> StoreCollection::run(std::string_view command, const nlohmann::json& args) {
    const Command* found = find_command(command);
    if (found == nullptr) return make_error("command " + std::string(command) + " not found");
    auto request = found->parse(args);
    if (!request) return make_error(request.error());

    // Lookup and argument parsing above run without the lock, so a malformed command is refused
    // without waiting for other commands.
    std::lock_guard lock(mutex_);
    const std::string& path = request.value().path;
    return found->run(open(path), request.value(), ChangeSink(path, on_change_));
}

void StoreCollection::save_all() {
    std::lock_guard lock(mutex_);
    for (const auto& [path, store] : stores_) {
        if (auto saved = store.save(); !saved) {
            std::cerr << "failed to save store " + debug_quoted(path) + " with error " +
                             debug_quoted(saved.error()) + "\n";
        }
    }
}

Store& StoreCollection::open(const std::string& store_path) {
    // try_emplace builds a Store only for a path not seen before, with its file at the store path
    // joined under roaming_dir_.
    auto [it, added] = stores_.try_emplace(store_path, roaming_dir_ / store_path);
    // A store that cannot be read (missing, not JSON, not an object) starts empty.
    if (added) static_cast<void>(it->second.load());
    return it->second;
}

}  // namespace tembu::store
