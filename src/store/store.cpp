/*
 * Keeps one settings file as a JSON object in memory. load reads the file with read_file and
 * merges its top-level members into the cache. save serialises the whole cache and replaces the
 * file through write_private_file. set, erase and clear change only the cache until save runs.
 */
#include "store/store.hpp"

#include "store/store_file.hpp"

namespace tembu::store {
namespace {

Result<Store::Cache> parse_cache(const std::string& text) {
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        return make_error(std::string("Failed to deserialize store. ") + e.what());
    }
    if (!parsed.is_object()) {
        return make_error(std::string("Failed to deserialize store. expected a JSON object, found ") +
                          parsed.type_name());
    }
    // The object check above makes get_ref on the object type valid, and moving out of parsed
    // avoids copying the members.
    return std::move(parsed.get_ref<Store::Cache&>());
}

Result<std::string> serialize_cache(const Store::Cache& cache) {
    try {
        return nlohmann::json(cache).dump();
    } catch (const nlohmann::json::exception& e) {
        return make_error(std::string("Failed to serialize store. ") + e.what());
    }
}

}  // namespace

Result<void> Store::load() {
    auto text = read_file(file_);
    if (!text) return make_error(text.error());
    auto parsed = parse_cache(text.value());
    if (!parsed) return make_error(parsed.error());
    // insert_or_assign merges: keys from the file overwrite cached ones, and keys only in the
    // cache stay. The read and the parse both finish before this loop, so any failure leaves the
    // cache untouched.
    for (auto& [key, value] : parsed.value()) cache_.insert_or_assign(key, std::move(value));
    return {};
}

Result<void> Store::save() const {
    auto text = serialize_cache(cache_);
    if (!text) return make_error(text.error());
    return write_private_file(file_, text.value());
}

void Store::set(const std::string& key, nlohmann::json value) {
    cache_.insert_or_assign(key, std::move(value));
}

bool Store::erase(const std::string& key) { return cache_.erase(key) > 0; }

std::vector<std::string> Store::clear() {
    std::vector<std::string> removed;
    removed.reserve(cache_.size());
    for (const auto& entry : cache_) removed.push_back(entry.first);
    cache_.clear();
    return removed;
}

}  // namespace tembu::store
