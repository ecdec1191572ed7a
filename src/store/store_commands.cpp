#include "store/store_commands.hpp"

#include <algorithm>
#include <array>
#include <filesystem>

namespace tembu::store {
namespace {

using nlohmann::json;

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
    return found == store.cache().end() ? json(nullptr) : found->second;
}

Result<json> has_key(Store& store, const Request& request, const ChangeSink&) {
    return json(store.cache().contains(request.key));
}

Result<json> delete_key(Store& store, const Request& request, const ChangeSink& changed) {
    const bool present = store.erase(request.key);
    if (present) changed(request.key, nullptr);
    return json(present);
}

Result<json> clear_all(Store& store, const Request&, const ChangeSink& changed) {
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

Error invalid_arg(std::string_view command, std::string_view argument, std::string_view reason) {
    return make_error("invalid args `" + std::string(argument) + "` for command `" + std::string(command) +
                      "`: " + std::string(reason));
}

Result<json> field(const json& args, std::string_view command, std::string_view name) {
    const auto found = args.find(name);
    if (found == args.end()) return invalid_arg(command, name, "missing field `" + std::string(name) + "`");
    return *found;
}

Result<std::string> string_field(const json& args, std::string_view command, std::string_view name) {
    auto value = field(args, command, name);
    if (!value) return make_error(value.error());
    if (!value.value().is_string()) return invalid_arg(command, name, "expected a string");
    return value.value().get<std::string>();
}

// Lexical only: the path is joined under the data folder, so ".." is the way out.
Result<std::string> checked_store_path(const json& args, std::string_view command) {
    auto path = string_field(args, command, "path");
    if (!path) return path;
    const auto normal = std::filesystem::path(path.value()).lexically_normal();
    if (normal.is_absolute() || (!normal.empty() && *normal.begin() == "..")) {
        return invalid_arg(command, "path", "the store path must stay inside the application's data folder");
    }
    if (!normal.has_filename() || normal == "." || path.value().find('\0') != std::string::npos) {
        return invalid_arg(command, "path", "the store path must name a file");
    }
    return path;
}

}  // namespace

Result<Request> Command::parse(const json& args) const {
    Request request;
    auto path = checked_store_path(args, name_);
    if (!path) return make_error(path.error());
    request.path = std::move(path.value());
    if (needs_ == Needs::path) return request;
    auto key = string_field(args, name_, "key");
    if (!key) return make_error(key.error());
    request.key = std::move(key.value());
    if (needs_ == Needs::key) return request;
    auto value = field(args, name_, "value");
    if (!value) return make_error(value.error());
    request.value = std::move(value.value());
    return request;
}

const Command* find_command(std::string_view name) {
    const auto found = std::ranges::find(commands, name, &Command::name);
    return found == commands.end() ? nullptr : &*found;
}

}  // namespace tembu::store
