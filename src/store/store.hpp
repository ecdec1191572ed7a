#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/result.hpp"

namespace tembu::store {

// One settings file and its in-memory cache; not synchronised (the collection is).
class Store {
public:
    using Cache = nlohmann::json::object_t;

    explicit Store(std::filesystem::path file) : file_(std::move(file)) {}

    // Merges the file into the cache; on failure the cache is left as it was.
    Result<void> load();
    Result<void> save() const;

    const Cache& cache() const { return cache_; }
    void set(const std::string& key, nlohmann::json value);
    // Returns whether the key was present.
    bool erase(const std::string& key);
    // Returns the keys that were present, in cache order.
    std::vector<std::string> clear();

private:
    std::filesystem::path file_;
    Cache cache_;
};

}  // namespace tembu::store
