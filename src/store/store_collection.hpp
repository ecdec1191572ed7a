#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "common/result.hpp"
#include "store/change_listener.hpp"
#include "store/store.hpp"

namespace tembu::store {

// The stores pages have opened, keyed by the store path as sent. One lock covers the
// whole table and every command, so commands never interleave, across stores too.
class StoreCollection {
public:
    StoreCollection(std::filesystem::path roaming_dir, ChangeListener on_change);

    // command: the name after "plugin:store|"; args: the whole command message object.
    // Thread-safe.
    Result<nlohmann::json> run(std::string_view command, const nlohmann::json& args);

    // Exit write: saves every open store; each failure is one line on stderr.
    void save_all();

private:
    Store& open(const std::string& store_path);

    std::filesystem::path roaming_dir_;
    ChangeListener on_change_;
    std::mutex mutex_;
    std::map<std::string, Store> stores_;
};

}  // namespace tembu::store
