/*
 * Defines the store plugin's commands as a constant table of name, argument needs and handler.
 * Command::parse turns a message into a Request, checking the store path first and then the key
 * and the value as Needs requires. find_command looks a name up in that table. Handlers act on an
 * already opened Store and report each set or removal through the ChangeSink, with a removal
 * reported as a null value.
 */
#include "store/store_commands.hpp"

#include <algorithm>
#include <array>
#include <filesystem>

#include "common/args.hpp"

namespace tembu::store {
namespace {

using nlohmann::json;

// Turns a load or save outcome into the command's reply: null on success, the error otherwise.
Result<json> null_or_error(Result<void> outcome) {
    if (!outcome) return make_error(outcome.error());
    return json(nullptr);
}

Result<json> set_value(Store& store, const Request& request, const ChangeSink& changed) {
    store.set(request.key, request.value);
    changed(request.key, request.value);
    return json(nullptr);
}

Result<json> get_value(Store& store, const Request& request, const ChangeSink&) {
    const auto found = store.cache().find(request.key);
    // A missing key answers null, which is the same reply as a key stored with a null value.
    return found == store.cache().end() ? json(nullptr) : found->second;
}

Result<json> has_key(Store& store, const Request& request, const ChangeSink&) {
    return json(store.cache().contains(request.key));
}

Result<json> delete_key(Store& store, const Request& request, const ChangeSink& changed) {
    const bool present = store.erase(request.key);
    // Only a key that was present is reported, so deleting an absent key produces no change
    // record.
    if (present) changed(request.key, nullptr);
    return json(present);
}

Result<json> clear_all(Store& store, const Request&, const ChangeSink& changed) {
    // Each removed key gets its own record with a null value, in cache order.
    for (const auto& key : store.clear()) changed(key, nullptr);
    return json(nullptr);
}

template <class Project>
json list_cache(const Store& store, Project project) {
    json list = json::array();
    for (const auto& entry : store.cache()) list.push_back(project(entry));
    return list;
}

Result<json> list_keys(Store& store, const Request&, const ChangeSink&) {
    return list_cache(store, [](const auto& entry) { return json(entry.first); });
}

Result<json> list_values(Store& store, const Request&, const ChangeSink&) {
    return list_cache(store, [](const auto& entry) { return entry.second; });
}

Result<json> list_entries(Store& store, const Request&, const ChangeSink&) {
    return list_cache(store, [](const auto& entry) { return json::array({entry.first, entry.second}); });
}

Result<json> count_keys(Store& store, const Request&, const ChangeSink&) {
    return json(store.cache().size());
}

Result<json> load_file(Store& store, const Request&, const ChangeSink&) { return null_or_error(store.load()); }

Result<json> save_file(Store& store, const Request&, const ChangeSink&) { return null_or_error(store.save()); }

using Needs = Command::Needs;

// clear and reset share one handler. find_command searches this table linearly and returns the
// first entry whose name matches.
constexpr std::array commands{
    Command("set", Needs::key_and_value, set_value),
    Command("get", Needs::key, get_value),
    Command("has", Needs::key, has_key),
    Command("delete", Needs::key, delete_key),
    Command("clear", Needs::path, clear_all),
    Command("reset", Needs::path, clear_all),
    Command("keys", Needs::path, list_keys),
    Command("values", Needs::path, list_values),
    Command("entries", Needs::path, list_entries),
    Command("length", Needs::path, count_keys),
    Command("load", Needs::path, load_file),
    Command("save", Needs::path, save_file),
};

// Lexical only: the path is joined under the data folder, so ".." is the way out.
Result<std::string> checked_store_path(const Args& args) {
    auto path = args.string("path");
    if (!path) return path;
    const auto normal = std::filesystem::path(path.value()).lexically_normal();
    // lexically_normal folds inner "..": "a/../../b" becomes "../b" and is refused, while "a/../b"
    // becomes "b" and passes.
    if (normal.is_absolute() || (!normal.empty() && *normal.begin() == "..")) {
        return invalid_args("path", args.command(), "the store path must stay inside the application's data folder");
    }
    // A path ending in a separator, such as "dir/", has no filename after normalising. An embedded
    // NUL would end the name early once it reaches a C string.
    if (!normal.has_filename() || normal == "." || path.value().find('\0') != std::string::npos) {
        return invalid_args("path", args.command(), "the store path must name a file");
    }
    // The text as sent is returned, not the normalised form, so the store is keyed and reported
    // under the page's own spelling.
    return path;
}

}  // namespace

Result<Request> Command::parse(const json& message) const {
    const Args args(message, std::string(name_));
    Request request;
    auto path = checked_store_path(args);
    if (!path) return make_error(path.error());
    request.path = std::move(path.value());
    // Path, key and value are checked in that order, and each Needs level returns early. The first
    // missing or invalid argument becomes the error.
    if (needs_ == Needs::path) return request;
    auto key = args.string("key");
    if (!key) return make_error(key.error());
    request.key = std::move(key.value());
    if (needs_ == Needs::key) return request;
    auto value = args.value("value");
    if (!value) return make_error(value.error());
    request.value = std::move(value.value());
    return request;
}

const Command* find_command(std::string_view name) {
    const auto found = std::ranges::find(commands, name, &Command::name);
    return found == commands.end() ? nullptr : &*found;
}

}  // namespace tembu::store
