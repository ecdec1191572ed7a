/*
 * Describes one store command. parse checks a message against the command's Needs and yields a
 * Request, and run passes that Request to a plain function pointer together with the store and the
 * change sink. The constexpr constructor, string_view name and function pointer let Commands be
 * built at compile time in a constant table.
 */
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "common/result.hpp"
#include "store/change_listener.hpp"
#include "store/store.hpp"

namespace tembu::store {

// A command's arguments, checked before any store is touched.
struct Request {
    std::string path;
    std::string key;
    nlohmann::json value;
};

class Command {
public:
    enum class Needs { path, key, key_and_value };
    using Handler = Result<nlohmann::json> (*)(Store&, const Request&, const ChangeSink&);

    constexpr Command(std::string_view name, Needs needs, Handler handler)
        : name_(name), needs_(needs), handler_(handler) {}

    std::string_view name() const { return name_; }
    Result<Request> parse(const nlohmann::json& args) const;
    Result<nlohmann::json> run(Store& store, const Request& request, const ChangeSink& changed) const {
        return handler_(store, request, changed);
    }

private:
    std::string_view name_;
    Needs needs_;
    Handler handler_;
};

// Null when the store plugin has no such command.
const Command* find_command(std::string_view name);

}  // namespace tembu::store
